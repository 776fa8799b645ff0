#!/usr/bin/env bash
# Installs every Debian 12 package that Brindle's build, tests and tools need.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends \
  cmake ninja-build g++ pkg-config \
  qt6-base-dev qt6-webengine-dev qt6-webchannel-dev libqt6webenginecore6-bin qt6-image-formats-plugins \
  qt6-l10n-tools qt6-tools-dev \
  libplist-dev libssl-dev nlohmann-json3-dev \
  xvfb xauth xdotool icnsutils zlib1g-dev libjpeg-dev \
  clang lld llvm libclang-rt-14-dev clang-format
