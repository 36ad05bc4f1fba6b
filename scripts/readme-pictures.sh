#!/usr/bin/env bash
# Makes the README's pictures (docs/pictures/*.png) from the game's own screens, shot headless on the
# harness and scaled to 440 pixels wide: the title screen, a match-three level, a picture puzzle, a
# story scene (qh-harness), the world map and the trophy room (their tests' shots). Uses the test
# build in build-test (configured as in the README) and netpbm (pngtopnm, pamscale, pnmquant,
# pnmtopng).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
build="${BUILD:-build-test}"
bash scripts/install-deps.sh netpbm
[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
  -DQH_SANITIZE=ON >/dev/null
cmake --build "$build" --target qh-harness qh-tests
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
harness="$root/$build/qh-harness"
cd "$work"
# shot NAME FRAMES ARGS...: runs the harness for FRAMES frames and keeps its last frame as NAME.
shot() {
  local name="$1" frames="$2"
  shift 2
  "$harness" --userdata "$work/data-$name" --frames "$frames" --shots "$work/$name" "$@" > "$work/$name.log" 2>&1 || true
  cp "$work/$name/last.png" "$work/$name.png"
}
# A fresh data folder opens on "Create a New Player": a name typed and confirmed, then the title.
printf '150 text Ann\n200 click 340 380\n230 move 520 470\n' > "$work/title.txt"
shot title 400 --no-splash --script "$work/title.txt"
shot match-three 420 --level 1
shot puzzle 300 --level 10
shot scene 400 --scene 2.scene
# The map and the trophy room as their tests leave them in the build's reference shots.
(cd "$root/$build" && ./qh-tests --gtest_filter='OverviewMapRun.*:TrophyRoomRun.*' > "$work/tests.log" 2>&1) || true
cp "$root/$build/reference-shots/map-level-12.png" "$work/map.png"
cp "$root/$build/reference-shots/trophy-room-selected.png" "$work/trophy-room.png"
mkdir -p "$root/docs/pictures"
for name in title map match-three puzzle scene trophy-room; do
  pngtopnm "$work/$name.png" | pamscale -width 440 | pnmquant 256 2>/dev/null | pnmtopng -compression 9 > "$root/docs/pictures/$name.png"
  echo "docs/pictures/$name.png"
done
