#!/usr/bin/env bash
# Builds the game optimised and lets the solvers play every level of the adventure whose kind has one,
# and every time-trial level on the stopwatch (its award and best-time entry checked), through the
# real game, headless, one level per process on every core; prints one line per level and
# "N passed, N failed", and exits non-zero when a level is not won. Arguments are passed to
# each qh-solve run (for example --relaxed or --shots DIR); QH_SOLVE_JOBS sets how many run at once.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-rel --target qh-solve
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd build-rel
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
# One job a line: "levels N" (an adventure level) or "casual N" (a time-trial level).
./qh-solve --list | sed 's/^/levels /' > "$work/jobs"
seq 1 40 | sed 's/^/casual /' >> "$work/jobs"
# Each level gets its own data folder, so the runs share no player file.
xargs -P "${QH_SOLVE_JOBS:-$(nproc)}" -I{} sh -c \
  'w="$1"; kind="${2% *}"; n="${2#* }"; shift 2; ./qh-solve --userdata "$w/$kind$n" --$kind "$n" "$@" > "$w/$kind$n.log" 2>&1 || true' \
  sh "$work" {} "$@" < "$work/jobs"
passed=0
failed=0
while read -r kind level; do
  log="$work/$kind$level.log"
  line="$(grep -E "^(time-trial )?level $level:" "$log" || echo "$kind $level: no result")"
  echo "$line"
  case "$line" in
    *": won "*) passed=$((passed + 1)) ;;
    *) failed=$((failed + 1)); tail -5 "$log" ;;
  esac
done < "$work/jobs"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
