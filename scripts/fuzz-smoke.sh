#!/usr/bin/env bash
# Builds every fuzz target with clang from scratch in ./build-fuzz-smoke and
# runs each for a few seconds on its seeds (fuzz/corpus/<target>) and every
# input kept in fuzz/regressions, so the fuzz build cannot rot unnoticed. A
# crash, a leak or an input slower than the timeout fails the run; longer
# runs are fuzz/run.sh and fuzz/run-all.sh.
#   scripts/fuzz-smoke.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
. fuzz/common.sh
seconds=${1:-3}
build=build-fuzz-smoke

# The compiler and its fuzzer runtime; scripts/install-deps.sh lists both.
if ! command -v clang++ >/dev/null || ! clang++ -print-file-name=libclang_rt.fuzzer-x86_64.a | grep -q /; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get install -y --no-install-recommends clang libclang-rt-14-dev
fi

start=$(date +%s)
rm -rf "$build"
mapfile -t targets < <(fuzz_targets)
fuzz_build "$build" "${targets[@]}"
echo "fuzz targets built in $(($(date +%s) - start)) s" >&2

mapfile -t regressions < <(find fuzz/regressions -mindepth 1 -maxdepth 1 -type d | sort)
mkdir -p "$build/logs"
failed=()
runOne() {
  local target=$1 corpus="$build/corpus/$1" artifacts="$build/artifacts/$1/"
  mkdir -p "$artifacts"
  fuzz_seed "$build" "$target" "$corpus"
  # New inputs go to the working corpus (the first folder), never into the checkout.
  # shellcheck disable=SC2046
  "$build/bin/$target" -max_total_time="$seconds" $(fuzz_options "$target") -timeout=20 \
    -artifact_prefix="$artifacts" -print_final_stats=1 "$corpus" "${regressions[@]}" >"$build/logs/$target.log" 2>&1
}
# Four at a time: the run stays short and each target keeps a core.
pids=()
names=()
for target in "${targets[@]}"; do
  if [ "${#pids[@]}" -ge 4 ]; then
    wait "${pids[0]}" || failed+=("${names[0]}")
    pids=("${pids[@]:1}")
    names=("${names[@]:1}")
  fi
  runOne "$target" &
  pids+=($!)
  names+=("$target")
done
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || failed+=("${names[$i]}")
done

for target in "${targets[@]}"; do
  runs=$(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$build/logs/$target.log" | grep -o '[0-9]*$' || echo '?')
  echo "$target: $runs runs" >&2
done
echo "fuzz smoke run took $(($(date +%s) - start)) s" >&2
if [ "${#failed[@]}" -gt 0 ]; then
  for target in "${failed[@]}"; do
    echo "$target failed; its log ($build/logs/$target.log) ends:" >&2
    tail -n 30 "$build/logs/$target.log" >&2
  done
  exit 1
fi
