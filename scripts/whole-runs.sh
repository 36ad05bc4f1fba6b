#!/usr/bin/env bash
# Builds the game optimised and plays it through twice at the same time, headless with real input:
# the whole adventure (a new player from the title page through the intro, every scene and level in
# order, the shop, a restart half-way, to the ending and back to the title) and the whole time trial
# (every card of the trophy room won on the stopwatch). Prints both runs' lines and
# "N passed, N failed" (one per run); exits non-zero when either stops. A stopped run names the
# level or scene and keeps its last frame in build-rel/whole-runs/<run>/shots/last-frame.png.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-rel --target qh-solve
cd build-rel
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
out=whole-runs
rm -rf "$out"
mkdir -p "$out"
pids=()
for run in adventure trophy-room; do
  mkdir -p "$out/$run"
  ./qh-solve --userdata "$out/$run/data" --"$run" --shots "$out/$run/shots" "$@" > "$out/$run/log" 2>&1 &
  pids+=("$!")
done
passed=0
failed=0
i=0
for run in adventure trophy-room; do
  status=0
  wait "${pids[$i]}" || status=$?
  i=$((i + 1))
  echo "== $run"
  grep -v -E '^[0-9]+ passed, [0-9]+ failed$' "$out/$run/log" || true
  if [ "$status" -eq 0 ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "$run: exit $status; last frame in build-rel/$out/$run/shots/"
  fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
