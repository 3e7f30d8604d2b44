#!/bin/bash
# Installs the build into a fresh prefix and checks the result: the game folder with the program and
# its data, the launcher, the desktop entry naming the launcher, the icon; then the installed game
# starts through its launcher (without a screen) and reaches its first frames; the launcher hands the
# command line on.
set -euo pipefail
build=$1
prefix=$(mktemp -d "${TMPDIR:-/tmp}/kabloom-install-XXXXXX")
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" > /dev/null

game="$prefix/lib/kabloom"
[ -x "$game/kabloom" ] || fail "no program in $game"
[ -f "$game/Config.xml" ] || fail "no Config.xml beside the program"
ls "$game"/map/*.map > /dev/null 2>&1 || fail "no maps"
[ -f "$game/Image/panel.bmp" ] || fail "no pictures"
[ -f "$game/Sound/blast.wav" ] || fail "no sounds"
for language in zh en; do
  [ -f "$game/locale/$language/LC_MESSAGES/kabloom.mo" ] || fail "no $language catalogue"
done
[ -f "$game/Image/en/panel.bmp" ] || fail "no English panel"
[ -x "$prefix/bin/kabloom" ] || fail "no launcher"
entry="$prefix/share/applications/kabloom.desktop"
[ -f "$entry" ] || fail "no desktop entry"
grep -qx "Exec=$prefix/bin/kabloom" "$entry" || fail "the desktop entry does not start the launcher: $(grep Exec "$entry")"
grep -qx "Icon=kabloom" "$entry" || fail "the desktop entry names no icon"
[ -f "$prefix/share/icons/hicolor/128x128/apps/kabloom.png" ] || fail "no icon"

# The launcher hands its arguments on: the version is printed, a missing map refused with code 2.
version=$("$prefix/bin/kabloom" --version) || fail "the launcher refused --version"
[[ "$version" == "kabloom "* ]] || fail "--version through the launcher printed '$version'"
code=0
"$prefix/bin/kabloom" --map nowhere 2>/dev/null || code=$?
[ "$code" -eq 2 ] || fail "--map nowhere through the launcher ended with $code, not 2"
[ ! -e "$game/gamelog.txt" ] || fail "a refused command line started the game"

# The game keeps running until Escape; three seconds show whether it started.
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 timeout 3 "$prefix/bin/kabloom" || [ $? -eq 124 ] || fail "the game ended early"
log="$game/gamelog.txt"
[ -f "$log" ] || fail "no log beside the installed program"
grep -q "Game begin" "$log" || fail "no 'Game begin' in the log"
if grep -q "error\|Sound off" "$log"; then
  cat "$log" >&2
  fail "the installed game logged an error"
fi
echo "PASS"
