#!/usr/bin/env bash
# Checks that every C++ source and header under src/, tests/ and tools/ is formatted as .clang-format
# says, with clang-format 14. Changes no file: prints each file that differs with its first
# differences, and exits 1 when any does (0 when all are formatted, 2 when clang-format fails).
#   bash scripts/format-check.sh [differences shown per file, default 3]
set -euo pipefail
cd "$(dirname "$0")/.."
shown=${1:-3}
bash scripts/install-deps.sh clang-format-14
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

find src tests tools -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z > "$work/files"
total=$(tr -cd '\0' < "$work/files" | wc -c)
mkdir "$work/reports"
# One clang-format per batch of files, each batch reporting to a file of its own; --Werror makes a
# difference an error, --dry-run keeps the file.
status=0
xargs -0 -n 40 -P "$(nproc)" sh -c 'clang-format-14 --style=file --dry-run --Werror "$@" > "$(mktemp -p "$0")" 2>&1' \
  "$work/reports" < "$work/files" || status=$?
cat "$work"/reports/* > "$work/out"
# Each difference is reported as "FILE:LINE:COL: error: code should be clang-formatted ...".
grep -E '^[^ :]+:[0-9]+:[0-9]+: error: code should be clang-formatted' "$work/out" > "$work/errors" || true
# clang-format's own failures (a style it cannot read, a file it cannot open) fail the check as such.
if grep -E '^(error|Error|Invalid|YAML)' "$work/out" >&2 ||
  { [ "$status" -ne 0 ] && [ ! -s "$work/errors" ]; }; then
  echo "format-check: clang-format-14 failed (exit $status)" >&2
  exit 2
fi
if [ ! -s "$work/errors" ]; then
  echo "format-check: all $total files are formatted as .clang-format says"
  exit 0
fi
cut -d: -f1 "$work/errors" | sort | uniq -c | sort -k2 > "$work/files-differing"
while read -r count file; do
  echo "$file: $count places differ"
  awk -F: -v f="$file" '$1 == f' "$work/errors" | sort -t: -k2,2n | awk -v n="$shown" 'NR <= n { print "  " $0 }'
done < "$work/files-differing"
echo "format-check: $(wc -l < "$work/files-differing") of $total files differ from .clang-format" \
  "(clang-format-14 -i FILE formats one)"
exit 1
