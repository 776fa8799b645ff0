#!/usr/bin/env bash
# Builds fuzz_lzfse with clang and runs it, seeded with the small streams kept
# in fuzz/corpus/fuzz_lzfse and the large reference streams (when present),
# copied into a working corpus folder in the build tree.
#   fuzz/run-lzfse.sh [SECONDS] [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
. fuzz/common.sh
seconds=${1:-600}
build=${2:-build-fuzz}
fuzz_build "$build" fuzz_lzfse
corpus="$build/corpus/fuzz_lzfse"
fuzz_seed "$build" fuzz_lzfse "$corpus"
data=../shared/testdata/lzfse
if [ -d "$data" ]; then
  for f in "$data"/*.lzfse; do cp -f "$f" "$corpus/"; done
fi
# shellcheck disable=SC2046
exec "$build/bin/fuzz_lzfse" -max_total_time="$seconds" $(fuzz_options fuzz_lzfse) -artifact_prefix="$build/" \
  -print_final_stats=1 "$corpus"
