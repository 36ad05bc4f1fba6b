#!/usr/bin/env bash
# Prints the slowest entries of a build folder's last ctest run (its Testing/Temporary/LastTest.log),
# slowest first, so that a test that makes the suite slow is seen when it lands: a test suite of
# qh-tests is one entry, a `long` test one of its own (tests/test_environment.cmake).
#   bash scripts/slowest-tests.sh BUILD_DIR [how many, default 10]
set -euo pipefail
log="$1/Testing/Temporary/LastTest.log"
count=${2:-10}
[ -f "$log" ] || { echo "slowest tests: no ctest run in $1" >&2; exit 0; }
echo "The $count slowest tests of $1:"
# A test's time is the first "Test time" line after its output ends, whatever the output says.
awk '/^[0-9]+\/[0-9]+ Test: / { sub(/^[0-9]+\/[0-9]+ Test: /, ""); name = $0; ended = 0 }
     /^<end of output>$/ { ended = 1 }
     /^Test time = / && ended && name != "" { printf "%9.1f s  %s\n", $4, name; name = "" }' "$log" |
  sort -rn | awk -v n="$count" 'NR <= n'  # reads all of sort's output: head would end the pipe early
