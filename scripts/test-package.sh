#!/usr/bin/env bash
# Builds the Debian package, installs it into this machine, uses the installed
# programs (from /usr/bin, not the build tree) for an export and a blank disk,
# runs the fault suite of the main build tree (FAULT_BUILD_DIR, default build)
# against them, and removes the package again. Needs root or sudo.
set -euo pipefail
cd "$(dirname "$0")/.."
faultBuild=$PWD/${FAULT_BUILD_DIR:-build}
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

cmake -S . -B build-pkg -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
  -DBRINDLE_BUILD_TESTS=OFF -DBRINDLE_BUILD_BENCH=OFF
cmake --build build-pkg
(cd build-pkg && rm -f brindle_*.deb && cpack)
package=$(ls "$PWD"/build-pkg/brindle_*.deb)

work=$(mktemp -d)
cleanup() {
  rm -rf "$work"
  if dpkg -s brindle >/dev/null 2>&1; then $SUDO apt-get remove -y brindle >/dev/null; fi
}
trap cleanup EXIT

$SUDO apt-get install -y "$package"
test -x /usr/bin/brindle
# The installed program and tools take the core from its one library.
scripts/check-one-core.sh /usr/lib/brindle/libbrindle_core.so /usr/bin/brindle /usr/bin/brindle-codesign \
  /usr/bin/brindle-xattr /usr/lib/brindle/libbrindle_window.so /usr/lib/brindle/libbrindle_pictures.so \
  /usr/lib/brindle/libbrindle_iconsearch.so
scripts/check-run-paths.sh /usr/bin/brindle /usr/bin/brindle-codesign /usr/bin/brindle-xattr /usr/lib/brindle/*.so \
  "/usr/share/brindle/PlayerTemplate.app/Contents/MacOS/Ostrel Player"
# The launcher finds the program and its icon.
test -f /usr/share/applications/brindle.desktop
test -f /usr/share/mime/packages/brindle.xml
test -f /usr/share/icons/hicolor/256x256/apps/brindle.png
test -f /usr/share/brindle/BuilderIcon.png

# A blank 140 KB disk made by the installed program is the player's one disk.
/usr/bin/brindle --blank-disk floppy525 proDOS "$work/Work Disk.po"
test "$(stat -c %s "$work/Work Disk.po")" = 143360
(cd "$work" && /usr/bin/brindle --export "Work Disk.po" --template /usr/share/brindle/PlayerTemplate.app \
  --output "Work Disk.app")
# A picture made by the headless export comes from the picture library.
(cd "$work" && /usr/bin/brindle --export "Work Disk.po" --template /usr/share/brindle/PlayerTemplate.app \
  --icon /usr/share/brindle/BuilderIcon.png --output "Icon Disk.app")
test -s "$work/Icon Disk.app/Contents/Resources/PlayerIcon.png"
test -f "$work/Work Disk.app/Contents/Resources/Player.json"
test -f "$work/Work Disk.app/Contents/Resources/Work Disk.po"
test -d "$work/Work Disk.app/Contents/_CodeSignature"
# Read whole before matching: grep -q would stop reading at the first match
# and end the player with SIGPIPE, which pipefail reports as a failure.
playerOutput=$("$work/Work Disk.app/Contents/MacOS/Ostrel Player")
grep -q "Work Disk" <<<"$playerOutput"

# The fault suite of the main build tree (built by scripts/test.sh), run
# against the installed programs instead of the build tree's.
faultTests=("$faultBuild"/bin/TestFaults*)
if [ ! -x "${faultTests[0]}" ]; then
  echo "no fault suite in $faultBuild/bin: build the tests first (scripts/test.sh)" >&2
  exit 1
fi
for faultTest in "${faultTests[@]}"; do
  echo "$(basename "$faultTest") against the installed package"
  (cd "$work" && env QT_QPA_PLATFORM=offscreen \
    BRINDLE_EXECUTABLE=/usr/bin/brindle \
    BRINDLE_CODESIGN_EXECUTABLE=/usr/bin/brindle-codesign \
    BRINDLE_CODESIGN=/usr/bin/brindle-codesign \
    BRINDLE_XATTR=/usr/bin/brindle-xattr \
    "$faultTest")
done

$SUDO apt-get remove -y brindle
test ! -e /usr/bin/brindle
echo "Package: installed, used and removed."
