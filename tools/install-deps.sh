#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Sprachwabe need.
# Packages that are already there are skipped, so a second run costs next to nothing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-svg-dev libqt6svg6
  qt6-translations-l10n qt6-qpa-plugins
  libgl-dev libxkbcommon-dev libx11-dev
  fonts-comic-neue fonts-liberation2 fonts-dejavu-core
  sqlite3
)
if [ "${1:-}" = "--tests" ]; then
  packages+=(xvfb xauth libbenchmark-dev python3 libxml2-utils poppler-utils)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
