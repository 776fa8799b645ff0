#!/usr/bin/env bash
# Fails when a C++ file of the repository differs from what clang-format makes
# of it (the style is .clang-format). With --fix, formats the files in place.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${sources[@]}"
  exit 0
fi
clang-format --dry-run --Werror "${sources[@]}"
echo "Formatting: ${#sources[@]} files checked."
