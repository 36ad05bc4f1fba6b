#!/usr/bin/env bash
# Proves that the game installs as a Linux game and packages as a distribution would take it
# (packaging/CMakeLists.txt). Everything runs under umask 077, so no mode may come from the umask:
#   - `cmake --install` into a staging prefix lays out exactly the executable, the data folder, the
#     desktop entry, the hicolor icons (each PNG at its folder's size), the AppStream metainfo, the
#     man page and each package's copyright and changelog, with folders and the executable 0755 and
#     files 0644, the prefix and the folders the install made above it included (a folder that was
#     there keeps its mode), as does an install staged under DESTDIR at the build's own prefix, the
#     folders above the prefix included, and one at a relative prefix, whose desktop entry and man
#     page name the full paths;
#   - desktop-file-validate and appstreamcli (offline) accept the desktop entry and the metainfo;
#   - the installed executable starts headless from another working directory, finds its data and
#     makes the player's data folder, and runs until a timeout ends it; without its data it ends at
#     once, naming the folders it looked in;
#   - the installed prefix, moved elsewhere, still finds its data and reaches the title screen: the
#     harness, put beside the moved executable (it finds the data as the game does), names a new
#     player on the title screen and leaves through its question, so the run ends by itself before
#     its frame limit and the new player's index is on disk only when the title screen worked;
#   - the executable is hardened: PIE, full RELRO, immediate binding, stack protector, fortified calls;
#   - cpack makes quillhaven (amd64) and quillhaven-data (all), with the control fields, files,
#     modes and owners expected, the data Multi-Arch: foreign; lintian finds no error or warning in
#     either, the maintainer set as the README says (each form Debian's tools accept is checked); no
#     file names a web or mail address but the copyright format's URL, the fonts' notices and the
#     maintainer's address;
#   - a second build of the same commit, made afresh under umask 022, packages the same bytes;
#   - another account than the builder's starts the game from the unpacked packages, and is told
#     that the data cannot be read (not that it is missing) when its folder is closed to it.
#   bash scripts/install-check.sh [BUILD_DIR]     # an optimised build folder; default build-rel
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# The maintainer, as the README asks a packager to set it; a caller's own is kept.
if [ -z "${DEBEMAIL:-}${EMAIL:-}" ]; then
  export DEBEMAIL="Quillhaven check <packager@quillhaven.invalid>"
fi
umask 077
build=${1:-build-rel}
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
build=$(cd "$build" && pwd)
cmake --build "$build" --target quillhaven qh-harness >/dev/null

stage=$(mktemp -d /tmp/qh-stage-XXXXXX)
rebuild=""
# A second build still running is ended with its compilers (its own process group) before the stage goes.
trap '[ -z "$rebuild" ] || { kill -TERM -- "-$rebuild" 2>/dev/null; wait "$rebuild" 2>/dev/null || true; }; rm -rf "$stage"' EXIT
chmod 0755 "$stage"  # the other account runs the game from here
fail() { echo "install-check: $*" >&2; exit 1; }
# The second build of 7 (below), made afresh under umask 022 from the same content pack, compiles
# beside the checks before it, which mostly wait on one process each; it yields the cores to them.
# Its sources batched as the first build's (the batches shape the executable's bytes).
pack=$(sed -n 's/^QH_PACK_DIR:[A-Z]*=//p' "$build/CMakeCache.txt")
batching=()
for setting in QH_UNITY_BUILD QH_UNITY_BATCH_SIZE; do
  value=$(sed -n "s/^$setting:[A-Z]*=//p" "$build/CMakeCache.txt")
  [ -z "$value" ] || batching+=("-D$setting=$value")
done
setsid bash -c 'umask 022
  cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQH_PACK_DIR="$2" -DQH_BUILD_TESTS=OFF -DQH_BUILD_BENCH=OFF "${@:3}" &&
    nice -n 10 cmake --build "$1" --target quillhaven' rebuild "$stage/rebuild" "${pack:-$build}" "${batching[@]}" \
  >"$stage/rebuild.log" 2>&1 &
rebuild=$!
# Each form of the maintainer that Debian's tools accept gives "Name <address>".
printf 'include("%s/packaging/maintainer.cmake")\nmessage("${QH_PACKAGE_MAINTAINER}")\n' "$PWD" >"$stage/maintainer.cmake"
check_maintainer() {  # WANT VARIABLE=VALUE...
  local want=$1 got
  shift
  got=$(env -u DEBEMAIL -u EMAIL -u DEBFULLNAME -u NAME "$@" cmake -P "$stage/maintainer.cmake" 2>&1)
  [ "$got" = "$want" ] || fail "with $* the maintainer is \"$got\", not \"$want\""
}
check_maintainer "Ann Lee <ann@host.org>" "DEBEMAIL=Ann Lee <ann@host.org>"
check_maintainer "Ann Lee <ann@host.org>" "DEBEMAIL=ann@host.org" "DEBFULLNAME=Ann Lee"
check_maintainer "Bo Ng <ann@host.org>" "DEBEMAIL=Ann Lee <ann@host.org>" "DEBFULLNAME=Bo Ng"
check_maintainer "Ann Lee <ann@host.org>" "EMAIL=ann@host.org" "NAME=Ann Lee"
version=$(sed -n 's/^project(quillhaven VERSION \([^ ]*\) .*/\1/p' CMakeLists.txt)
# The changelog opens on this version; its date is the release's. The reader's refusals (a new
# version without its entry, versions or dates out of order, impossible dates, wrong weekdays) are
# held by the suite's changelog_check (tests/changelog_check.cmake).
printf 'include("%s/packaging/release.cmake")\nqh_read_releases("${CHANGELOG}" "${VERSION}")\nmessage("${QH_RELEASE_DATE}")\n' \
  "$PWD" >"$stage/release.cmake"
release_date=$(cmake -DCHANGELOG=packaging/changelog.in -DVERSION="$version" -P "$stage/release.cmake" 2>&1 |
  tr -s ' \n' ' ' | sed 's/ $//') || fail "the changelog is refused: $release_date"
grep -Eqx "[0-9]{4}-[0-9]{2}-[0-9]{2}" <<<"$release_date" || fail "the changelog gives the date \"$release_date\""
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null

# 1. The layout, installed into a prefix two folders below a folder of the caller's own, closed to others.
mkdir -m 0700 "$stage/own"
prefix="$stage/own/made/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
id=$(sed -n 's|.*<id>\(.*\)</id>.*|\1|p' "$prefix"/share/metainfo/*.metainfo.xml)
[ -n "$id" ] || fail "no metainfo with an id under $prefix/share/metainfo"
expected=(
  games/quillhaven
  share/games/quillhaven/data.bnk share/games/quillhaven/quillhaven.png share/games/quillhaven/quillhaven.bin
  "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" share/man/man6/quillhaven.6.gz
  share/doc/quillhaven/copyright share/doc/quillhaven/changelog.gz
  share/doc/quillhaven-data/copyright share/doc/quillhaven-data/changelog.gz share/lintian/overrides/quillhaven
)
sizes=(16 32 48 64 128 256)
for size in "${sizes[@]}"; do expected+=("share/icons/hicolor/${size}x${size}/apps/quillhaven.png"); done
for fx in "$build"/fx/*.fx; do expected+=("share/games/quillhaven/fx/${fx##*/}"); done
[ -e "$build/fx/mousepointer.fx" ] || fail "the build has no effect archives"
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort) ||
  fail "the installed files differ from the layout (< expected, > installed)"
# Every folder 0755, every file 0644 but the executable's 0755, whatever the umask.
check_modes() {  # ROOT EXECUTABLE (relative to ROOT) HOW
  local modes
  modes=$(cd "$1" && find . -mindepth 1 \( -type d ! -perm 0755 \) -o \( -type f ! -path "./$2" ! -perm 0644 \) |
    sed 's|^\./||')
  [ -z "$modes" ] || fail "$3 under umask 077, these have other modes than 0755 (folders) and 0644 (files): $modes"
  [ "$(stat -c %a "$1/$2")" = 755 ] || fail "$3, the executable's mode is not 0755"
}
check_modes "$prefix" games/quillhaven "installed"
# The prefix and the folder the install made above it are open to every account; the caller's own is not opened.
for folder in "$prefix" "$stage/own/made"; do
  [ "$(stat -c %a "$folder")" = 755 ] || fail "installed under umask 077, $folder has mode $(stat -c %a "$folder"), not 0755"
done
[ "$(stat -c %a "$stage/own")" = 700 ] || fail "the install changed the mode of $stage/own, a folder it did not make"
# Staged under DESTDIR at the build's own prefix, the folders above the prefix are made too.
default_prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:[A-Z]*=//p' "$build/CMakeCache.txt")
DESTDIR="$stage/destdir" cmake --install "$build" >/dev/null
check_modes "$stage/destdir" "${default_prefix#/}/games/quillhaven" "staged under DESTDIR"
rm -rf "$stage/destdir"
# A relative prefix is taken from the folder the install runs in: the desktop entry and the man page
# name full paths, and the folders are opened as above.
mkdir -m 0700 "$stage/here"
(cd "$stage/here" && cmake --install "$build" --prefix relative/prefix >/dev/null)
relative="$stage/here/relative/prefix"
check_modes "$relative" games/quillhaven "installed at a relative prefix"
for folder in "$relative" "$stage/here/relative"; do
  [ "$(stat -c %a "$folder")" = 755 ] ||
    fail "installed at a relative prefix under umask 077, $folder has mode $(stat -c %a "$folder"), not 0755"
done
grep -qx "Exec=$relative/games/quillhaven" "$relative/share/applications/$id.desktop" ||
  fail "installed at a relative prefix, the desktop entry does not start $relative/games/quillhaven"
grep -q "^\.I $relative/share/games/quillhaven/$" <<<"$(gzip -dc "$relative/share/man/man6/quillhaven.6.gz")" ||
  fail "installed at a relative prefix, the man page does not name $relative/share/games/quillhaven/"
rm -rf "$stage/here"
for size in "${sizes[@]}"; do
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  read -r w h < <(od -An -tu1 -j16 -N8 "$prefix/share/icons/hicolor/${size}x${size}/apps/quillhaven.png" |
    awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }')
  [ "$w $h" = "$size $size" ] || fail "the ${size}x${size} icon is $w x $h"
done
desktop="$prefix/share/applications/$id.desktop"
grep -qx "Exec=$prefix/games/quillhaven" "$desktop" || fail "$desktop does not start $prefix/games/quillhaven"
grep -qx "Icon=quillhaven" "$desktop" || fail "$desktop does not name the quillhaven icon"
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "the metainfo launches no $id.desktop"
grep -q "<project_license>GPL-3.0-or-later</project_license>" "$metainfo" || fail "the metainfo names another licence"
grep -q "<metadata_license>CC0-1.0</metadata_license>" "$metainfo" || fail "the metainfo's own licence is not CC0-1.0"
grep -q "^\.I $prefix/share/games/quillhaven/$" <<<"$(gzip -dc "$prefix/share/man/man6/quillhaven.6.gz")" ||
  fail "the man page does not name the installed data folder"
copyright="$prefix/share/doc/quillhaven/copyright"
for licence in "License: GPL-3+" "License: CC0-1.0" "License: OFL-1.1" "License: Bitstream-Vera"; do
  grep -qx "$licence" "$copyright" || fail "the copyright file has no \"$licence\" paragraph"
done
changelog=$(gzip -dc "$prefix/share/doc/quillhaven/changelog.gz")
head -n 1 <<<"$changelog" | grep -qx "quillhaven ($version) unstable; urgency=medium" ||
  fail "the changelog does not open on this version"
# The man page and the metainfo give the release's date, the changelog's.
grep -q "^\.TH QUILLHAVEN 6 \"$release_date\" " <<<"$(gzip -dc "$prefix/share/man/man6/quillhaven.6.gz")" ||
  fail "the man page does not give the release's date $release_date"
grep -q "<release version=\"$version\" date=\"$release_date\"/>" "$metainfo" ||
  fail "the metainfo does not give release $version of $release_date"

# 2. The validators.
desktop-file-validate "$desktop"
appstreamcli validate --no-net --explain "$metainfo" >"$stage/appstream.log" 2>&1 || {
  cat "$stage/appstream.log"
  fail "appstreamcli refuses $metainfo"
}

# 3. The installed executable, started from elsewhere: it opens its data folder and the player's,
# and is still running when the timeout ends it (status 124); a game that cannot run ends at once
# (255 without its data).
status=0
(cd / && XDG_DATA_HOME="$stage/player" timeout 10 "$prefix/games/quillhaven") >"$stage/game.log" 2>&1 || status=$?
[ "$status" -eq 124 ] || { cat "$stage/game.log"; fail "the installed game ended by itself with status $status"; }
[ -d "$stage/player/Orvellan/Quillhaven/players" ] || fail "the installed game made no player data folder"
# Alone, without its data, it says where it looked.
mkdir -p "$stage/alone/games"
cp "$prefix/games/quillhaven" "$stage/alone/games/"
status=0
XDG_DATA_HOME="$stage/player" "$stage/alone/games/quillhaven" >"$stage/alone.log" 2>&1 || status=$?
if [ "$status" -ne 255 ] ||
  ! grep -q "data.bnk is in neither $stage/alone/games/ nor $stage/alone/share/games/quillhaven/" "$stage/alone.log"; then
  cat "$stage/alone.log"
  fail "the game without its data ended with status $status"
fi

# Its arguments: --help and --version print and end with 0, anything else prints the usage and ends
# with 2; with no display to open (none set, none asked for) it says so and ends with 255; a second
# copy on a data folder in use says the game is running and ends with 255.
for arg in --help --version; do
  out=$("$prefix/games/quillhaven" "$arg") || fail "quillhaven $arg ended with status $?"
  [ -n "$out" ] || fail "quillhaven $arg printed nothing"
done
# The help and the man page say alike how the game opens.
for text in "$("$prefix/games/quillhaven" --help)" "$(gzip -dc "$prefix/share/man/man6/quillhaven.6.gz")"; do
  grep -q "full screen on its first start" <<<"$text" || fail "the help or the man page does not say the game opens full screen"
done
# The version is written once (CMakeLists.txt): the executable, the changelog's first entry (above)
# and the man page give that one.
grep -qx "Quillhaven: Glimmerlore $version" <<<"$("$prefix/games/quillhaven" --version)" ||
  fail "quillhaven --version does not print version $version"
grep -q "Glimmerlore $version\"" <<<"$(gzip -dc "$prefix/share/man/man6/quillhaven.6.gz")" ||
  fail "the man page does not give version $version"
status=0
"$prefix/games/quillhaven" --fullscreen >/dev/null 2>"$stage/arg.log" || status=$?
[ "$status" -eq 2 ] && grep -q "^usage: quillhaven" "$stage/arg.log" ||
  fail "quillhaven --fullscreen ended with status $status"
status=0
(unset SDL_VIDEODRIVER DISPLAY WAYLAND_DISPLAY; XDG_DATA_HOME="$stage/nodisplay" timeout 10 "$prefix/games/quillhaven") \
  >"$stage/nodisplay.log" 2>&1 || status=$?
[ "$status" -eq 255 ] && grep -q "no display is set" "$stage/nodisplay.log" ||
  { cat "$stage/nodisplay.log"; fail "without a display the game ended with status $status"; }
# The first copy runs until it is ended: a loaded machine may take long to start either.
XDG_DATA_HOME="$stage/twice" timeout 600 "$prefix/games/quillhaven" >/dev/null 2>&1 &
first=$!
for _ in $(seq 1200); do [ -e "$stage/twice/Orvellan/Quillhaven/running.lock" ] && break; sleep 0.1; done
[ -e "$stage/twice/Orvellan/Quillhaven/running.lock" ] || fail "the first copy of the game made no running.lock in 120 s"
sleep 1
status=0
XDG_DATA_HOME="$stage/twice" timeout 10 "$prefix/games/quillhaven" >"$stage/twice.log" 2>&1 || status=$?
kill "$first" 2>/dev/null || true
wait "$first" 2>/dev/null || true
[ "$status" -eq 255 ] && grep -q "is already running" "$stage/twice.log" ||
  { cat "$stage/twice.log"; fail "a second copy on one data folder ended with status $status"; }

# 4. The title screen, from a moved prefix: the splash screens clicked through and the intro skipped,
# the title screen opens on "Create a New Player" (about frame 800), where a name is typed and
# confirmed; then Esc asks to leave and "Yes" ends the game. Anywhere else the clicks and keys miss
# and the game runs on to the frame limit.
moved="$stage/moved/opt/quillhaven"
mkdir -p "${moved%/*}"
cp -a "$prefix" "$moved"
cp "$build/qh-harness" "$moved/games/"
cat >"$stage/title.txt" <<'END'
200 click 400 300
270 click 400 300
400 click 770 550
850 text Ann
890 click 340 380
990 key Escape
1090 click 240 300
END
status=0
(cd / && timeout 300 "$moved/games/qh-harness" --userdata "$stage/title" --script "$stage/title.txt" --frames 3000) \
  >"$stage/title.log" 2>&1 || status=$?
frames=$(sed -n 's/^qh-harness: \([0-9]*\) frames.*/\1/p' "$stage/title.log")
if [ "$status" -ne 0 ] || [ -z "$frames" ] || [ "$frames" -ge 3000 ]; then
  cat "$stage/title.log"
  fail "the moved game did not reach the title screen and leave it (status $status)"
fi
[ -s "$stage/title/Orvellan/Quillhaven/players/index" ] || fail "the title screen made no player"

# 5. The hardening, read from the executable: a position-independent executable, relocations
# read-only after start (GNU_RELRO) and bound at once (BIND_NOW), the stack protector's and the
# fortified calls' checks, and no symbol table left.
exe="$prefix/games/quillhaven"
header=$(readelf -h "$exe") segments=$(readelf -lW "$exe") dynamic=$(readelf -dW "$exe")
symbols=$(readelf --dyn-syms -W "$exe") sections=$(readelf -SW "$exe")
grep -q "Type: *DYN" <<<"$header" || fail "the executable is not position-independent"
grep -q "GNU_RELRO" <<<"$segments" || fail "the executable has no RELRO segment"
grep -Eq "\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW" <<<"$dynamic" || fail "the executable is not bound at once (BIND_NOW)"
grep -q " __stack_chk_fail" <<<"$symbols" || fail "the executable has no stack protector"
grep -Eq " __[a-z_]+_chk(@| |$)" <<<"$symbols" || fail "the executable calls no fortified function"
! grep -Eq " \.(symtab|comment) " <<<"$sections" || fail "the installed executable keeps its symbols or the compiler's notes"

# 6. The Debian packages.
packages() {  # BUILD_DIR OUT_DIR: the build's two packages into OUT_DIR
  (cd "$1" && cpack -G DEB -B "$2") >"$2.log" 2>&1 || { cat "$2.log"; fail "cpack failed in $1"; }
  rm -rf "$2/_CPack_Packages"
}
packages "$build" "$stage/deb"
game="$stage/deb/quillhaven_${version}_amd64.deb"
data="$stage/deb/quillhaven-data_${version}_all.deb"
[ -f "$game" ] && [ -f "$data" ] || { ls "$stage/deb"; fail "cpack made other packages than quillhaven and quillhaven-data"; }
dpkg-deb --info "$game" >"$stage/game.info"
for field in "Package: quillhaven" "Architecture: amd64" "Section: games" "Maintainer: .*<.*@.*>" \
  "Depends: .*quillhaven-data (= $version)" "Depends: .*libsdl2" "Description: ."; do
  grep -q "^ $field" "$stage/game.info" || { cat "$stage/game.info"; fail "quillhaven's control has no \"$field\""; }
done
dpkg-deb --info "$data" >"$stage/data.info"
for field in "Package: quillhaven-data" "Architecture: all" "Section: games" "Description: ."; do
  grep -q "^ $field" "$stage/data.info" || { cat "$stage/data.info"; fail "quillhaven-data's control has no \"$field\""; }
done
! grep -q "^ Depends:" "$stage/data.info" || fail "quillhaven-data depends on something"
# Each file in exactly one package, the data in quillhaven-data; together the layout above.
for deb in "$game" "$data"; do
  dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./usr/||' | sort >"$deb.contents"
  # Owned by root, folders and the executable 0755, the rest 0644.
  dpkg-deb --contents "$deb" | awk '$2 != "root/root" ||
    ($1 ~ /^d/ && $1 != "drwxr-xr-x") ||
    ($1 ~ /^-/ && $6 == "./usr/games/quillhaven" && $1 != "-rwxr-xr-x") ||
    ($1 ~ /^-/ && $6 != "./usr/games/quillhaven" && $1 != "-rw-r--r--")' >"$deb.modes"
  [ ! -s "$deb.modes" ] || { cat "$deb.modes"; fail "$(basename "$deb") has entries of other owners or modes"; }
done
grep -Ev "^(share/games/|share/doc/quillhaven-data/)" "$data.contents" && fail "quillhaven-data holds more than the data"
grep -E "^share/games/" "$game.contents" && fail "quillhaven holds data files"
diff <(printf '%s\n' "${expected[@]}" | sort) <(sort "$game.contents" "$data.contents") ||
  fail "the packages' files differ from the layout (< expected, > packaged)"
mkdir -m 0755 "$stage/unpacked"
dpkg-deb -x "$game" "$stage/unpacked"
dpkg-deb -x "$data" "$stage/unpacked"
grep -qx "Exec=/usr/games/quillhaven" "$stage/unpacked/usr/share/applications/$id.desktop" ||
  fail "the packaged desktop entry does not start /usr/games/quillhaven"
# No web or mail address the project does not own: the copyright file's format line is the one URL,
# and the maintainer's the one mail address (the changelog's, compressed, is the control's).
maintainer=$(sed -n 's/^ Maintainer: //p' "$stage/game.info")
grep -q "^ Maintainer: $maintainer$" "$stage/data.info" || fail "the two packages name different maintainers"
grep -qF -- " -- $maintainer  " <<<"$(gzip -dc "$stage/unpacked/usr/share/doc/quillhaven/changelog.gz")" ||
  fail "the changelog names another maintainer than the control ($maintainer)"
# The copyright file also quotes the EB Garamond files' notices, which name their author's address.
if grep -rIEn "https?://|www\.|[A-Za-z0-9._-]+@[A-Za-z0-9-]+\.[A-Za-z]|\.example\b" "$stage/unpacked" |
  grep -v "/copyright:1:Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$" |
  grep -v "/copyright:[0-9]*:.*(<http://www.georgduffner.at/ebgaramond|g.duffner@gmail.com>)"; then
  fail "the packages name the addresses above"
fi
grep -aq "\.example" "$stage/unpacked/usr/games/quillhaven" && fail "the executable names an .example address"
grep -q "^ Multi-Arch: foreign$" "$stage/data.info" || fail "quillhaven-data is not Multi-Arch: foreign"
# lintian: no error and no warning (the package's overrides give their reasons), the maintainer set
# as the README says.
lintian --fail-on error,warning --display-level ">=pedantic" "$game" "$data" \
  >"$stage/lintian.log" 2>&1 || { cat "$stage/lintian.log"; fail "lintian finds faults in the packages"; }

# 7. A second build of the same commit, made afresh under umask 022 (the first ran under 077) from the
# same content pack (started above), makes the same bytes: the packages' times are the last commit's,
# their files in a fixed order, and no mode of a file or an archive member comes from the umask.
status=0
wait "$rebuild" || status=$?
rebuild=""
[ "$status" -eq 0 ] || { cat "$stage/rebuild.log"; fail "the second build failed"; }
(
  umask 022
  packages "$stage/rebuild" "$stage/deb2"
)
for deb in "$game" "$data"; do
  cmp "$deb" "$stage/deb2/$(basename "$deb")" || fail "two builds made different bytes for $(basename "$deb")"
done

# 8. Another account starts the unpacked packages' game: it may read everything it needs.
other=qh-check-player
sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
id -u "$other" >/dev/null 2>&1 || $sudo useradd --system --no-create-home --shell /usr/sbin/nologin "$other"
[ "$(id -u "$other")" != "$(id -u)" ] || fail "the other account is the builder's"
mkdir -m 0755 "$stage/other"
$sudo chown "$other" "$stage/other"
as_other() { $sudo runuser -u "$other" -- env HOME="$stage/other" XDG_DATA_HOME="$stage/other" \
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null "$@"; }
status=0
(cd / && as_other timeout 10 "$stage/unpacked/usr/games/quillhaven") >"$stage/other.log" 2>&1 || status=$?
[ "$status" -eq 124 ] || { cat "$stage/other.log"; fail "for another account the game ended by itself with status $status"; }
[ -d "$stage/other/Orvellan/Quillhaven/players" ] || fail "for another account the game made no player data folder"
# Its data folder closed to others, as an install under umask 077 used to leave it: the message says so.
chmod 0700 "$stage/unpacked/usr/share/games/quillhaven"
status=0
(cd / && as_other "$stage/unpacked/usr/games/quillhaven") >"$stage/closed.log" 2>&1 || status=$?
chmod 0755 "$stage/unpacked/usr/share/games/quillhaven"
if [ "$status" -ne 255 ] ||
  ! grep -q "$stage/unpacked/usr/share/games/quillhaven/data.bnk is there but cannot be read (Permission denied)" "$stage/closed.log"; then
  cat "$stage/closed.log"
  fail "for another account, a closed data folder ended the game with status $status and another message"
fi
echo "install-check: the install, its validators, the installed game, its hardening and $(basename "$game") and" \
  "$(basename "$data") (lintian-clean, reproducible, playable by another account) are in order"
