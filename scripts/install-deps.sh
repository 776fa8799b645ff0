#!/usr/bin/env bash
# Installs every Debian 12 package that Brindle's build, tests and tools need.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
# One package a line, grouped by what needs it.
packages=(
  # build
  cmake
  ninja-build
  g++
  pkg-config
  qt6-base-dev
  qt6-webengine-dev
  qt6-webchannel-dev
  libqt6webenginecore6-bin
  qt6-image-formats-plugins
  qt6-l10n-tools
  qt6-tools-dev
  libplist-dev
  libssl-dev
  nlohmann-json3-dev
  libzip-dev
  # test fixtures write PNG and JPEG pictures themselves
  zlib1g-dev
  libjpeg-dev
  # the manual page set as the Help menu's local page
  groff-base
  # artwork rendered at build time, desktop entry checked
  librsvg2-bin
  desktop-file-utils
  # the disk image types checked against the desktop's own database tool
  shared-mime-info
  # tests
  xvfb
  xdotool
  libx11-dev
  zip
  unzip
  python3
  bash-completion
  xauth
  icnsutils
  # disk images and HFS Plus volumes checked by readers nobody here wrote
  7zip
  dmg2img
  hfsplus
  # benchmarks: the icon export is measured against ImageMagick
  imagemagick
  # Mach-O fixtures and fuzzing
  clang
  lld
  llvm
  libclang-rt-14-dev
  # formatting check
  clang-format
  # the window is looked at in German and French, Qt's own words included
  locales
  qt6-translations-l10n
  # Debian package
  dpkg-dev
  fakeroot
  file
)
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${packages[@]}"
# The shipped languages, so that their windows can be run and looked at.
for locale in de_DE.UTF-8 fr_FR.UTF-8; do
  if ! locale -a | grep -i "^${locale%.UTF-8}.utf8$" >/dev/null; then
    $SUDO sed -i "s/^# *${locale} UTF-8/${locale} UTF-8/" /etc/locale.gen
    need_locales=1
  fi
done
if [ -n "${need_locales:-}" ]; then $SUDO locale-gen; fi
