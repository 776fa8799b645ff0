#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs one of them with seeds made
# from the reference data (when present) and from a player exported here.
#   fuzz/run.sh TARGET [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: fuzz/run.sh TARGET [SECONDS]}
seconds=${2:-600}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DBRINDLE_FUZZ=ON -DBRINDLE_BUILD_TESTS=OFF -DBRINDLE_BUILD_BENCH=OFF >/dev/null
ninja -C build-fuzz "$target" brindle_standin_player >/dev/null
corpus="build-fuzz/corpus/$target"
mkdir -p "$corpus"
data=../shared/testdata
case "$target" in
  fuzz_manifest)
    printf '{"version":1,"diskFiles":["a.po"],"bootSlot":6,"bram1":[0],"bram3":[0],"initialMounts":[{"diskIndex":0,"address":{"slot":6,"drive":0}}]}' > "$corpus/seed.json" ;;
  fuzz_plist)
    cp build-fuzz/share/brindle/PlayerTemplate.app/Contents/Info.plist "$corpus/seed.plist" ;;
  fuzz_disk_detect)
    if [ -d "$data/disks" ]; then for f in "$data"/disks/*; do head -c 4096 "$f" > "$corpus/$(basename "$f")"; done; fi ;;
  fuzz_macho)
    # Seeds: a thin arm64, a thin x86_64 and a universal executable.
    work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
    printf -- '--- !tapi-tbd\ntbd-version: 4\ntargets: [ x86_64-macos, arm64-macos ]\ninstall-name: /usr/lib/libSystem.B.dylib\nexports:\n  - targets: [ x86_64-macos, arm64-macos ]\n    symbols: [ _puts, dyld_stub_binder ]\n...\n' > "$work/libSystem.tbd"
    printf 'extern int puts(const char *);\nint main(void){puts("p");return 0;}\n' > "$work/m.c"
    ld=$(command -v ld64.lld || command -v ld64.lld-14); lipo=$(command -v llvm-lipo || command -v llvm-lipo-14)
    clang -target arm64-apple-macos11 -c "$work/m.c" -o "$work/a.o"
    clang -target x86_64-apple-macos10.15 -c "$work/m.c" -o "$work/x.o"
    "$ld" -arch arm64 -platform_version macos 11.0 11.0 -o "$corpus/arm64" "$work/a.o" "$work/libSystem.tbd"
    "$ld" -arch x86_64 -platform_version macos 10.15 10.15 -o "$corpus/x86_64" "$work/x.o" "$work/libSystem.tbd"
    "$lipo" -create "$corpus/arm64" "$corpus/x86_64" -output "$corpus/universal" ;;
esac
exec "build-fuzz/bin/$target" -max_total_time="$seconds" "$corpus"
