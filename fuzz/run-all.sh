#!/usr/bin/env bash
# Builds every fuzz target once with clang and runs each for SECONDS, JOBS of
# them at a time (default 4), each seeded from fuzz/corpus/<target>. Prints
# per target: runs, coverage (edges and features), crashes and slow inputs
# kept, and the log. Each run's findings land in BUILD_DIR/artifacts/<target>/
# (emptied first); exits non-zero when any target crashed.
#   fuzz/run-all.sh SECONDS [JOBS] [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
. fuzz/common.sh
seconds=${1:?usage: fuzz/run-all.sh SECONDS [JOBS] [BUILD_DIR]}
jobs=${2:-4}
build=${3:-build-fuzz}
mapfile -t targets < <(fuzz_targets)
fuzz_build "$build" "${targets[@]}"

# Runs one target to its time limit; libFuzzer stops at the first crash.
runOne() {
  local target=$1
  local corpus="$build/corpus/$target" artifacts="$build/artifacts/$target/"
  rm -rf "$artifacts"
  mkdir -p "$artifacts"
  fuzz_seed "$build" "$target" "$corpus"
  # shellcheck disable=SC2046
  "$build/bin/$target" -max_total_time="$seconds" $(fuzz_options "$target") -timeout=60 \
    -artifact_prefix="$artifacts" -print_final_stats=1 "$corpus" >"$build/logs/$target.log" 2>&1 || true
}

mkdir -p "$build/logs"
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  echo "fuzzing $target for ${seconds}s ..." >&2
  runOne "$target" &
  running=$((running + 1))
done
wait || true

found=0
printf '%-20s %12s %8s %9s %8s %5s  %s\n' target runs edges features crashes slow log
for target in "${targets[@]}"; do
  log="$build/logs/$target.log"
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$' || true)
  edges=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | grep -o '[0-9]*$' || true)
  features=$(grep -o 'ft: [0-9]*' "$log" | tail -n 1 | grep -o '[0-9]*$' || true)
  # Slow inputs are kept too, but only crashes, leaks, timeouts and running out of memory count.
  crashes=$(find "$build/artifacts/$target" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
    -o -name 'oom-*' \) | wc -l)
  slow=$(find "$build/artifacts/$target" -type f -name 'slow-unit-*' | wc -l)
  [ "$crashes" -eq 0 ] || found=1
  printf '%-20s %12s %8s %9s %8s %5s  %s\n' "$target" "${runs:-?}" "${edges:-?}" "${features:-?}" "$crashes" "$slow" \
    "$log"
done
exit "$found"
