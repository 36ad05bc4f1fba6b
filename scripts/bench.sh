#!/usr/bin/env bash
# Builds the optimised game in build-rel and prints every screen's step, draw and load time as a
# table (headless, pinned to one core). Arguments go to qh-bench-table (--frames N, --all-levels).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-rel --target qh-bench-table >/dev/null
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
exec taskset -c "${BENCH_CORE:-1}" build-rel/qh-bench-table "$@"
