#!/usr/bin/env bash
# Installs what is needed, builds the game and its tests with clang, AddressSanitizer, LeakSanitizer
# and UndefinedBehaviorSanitizer (scripts/sanitizer-build.sh, the build the fuzz targets share), and
# runs the tests headless. The build makes its own content pack (the same bytes as any other build's:
# CI compares it with the optimised build's); QH_PACK_DIR names a folder whose pack it uses instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/sanitizer-build.sh qh-tests
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1
# QH_CTEST_ARGS adds ctest arguments (CI: -LE long, as it runs those in the optimised build).
status=0
(cd build-test && ctest --output-on-failure -j "$(nproc)" ${QH_CTEST_ARGS:-}) || status=$?
bash scripts/slowest-tests.sh build-test
exit "$status"
