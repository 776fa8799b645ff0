#!/usr/bin/env bash
# Installs what is needed, builds, then exports a sample player from a blank
# 140 KB disk image it makes: ./example-output/Sample Game.app
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
out="$PWD/example-output"
rm -rf "$out"
mkdir -p "$out"
# A 140 KB 5.25-inch image (all zero bytes): enough for the stand-in player.
head -c 143360 /dev/zero > "$out/Sample Game.dsk"
build/bin/brindle --export "$out/Sample Game.dsk" \
  --template build/share/brindle/PlayerTemplate.app \
  --output "$out/Sample Game.app"
echo "Exported player: $out/Sample Game.app"
"$out/Sample Game.app/Contents/MacOS/Ostrel Player"
