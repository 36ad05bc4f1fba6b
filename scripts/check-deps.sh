#!/usr/bin/env bash
# Proves that scripts/install-deps.sh lists exactly the Debian packages the builds use, so that a new
# dependency cannot be forgotten on a machine that has none of them:
#   - every package owning a file a build used must be listed, or be installed by a listed one;
#   - every listed package must own such a file, or stand for one that nothing else listed brings
#     (a meta or transitional package such as build-essential or libjpeg-dev).
# The files a build used are read from the finished build folders: the headers each object was
# compiled from (ninja's deps log), the CMake files configure read and the library files their
# imported targets require, every file the linker opened for each executable (relinked once with
# -t), the compilers and tools in the CMake cache, and the system files the code names literally
# (the pack builder's fonts).
#   bash scripts/check-deps.sh BUILD_DIR...
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -gt 0 ] || { echo "usage: scripts/check-deps.sh BUILD_DIR..." >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
used="$work/used"
: > "$used"
linked=()

for build in "$@"; do
  build=$(cd "$build" && pwd)
  # Headers of every object.
  ninja -C "$build" -t deps | sed -n 's|^ *\(/[^ ]*\)$|\1|p' >> "$used"
  # What configure read, and the files the imported targets of those packages require to exist.
  cmakeFiles=$(sed -n 's/^build build.ninja: RERUN_CMAKE[^|]*| //p' "$build/build.ninja" | tr ' ' '\n' | grep '^/' || true)
  printf '%s\n' "$cmakeFiles" >> "$used"
  for f in $cmakeFiles; do
    case "$f" in
      *Targets-*.cmake)
        sed -n 's|.*"${_IMPORT_PREFIX}\(/[^"]*\)".*|\1|p' "$f" | while read -r suffix; do
          for prefix in /usr ""; do [ -e "$prefix$suffix" ] && echo "$prefix$suffix" && break; done
        done >> "$used" ;;
    esac
  done
  # Compilers and build tools, and the packaging's tools (packaging/CMakeLists.txt).
  for key in CMAKE_CXX_COMPILER CMAKE_C_COMPILER CMAKE_MAKE_PROGRAM CMAKE_COMMAND PKG_CONFIG_EXECUTABLE \
             QH_DESKTOP_FILE_VALIDATE QH_APPSTREAMCLI QH_LINTIAN QH_FILE_COMMAND QH_LLD; do
    tool=$(sed -n "s/^$key:[A-Z]*=//p" "$build/CMakeCache.txt")
    [ -n "$tool" ] && { command -v "$tool" || true; } >> "$used"
  done
  # Every file the linker opens, for one executable of each kind the build makes.
  for target in qh-tests qh-packbuilder qh-bench qh-fuzz; do
    [ -x "$build/$target" ] || continue
    # One build's link of a target shows its libraries; the instrumented builds' runtimes come with
    # their compilers.
    [[ " ${linked[*]} " == *" $target "* ]] && continue
    linked+=("$target")
    link=$(ninja -C "$build" -t commands "$target" | tail -n 1)
    link=${link% && :}
    link=${link#: && }
    (cd "$build" && eval "${link/ -o $target / -o $work/linked } -Wl,-t") 2>/dev/null |
      grep '^/' | sed 's/(.*//' >> "$used" || true
  done
done
# System files the code names literally.
grep -rhoE '"/usr/share/[^"]+"' src tools | tr -d '"' >> "$used"

# The owner of each file; dpkg knows some under /lib rather than /usr/lib, some only by the link
# target's path.
sort -u "$used" | grep -E '^/(usr|lib|lib64|bin|sbin|etc|opt)/' | while read -r f; do
  realpath -sm "$f"
done | sort -u > "$work/files"
owners="$work/owners"
xargs -a "$work/files" dpkg -S > "$work/found" 2> "$work/unfound" || true
sed 's/: .*//' "$work/found" | tr ',' '\n' | sed 's/ //g' > "$owners"
sed -n 's/^dpkg-query: no path found matching pattern //p' "$work/unfound" | while read -r f; do
  for alt in "${f#/usr}" "$(readlink -f "$f")"; do
    owner=$(dpkg -S "$alt" 2>/dev/null | head -n 1 | sed 's/: .*//') && [ -n "$owner" ] &&
      { echo "$owner" | tr ',' '\n' | sed 's/ //g'; break; }
  done || echo "?$f"
done >> "$owners"
if grep -q '^?' "$owners"; then
  echo "check-deps: files no package owns (outside the source tree):"
  grep '^?' "$owners" | sed 's/^?/  /'
fi
grep -v '^?' "$owners" | sed 's/:.*//' | sort -u > "$work/needed"

# What a set of packages brings with it (installed dependencies, recursively).
closure() {
  [ $# -gt 0 ] || return 0
  apt-cache depends --recurse --installed --no-recommends --no-suggests --no-conflicts --no-breaks \
    --no-replaces --no-enhances "$@" 2>/dev/null | grep -v '^ ' | tr -d '<>' | sed 's/:.*//' | sort -u
}
mapfile -t listed < <(bash scripts/install-deps.sh --list)
closure "${listed[@]}" > "$work/brought"

status=0
missing=$(comm -23 "$work/needed" "$work/brought")
if [ -n "$missing" ]; then
  status=1
  echo "check-deps: used by the build but not installed by scripts/install-deps.sh:"
  for p in $missing; do
    echo "  $p (owns $(grep -m1 -E "(^|[ ,])$p(:[a-z0-9]+)?[,:]" "$work/found" | sed 's/^.*: //'))"
  done
fi
for p in "${listed[@]}"; do
  grep -qx "$p" "$work/needed" && continue
  # A package that owns nothing used stands for what it brings that nothing else listed brings.
  others=()
  for q in "${listed[@]}"; do [ "$q" = "$p" ] || others+=("$q"); done
  closure "${others[@]}" > "$work/others"
  closure "$p" | comm -23 - "$work/others" | comm -12 - "$work/needed" > "$work/only"
  if [ ! -s "$work/only" ]; then
    status=1
    echo "check-deps: listed in scripts/install-deps.sh but used by no build: $p"
  fi
done
if [ "$status" -eq 0 ]; then
  echo "check-deps: the ${#listed[@]} packages of scripts/install-deps.sh are exactly those the builds use ($(wc -l < "$work/needed") packages own the files they used)"
fi
exit "$status"
