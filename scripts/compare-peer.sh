#!/usr/bin/env bash
# Runs the game and a peer SDL game (Debian's hex-a-hop) side by side under a virtual X display
# (Xvfb, no GPU, no window manager) and prints, for each and as a ratio game / peer:
#   - the time from start to the first window that stays mapped (median of RUNS starts),
#   - the CPU use on its first screen (the game: the title screen) in % of one core,
#   - its resident memory and thread count there.
# The game runs from the Release build in build-rel with windowed settings and a player made by the
# harness beforehand. Needs Xvfb and hex-a-hop (installed with apt-get when missing). Timing
# depends on the machine's load: it is a measurement, not a test, and never runs in CI.
#
#   bash scripts/compare-peer.sh            # RUNS=5 starts each, SAMPLE=5 s of CPU
#   RUNS=3 SAMPLE=10 bash scripts/compare-peer.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${BUILD:-build-rel}
runs=${RUNS:-5}
sample=${SAMPLE:-5}
# The game's splash screens and the title screen's fade-in take about 17 seconds (1,050 frames).
gameSettle=${GAME_SETTLE:-20}
peerSettle=${PEER_SETTLE:-3}
peer=/usr/games/hex-a-hop

bash scripts/install-deps.sh xvfb hex-a-hop libx11-dev

if [ ! -x "$build/quillhaven" ] || [ ! -x "$build/qh-harness" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target quillhaven qh-harness >/dev/null
cc -O2 -o "$build/window-watch" bench/window_watch.c -lX11

work=$(mktemp -d)
xvfbPid=""
children=()
cleanup() {
  for p in "${children[@]}"; do kill "$p" 2>/dev/null || true; done
  [ -n "$xvfbPid" ] && kill "$xvfbPid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A display number nobody uses.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfbPid=$!
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.05; done
export DISPLAY=":$display"

# The game's data folder: a player, the intro off and windowed settings, made by the harness.
mkdir -p "$work/game"
"$build/qh-harness" --userdata "$work/game" --script tests/scripts/peer_setup.txt --frames 1600 >/dev/null 2>&1

runGame() { XDG_DATA_HOME="$work/game" SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null "$root/$build/window-watch" "$@" "$root/$build/quillhaven" 2>/dev/null; }
runPeer() { HOME="$work/peer" SDL_AUDIODRIVER=dummy "$root/$build/window-watch" "$@" "$peer" 2>/dev/null; }
mkdir -p "$work/peer"

stop() {
  kill "$1" 2>/dev/null || true
  for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
  kill -9 "$1" 2>/dev/null || true
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Milliseconds to the first lasting window (mapped for 500 ms), median of $runs starts.
startTime() {
  local fn=$1 times=()
  for _ in $(seq "$runs"); do
    read -r pid ms < <($fn 500 20000)
    children+=("$pid")
    stop "$pid"
    times+=("$ms")
  done
  printf '%s\n' "${times[@]}" | median
}

ticks=$(getconf CLK_TCK)
cpuTicks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
status() { awk -v k="$2:" '$1 == k { print $2 }' "/proc/$1/status"; }

# CPU % of one core over $sample seconds after settling, then resident MB and threads.
idleFigures() {
  local fn=$1 settle=$2 pid ms
  read -r pid ms < <($fn 500 20000)
  children+=("$pid")
  sleep "$settle"
  local t0 c0 t1 c1
  t0=$(date +%s.%N); c0=$(cpuTicks "$pid")
  sleep "$sample"
  t1=$(date +%s.%N); c1=$(cpuTicks "$pid")
  local rss threads
  rss=$(status "$pid" VmRSS); threads=$(status "$pid" Threads)
  stop "$pid"
  awk -v c="$((c1 - c0))" -v hz="$ticks" -v t0="$t0" -v t1="$t1" -v rss="$rss" -v th="$threads" \
    'BEGIN { printf "%.1f %.1f %d\n", 100 * c / hz / (t1 - t0), rss / 1024, th }'
}

echo "Measuring on Xvfb $DISPLAY (1024 x 768), $runs starts each, CPU over $sample s; load: $(cut -d' ' -f1-3 /proc/loadavg)"
gameStart=$(startTime runGame)
peerStart=$(startTime runPeer)
read -r gameCpu gameRss gameThreads < <(idleFigures runGame "$gameSettle")
read -r peerCpu peerRss peerThreads < <(idleFigures runPeer "$peerSettle")

awk -v gs="$gameStart" -v ps="$peerStart" -v gc="$gameCpu" -v pc="$peerCpu" -v gr="$gameRss" -v pr="$peerRss" \
    -v gt="$gameThreads" -v pt="$peerThreads" 'BEGIN {
  ratio = "%-34s %10s %10s %8s\n"
  printf ratio, "figure", "the game", "the peer", "ratio"
  printf "%-34s %10d %10d %8.2f\n", "start to a lasting window, ms", gs, ps, (ps > 0 ? gs / ps : 0)
  printf "%-34s %10.1f %10.1f %8.2f\n", "first screen CPU, % of one core", gc, pc, (pc > 0 ? gc / pc : 0)
  printf "%-34s %10.1f %10.1f %8.2f\n", "first screen resident memory, MB", gr, pr, (pr > 0 ? gr / pr : 0)
  printf "%-34s %10d %10d\n", "threads", gt, pt
}'
