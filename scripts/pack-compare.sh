#!/usr/bin/env bash
# Proves that two builds made the same content pack, byte for byte: data.bnk, the effect archives,
# the window icon, the splash archive and the desktop's icons. The pack's bytes must not depend on the
# compiler or the build type, so the sanitizer build's pack (clang, what a clean `scripts/test.sh`
# makes) must be the optimised build's (GCC), on which the reference pictures were taken. On a
# difference it names the entries of data.bnk whose size or CRC differ.
#   bash scripts/pack-compare.sh BUILD_DIR BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -eq 2 ] || { echo "usage: scripts/pack-compare.sh BUILD_DIR BUILD_DIR" >&2; exit 2; }
bash scripts/install-deps.sh unzip
a=$1 b=$2
status=0
for output in data.bnk fx quillhaven.png quillhaven.bin icons; do
  [ -e "$a/$output" ] && [ -e "$b/$output" ] || { echo "pack-compare: $output is missing in $a or $b" >&2; exit 1; }
  diff -rq "$a/$output" "$b/$output" || status=1
done
if [ "$status" -ne 0 ]; then
  # The archive's directory lists each entry's size and CRC without its password.
  entries() { unzip -lv "$1/data.bnk" | awk '$8 != "" && $1 ~ /^[0-9]+$/ { print $8, $1, $7 }' | sort; }
  changed=$(comm -3 <(entries "$a") <(entries "$b") | awk '{ print $1 }' | sort -u)
  echo "pack-compare: the packs of $a and $b differ in $(wc -l <<<"$changed") entries of data.bnk (and the files above):" >&2
  sed 's/^/  /' <<<"$changed" >&2
  exit 1
fi
echo "pack-compare: $a and $b hold the same content pack"
