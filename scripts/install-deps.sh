#!/usr/bin/env bash
# Installs the Debian packages Orvanta needs to build, run and test.
# Quick and quiet when everything is already present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6opengl6-dev
  qt6-serialport-dev qt6-qpa-plugins qt6-speech-dev qt6-speech-flite-plugin
  qt6-declarative-dev  # the speech module's CMake files ask for its QML integration
  libxlsxwriter-dev libzip-dev libfreexl-dev zlib1g-dev
  sqlite3 libsqlite3-dev
  xvfb xauth x11-utils imagemagick
  fonts-dejavu-core fonts-noto-core adwaita-icon-theme hicolor-icon-theme
  poppler-utils
  libcups2-dev  # the print system: is a printer taking jobs, and was the job taken
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
