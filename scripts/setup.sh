#!/usr/bin/env bash
# Installs the Debian packages the build needs, when they are missing.
set -euo pipefail
# qt6-base-private-dev: the text box's accessibility tests switch Qt's accessibility on through its
# platform integration. xvfb, dbus, at-spi2-core, python3-pyatspi, gir1.2-atspi-2.0: the test that
# reads the Find dialog's boxes as a screen reader does, over a private X server and buses.
# fonts-wqy-microhei, fonts-noto-color-emoji: ideographs and emoji for the text box's drawing tests.
pkgs=(cmake ninja-build g++ pkg-config qt6-base-dev libqt6sql6-sqlite qt6-speech-dev qt6-speech-flite-plugin
      qt6-declarative-dev libboost-context-dev libgcrypt20-dev zlib1g-dev libgtest-dev libsqlite3-dev libgl-dev
      fonts-dejavu-core fonts-wqy-microhei fonts-noto-color-emoji clang libclang-rt-dev qt6-base-private-dev
      xvfb dbus at-spi2-core python3-pyatspi gir1.2-atspi-2.0)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
