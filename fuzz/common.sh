# Shared by the fuzz run scripts (sourced, not run): the clang build and each
# target's libFuzzer options.

# Configures BUILD_DIR for the fuzz targets and builds TARGETS in it.
fuzz_build() {
  local build=$1
  shift
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DBRINDLE_FUZZ=ON -DBRINDLE_BUILD_TESTS=OFF \
    -DBRINDLE_BUILD_BENCH=OFF >/dev/null
  ninja -C "$build" "$@" >/dev/null
}

# Every target, from the fuzz_*.cpp sources.
fuzz_targets() {
  local source
  for source in fuzz/fuzz_*.cpp; do basename "$source" .cpp; done
}

# The options one target runs with besides the time and the corpus folders.
fuzz_options() {
  case "$1" in
    # Longer inputs only expand past the 1 MiB bound; they slow the run down.
    fuzz_lzfse) echo "-max_len=262144 -dict=fuzz/lzfse.dict" ;;
    # One decode may allocate up to 1 GiB for its picture, by design.
    fuzz_icon_image) echo "-max_len=65536 -rss_limit_mb=4096" ;;
    fuzz_macho) echo "-max_len=131072" ;;
    # Real WOZ and floppy images run to hundreds of kilobytes, and a track
    # map only goes wrong across many tracks: 1 MiB holds a whole disk. The
    # readers' bounds on a track keep each input fast.
    fuzz_disk_contents | fuzz_disk_detect) echo "-max_len=1048576" ;;
    fuzz_plist | fuzz_plist_bounds) echo "-max_len=65536" ;;
    *) echo "-max_len=16384" ;;
  esac
}

# Fills the target's working corpus folder: the seeds kept in fuzz/corpus,
# for the disk readers the first MiB of each reference disk image (read
# from the shared test data when it is there, never kept here), and for the
# snapshot reader a valid snapshot input the target writes itself.
fuzz_seed() {
  local build=$1 target=$2 corpus=$3
  mkdir -p "$corpus"
  if [ -d "fuzz/corpus/$target" ]; then find "fuzz/corpus/$target" -maxdepth 1 -type f -exec cp -f {} "$corpus/" \;; fi
  local disks=../shared/testdata/disks disk
  if [[ $target == fuzz_disk_* && -d $disks ]]; then
    for disk in "$disks"/*; do
      if [ -f "$disk" ]; then head -c 1048576 "$disk" >"$corpus/reference-$(basename "$disk")"; fi
    done
  fi
  if [ "$target" = fuzz_snapshot_read ]; then
    BRINDLE_FUZZ_SEED_DIR="$corpus" "$build/bin/$target" -runs=0 "$corpus" >/dev/null 2>&1 || true
  fi
}
