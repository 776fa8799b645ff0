#!/usr/bin/env bash
# Runs every benchmark program already built in BUILD_DIR/bin (default:
# build) and prints one Markdown table of their ratios against the references
# each measured in the same run. Builds nothing. The window benchmarks run
# under a virtual display. Each program's full output is kept in LOG_DIR
# (default: a temporary folder, removed at the end).
#   bench/run-all.sh [BUILD_DIR] [LOG_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
if [ -n "${2:-}" ]; then
  logs=$2
  mkdir -p "$logs"
else
  logs=$(mktemp -d)
  trap 'rm -rf "$logs"' EXIT
fi

shopt -s nullglob
programs=("$build"/bin/Bench*)
if [ ${#programs[@]} -eq 0 ]; then
  echo "no benchmark programs in $build/bin: build them first" >&2
  exit 1
fi

needsDisplay() {
  case "$1" in
    BenchStartup | *Picker* | *Window*) return 0 ;;
    *) return 1 ;;
  esac
}

rows=()
failed=0
for program in "${programs[@]}"; do
  [ -x "$program" ] || continue
  name=$(basename "$program")
  log="$logs/$name.txt"
  echo "running $name ..." >&2
  runner=()
  if needsDisplay "$name"; then runner=(xvfb-run -a); fi
  status=0
  "${runner[@]}" "$program" >"$log" 2>&1 || status=$?
  ratios=$(grep -P '^RATIO\t' "$log" || true)
  if [ -n "$ratios" ]; then
    while IFS=$'\t' read -r _ measure ratio goal; do
      met=""
      case "$goal" in
        "<= "*) met=$(awk -v r="$ratio" -v g="${goal#<= }" 'BEGIN { print (r <= g) ? "yes" : "no" }') ;;
        ">= "*) met=$(awk -v r="$ratio" -v g="${goal#>= }" 'BEGIN { print (r >= g) ? "yes" : "no" }') ;;
        *) met="—" ;;
      esac
      rows+=("| $name | $measure | $(printf '%.2f' "$ratio") | $goal | $met |")
    done <<<"$ratios"
  fi
  if [ "$status" -ne 0 ]; then
    failed=1
    rows+=("| $name | failed with status $status: $(tail -n 1 "$log" | tr '|' '/') | — | — | no |")
  elif [ -z "$ratios" ]; then
    rows+=("| $name | no ratio: $(grep -m1 -i 'skipped' "$log" | tr '|' '/' || echo 'no RATIO line printed') | — | — | — |")
  fi
done

cpu=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//' || echo unknown)
echo "Measured $(date -u +%Y-%m-%d) on $cpu, $(nproc) cores, $(. /etc/os-release && echo "$PRETTY_NAME")."
echo "Ratios are this program's time over the reference's time in the same run (lower is faster), except"
echo "for speeds (marked \"speed\"), where higher is faster."
echo
echo "| Benchmark | What is measured | Ratio | Goal | Met |"
echo "|---|---|---|---|---|"
printf '%s\n' "${rows[@]}"
exit "$failed"
