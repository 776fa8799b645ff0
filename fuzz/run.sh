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
esac
exec "build-fuzz/bin/$target" -max_total_time="$seconds" "$corpus"
