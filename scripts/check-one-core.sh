#!/usr/bin/env bash
# Shows that the core exists once in a process: no function or static object
# of the brindle namespace that the core library defines is defined again in
# a program or module that uses it, and each of them takes the core's symbols
# from the library (nm -D lists them as undefined, to be bound at load time).
# Weak definitions (inline functions, templates) are merged at load time and
# are left out, and so are local read-only constants: a namespace constant
# that an unoptimised build keeps in every file that uses it is a value, not
# state.
#   scripts/check-one-core.sh CORE_LIBRARY PROGRAM_OR_MODULE...
set -euo pipefail
core=$1
shift

# The strong definitions of the brindle namespace in one file: its full
# symbol table where it still has one, else its dynamic one.
ownDefinitions() {
  local table=()
  if ! readelf -S "$1" | grep '\.symtab' >/dev/null; then table=(-D); fi
  nm -C --defined-only "${table[@]}" "$1" | awk '$2 ~ /^[TtDdBbR]$/ { $1 = ""; $2 = ""; print substr($0, 3) }' |
    grep '^brindle::' | sort -u
}

coreSymbols=$(mktemp)
trap 'rm -f "$coreSymbols"' EXIT
ownDefinitions "$core" >"$coreSymbols"
if [ ! -s "$coreSymbols" ]; then
  echo "$core defines nothing of the brindle namespace" >&2
  exit 1
fi
echo "$core: $(wc -l <"$coreSymbols") definitions"

failed=0
for file in "$@"; do
  twice=$(comm -12 "$coreSymbols" <(ownDefinitions "$file") || true)
  imported=$(nm -C -D --undefined-only "$file" | grep -c ' brindle::' || true)
  if [ -n "$twice" ]; then
    echo "$file holds its own copy of the core: $(echo "$twice" | wc -l) definitions, such as" >&2
    echo "$twice" | head -n 5 >&2
    failed=1
  else
    echo "$file: no definition of the core's, $imported symbols of the brindle namespace bound at load time"
  fi
done
exit "$failed"
