#!/usr/bin/env bash
# Builds the game optimised and lets the solver play every match-three level of the adventure
# through the real game, headless; exits non-zero when a level is not won. Extra arguments go to
# qh-solve (for example --levels 1,2 or --shots DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DQH_BUILD_TESTS=OFF -DQH_BUILD_BENCH=OFF >/dev/null
cmake --build build-rel --target qh-solve
userdata="$(mktemp -d)"
trap 'rm -rf "$userdata"' EXIT
cd build-rel
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null QH_MUSIC_OUTPUT=null \
  ./qh-solve --userdata "$userdata" "$@"
