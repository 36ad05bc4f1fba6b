#!/usr/bin/env bash
# Proves that the game installs as a Linux game (packaging/CMakeLists.txt):
#   - `cmake --install` into a staging prefix lays out exactly the executable, the data folder, the
#     desktop entry, the hicolor icons (each PNG at its folder's size), the AppStream metainfo and
#     the man page, and nothing else;
#   - desktop-file-validate and appstreamcli (offline) accept the desktop entry and the metainfo;
#   - the installed executable starts headless from another working directory, finds its data and
#     makes the player's data folder, and runs until a timeout ends it; without its data it ends at
#     once, naming the folders it looked in;
#   - the installed prefix, moved elsewhere, still finds its data and reaches the title screen: the
#     harness, put beside the moved executable (it finds the data as the game does), names a new
#     player on the title screen and leaves through its question, so the run ends by itself before
#     its frame limit and the new player's index is on disk only when the title screen worked;
#   - cpack makes the .deb, and dpkg-deb shows its control fields and the same files under /usr.
#   bash scripts/install-check.sh [BUILD_DIR]     # an optimised build folder; default build-rel
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${1:-build-rel}
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
build=$(cd "$build" && pwd)
cmake --build "$build" --target quillhaven qh-harness >/dev/null

stage=$(mktemp -d /tmp/qh-stage-XXXXXX)
trap 'rm -rf "$stage"' EXIT
fail() { echo "install-check: $*" >&2; exit 1; }
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null

# 1. The layout.
prefix="$stage/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
id=$(sed -n 's|.*<id>\(.*\)</id>.*|\1|p' "$prefix"/share/metainfo/*.metainfo.xml)
[ -n "$id" ] || fail "no metainfo with an id under $prefix/share/metainfo"
expected=(
  games/quillhaven
  share/games/quillhaven/data.bnk share/games/quillhaven/quillhaven.png share/games/quillhaven/quillhaven.bin
  "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" share/man/man6/quillhaven.6.gz
)
sizes=(16 32 48 64 128 256)
for size in "${sizes[@]}"; do expected+=("share/icons/hicolor/${size}x${size}/apps/quillhaven.png"); done
for fx in "$build"/fx/*.fx; do expected+=("share/games/quillhaven/fx/${fx##*/}"); done
[ -e "$build/fx/mousepointer.fx" ] || fail "the build has no effect archives"
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort) ||
  fail "the installed files differ from the layout (< expected, > installed)"
[ -x "$prefix/games/quillhaven" ] || fail "the executable is not executable"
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
for picture in docs/pictures/*.png; do
  grep -q "/${picture##*/}</image>" "$metainfo" || fail "the metainfo has no screenshot $picture"
done
gzip -dc "$prefix/share/man/man6/quillhaven.6.gz" | grep -q "^\.I $prefix/share/games/quillhaven/$" ||
  fail "the man page does not name the installed data folder"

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
status=0
"$prefix/games/quillhaven" --fullscreen >/dev/null 2>"$stage/arg.log" || status=$?
[ "$status" -eq 2 ] && grep -q "^usage: quillhaven" "$stage/arg.log" ||
  fail "quillhaven --fullscreen ended with status $status"
status=0
(unset SDL_VIDEODRIVER DISPLAY WAYLAND_DISPLAY; XDG_DATA_HOME="$stage/nodisplay" timeout 10 "$prefix/games/quillhaven") \
  >"$stage/nodisplay.log" 2>&1 || status=$?
[ "$status" -eq 255 ] && grep -q "no display is set" "$stage/nodisplay.log" ||
  { cat "$stage/nodisplay.log"; fail "without a display the game ended with status $status"; }
XDG_DATA_HOME="$stage/twice" timeout 20 "$prefix/games/quillhaven" >/dev/null 2>&1 &
first=$!
for _ in $(seq 100); do [ -e "$stage/twice/Orvellan/Quillhaven/running.lock" ] && break; sleep 0.1; done
sleep 1
status=0
XDG_DATA_HOME="$stage/twice" timeout 10 "$prefix/games/quillhaven" >"$stage/twice.log" 2>&1 || status=$?
kill "$first" 2>/dev/null || true
wait "$first" 2>/dev/null || true
[ "$status" -eq 255 ] && grep -q "is already running" "$stage/twice.log" ||
  { cat "$stage/twice.log"; fail "a second copy on one data folder ended with status $status"; }

# 4. The title screen, from a moved prefix: the splash screens clicked through and the intro skipped,
# the title screen opens on "Create a New Player" (about frame 800), where a name is typed and
# confirmed; then Esc asks to leave and "Yes" ends the game. Anywhere else the clicks and keys miss,
# or Esc ends the game before a player is made.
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

# 5. The Debian package.
(cd "$build" && cpack -G DEB -B "$stage/deb") >"$stage/cpack.log" 2>&1 || { cat "$stage/cpack.log"; fail "cpack failed"; }
deb=$(ls "$stage"/deb/quillhaven_*.deb)
dpkg-deb --info "$deb" >"$stage/info"
for field in "Package: quillhaven" "Section: games" "Maintainer: .*<.*@.*>" "Depends: .*libsdl2" "Description: ."; do
  grep -q "^ $field" "$stage/info" || { cat "$stage/info"; fail "the package's control has no \"$field\""; }
done
dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./usr/||' | sort >"$stage/contents"
diff <(printf '%s\n' "${expected[@]}" | sort) "$stage/contents" ||
  fail "the package's files differ from the layout (< expected, > packaged)"
dpkg-deb -x "$deb" "$stage/unpacked"
grep -qx "Exec=/usr/games/quillhaven" "$stage/unpacked/usr/share/applications/$id.desktop" ||
  fail "the packaged desktop entry does not start /usr/games/quillhaven"
echo "install-check: the install, its validators, the installed game and $(basename "$deb") are in order"
