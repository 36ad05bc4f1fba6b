#!/usr/bin/env bash
# Configures and builds build-test: clang with AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer, the game instrumented for libFuzzer's coverage (QH_FUZZ), so that one
# build serves the suite (scripts/test.sh) and the fuzz targets (scripts/fuzz.sh). QH_PACK_DIR names a
# folder whose content pack the build uses instead of making its own (the pack is the same bytes
# either way: CI compares them); QH_WERROR=ON makes warnings errors; QH_BUILD_BENCH=ON adds the
# benchmarks (CI builds every target with clang here).
#   bash scripts/sanitizer-build.sh TARGET...
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQH_FUZZ=ON -DQH_BUILD_BENCH="${QH_BUILD_BENCH:-OFF}" \
  -DQH_PACK_DIR="${QH_PACK_DIR:-}" -DQH_WERROR="${QH_WERROR:-OFF}" >/dev/null
cmake --build build-test --target "$@"
