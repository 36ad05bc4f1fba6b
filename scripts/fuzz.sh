#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) in
# build-test, the suite's sanitizer build (scripts/sanitizer-build.sh), all in one executable qh-fuzz,
# and runs each one in a process of its own (qh-fuzz --target=<name>): every
# regression input first, then fuzzing from the pack's seeds for a bounded time. Fails on a crash, a sanitizer report or a hang.
#   bash scripts/fuzz.sh [seconds per target, default 15] [target names...]
# FUZZ_JOBS sets how many targets run at once (default: the number of cores); FUZZ_SEED fixes
# libFuzzer's seed (default 0: a new one each run); QH_PACK_DIR names a folder whose content pack the
# build uses instead of making its own.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-15}
shift || true
bash scripts/sanitizer-build.sh qh-fuzz qh-fuzz-corpus

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in fuzz/targets/*.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi

export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:allocator_may_return_null=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
out=build-test/fuzz-runs
rm -rf "$out"
mkdir -p "$out"

run_target() {
  local name=$1 dir="$out/$1"
  mkdir -p "$dir/corpus" "$dir/artifacts"
  local regressions=()
  [ -d "fuzz/regressions/$name" ] && regressions=("fuzz/regressions/$name")
  # The first folder receives new inputs; the seeds and regressions are read (every one is run first).
  # The run's limit catches a hang of libFuzzer itself: the seeds run first whatever -max_total_time
  # says, and a loaded machine may take minutes over them.
  timeout --kill-after=10 $((seconds + 900)) build-test/qh-fuzz --target="$name" \
    -seed="${FUZZ_SEED:-0}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=1024 -close_fd_mask=2 \
    -print_final_stats=1 -artifact_prefix="$dir/artifacts/" \
    "$dir/corpus" "build-test/fuzz-seeds/$name" "${regressions[@]}" >"$dir/log" 2>&1
}

known=$(build-test/qh-fuzz --targets)
for name in "${targets[@]}"; do
  if ! grep -qxF -- "$name" <<<"$known"; then
    echo "fuzz: no target named $name; the targets: ${known//$'\n'/ }" >&2
    exit 2
  fi
done

jobs=${FUZZ_JOBS:-$(nproc)}
failed=()
pids=()
names=()
wait_one() {
  local pid=${pids[0]} name=${names[0]}
  pids=("${pids[@]:1}")
  names=("${names[@]:1}")
  if wait "$pid"; then
    echo "fuzz $name: ok ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$out/$name/log" | grep -o '[0-9]*$' || echo '?') runs)"
  else
    failed+=("$name")
    echo "fuzz $name: FAILED"
    grep -E "ERROR|runtime error|SUMMARY|Test unit written|timeout" "$out/$name/log" | head -20 || true
    echo "  log: $out/$name/log; keep the input in fuzz/regressions/$name/ once mended"
  fi
}
for name in "${targets[@]}"; do
  run_target "$name" &
  pids+=($!)
  names+=("$name")
  if [ ${#pids[@]} -ge "$jobs" ]; then wait_one; fi
done
while [ ${#pids[@]} -gt 0 ]; do wait_one; done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failed: ${failed[*]}"
  exit 1
fi
echo "fuzz: all ${#targets[@]} targets passed"
