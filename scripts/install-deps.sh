#!/usr/bin/env bash
# Installs the Debian packages the game, its tools and its tests need, and any further packages
# named as arguments (a script's own tools, such as netpbm). Quick when all are present.
#   bash scripts/install-deps.sh [more packages...]
#   bash scripts/install-deps.sh --list     # prints the build's packages, one a line
# scripts/check-deps.sh proves that the list is exactly what the builds use.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkgconf
  libsdl2-dev libopenal-dev librtaudio-dev libminizip-dev zlib1g-dev libxml2-dev
  libpng-dev libjpeg-dev libvorbis-dev libogg-dev libfreetype-dev
  fonts-dejavu-core fonts-ebgaramond-extra
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev lld
  desktop-file-utils appstream lintian file  # the install check's validators; cpack's library dependencies use file
)
if [ "${1:-}" = "--list" ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi
packages+=("$@")
missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  # Another install on the machine (a second clone's, the system's updates) holds dpkg's lock for a
  # while: wait for it rather than fail.
  wait_for_lock=(-o DPkg::Lock::Timeout=900)
  $sudo apt-get "${wait_for_lock[@]}" update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get "${wait_for_lock[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
