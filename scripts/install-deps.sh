#!/usr/bin/env bash
# Installs the Debian packages the game, its tools and its tests need. Quick when all are present.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libopenal-dev libopenal1 librtaudio-dev libminizip-dev zlib1g-dev libxml2-dev
  libpng-dev libjpeg-dev libvorbis-dev libogg-dev libfreetype-dev
  fonts-dejavu-core fonts-ebgaramond-extra
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
)
missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
