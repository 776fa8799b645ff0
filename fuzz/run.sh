#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs one of them, seeded with the
# small corpus kept in fuzz/corpus/TARGET (copied into a working corpus in the
# build tree, which the run extends).
#   fuzz/run.sh TARGET [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
. fuzz/common.sh
target=${1:?usage: fuzz/run.sh TARGET [SECONDS]}
seconds=${2:-600}
build=build-fuzz
fuzz_build "$build" "$target"
corpus="$build/corpus/$target"
fuzz_seed "$build" "$target" "$corpus"
# shellcheck disable=SC2046
exec "$build/bin/$target" -max_total_time="$seconds" $(fuzz_options "$target") -artifact_prefix="$build/" \
  -print_final_stats=1 "$corpus"
