#!/usr/bin/env bash
# Fails when a program or library names a place to load libraries from that
# is not a fixed folder or one relative to itself ($ORIGIN). The loader reads
# an empty entry, or one that does not start with "/", against the current
# folder, so any folder the program runs in could hand it its libraries.
#   scripts/check-run-paths.sh PROGRAM_OR_LIBRARY...
set -euo pipefail
status=0
for file in "$@"; do
  dynamic=$(readelf -d "$file")
  paths=$(printf '%s\n' "$dynamic" | sed -n 's/.*(R\(UN\)\{0,1\}PATH).*\[\(.*\)\]$/\2/p')
  [ -n "$paths" ] || continue
  IFS=':' read -r -a entries <<<"$paths:"
  for entry in "${entries[@]}"; do
    case "$entry" in
      /* | '$ORIGIN' | '$ORIGIN/'*) ;;
      *)
        echo "$file: the run path \"$paths\" has the entry \"$entry\", which is read against the current folder" >&2
        status=1
        break
        ;;
    esac
  done
done
if [ "$status" -eq 0 ]; then echo "Run paths: $# files checked."; fi
exit "$status"
