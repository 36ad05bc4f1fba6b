#!/usr/bin/env bash
# Installs what is needed, builds the game and its tests with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs the tests headless. QH_PACK_DIR names a folder whose content
# pack the build uses instead of making its own (CI shares the optimised build's).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
  -DQH_SANITIZE=ON -DQH_BUILD_BENCH=OFF -DQH_PACK_DIR="${QH_PACK_DIR:-}" >/dev/null
cmake --build build-test --target qh-tests
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1
# QH_CTEST_ARGS adds ctest arguments (CI: -LE playthrough, as it runs those in the optimised build).
cd build-test && ctest --output-on-failure -j "$(nproc)" ${QH_CTEST_ARGS:-}
