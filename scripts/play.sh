#!/usr/bin/env bash
# Installs what is needed, builds the game with its content pack, and starts it. Each step says its
# name; the build shows its progress as it goes, the pack builder counting the assets it makes.
set -euo pipefail
cd "$(dirname "$0")/.."
echo "== Installing the packages the game needs"
bash scripts/install-deps.sh
echo "== Configuring the build (build/)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DQH_BUILD_TESTS=OFF -DQH_BUILD_BENCH=OFF >/dev/null
[ -e build/data.bnk ] || echo "== The first build compiles the game and makes every picture, sound and piece of music:" \
  "about five minutes on two cores, three or less on eight"
echo "== Building the game and its content pack"
cmake --build build
echo "== Starting the game"
cd build && exec ./quillhaven
