#!/usr/bin/env bash
# Builds fuzz_lzfse with clang and runs it, seeded with the reference LZFSE
# streams (when present) copied into a corpus folder in the build tree.
#   fuzz/run-lzfse.sh [SECONDS] [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
build=${2:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DBRINDLE_FUZZ=ON -DBRINDLE_BUILD_TESTS=OFF -DBRINDLE_BUILD_BENCH=OFF >/dev/null
ninja -C "$build" fuzz_lzfse >/dev/null
corpus="$build/corpus/fuzz_lzfse"
mkdir -p "$corpus"
data=../shared/testdata/lzfse
if [ -d "$data" ]; then
  for f in "$data"/*.lzfse; do cp -f "$f" "$corpus/"; done
fi
# Longer inputs only expand past the 1 MiB bound; they slow the run down.
exec "$build/bin/fuzz_lzfse" -max_total_time="$seconds" -max_len=262144 -dict=fuzz/lzfse.dict \
  -artifact_prefix="$build/" -print_final_stats=1 "$corpus"
