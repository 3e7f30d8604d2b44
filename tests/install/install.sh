#!/bin/bash
# Installs the build into a fresh prefix and checks the result: the game folder with the program and
# its data, the launcher, the desktop entry naming the launcher, the icons, the AppStream metainfo and
# the manual page as their checkers see them, the bash completion; then the installed game starts
# through its launcher (without a screen) and reaches its first frames; the launcher hands the command
# line on.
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
for size in 16 22 24 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/kabloom.png"
  [ "$(file -b "$icon" 2>/dev/null | cut -d, -f2)" = " $size x $size" ] || fail "no icon of $size by $size: $(file -b "$icon" 2>&1)"
done
checked=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $checked"
[ -z "$checked" ] || fail "desktop-file-validate: $checked"
metainfo="$prefix/share/metainfo/org.kabloom.Kabloom.metainfo.xml"
checked=$(appstreamcli validate --no-net --explain "$metainfo" 2>&1) || fail "appstreamcli validate: $checked"
version=$(sed -n 's/^project(Kabloom VERSION \([0-9.]*\).*/\1/p' "$(dirname "${BASH_SOURCE[0]}")/../../CMakeLists.txt")
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo names no release $version"

# The manual page renders without a warning and shows every option --help shows.
man_page="$prefix/share/man/man6/kabloom.6.gz"
MANWIDTH=80 man --warnings -l "$man_page" >"$prefix/man.txt" 2>"$prefix/man-warnings.txt" || fail "man could not show $man_page"
[ ! -s "$prefix/man-warnings.txt" ] || fail "man warned: $(cat "$prefix/man-warnings.txt")"
zcat "$man_page" | grep -qF "$game/Config.xml" || fail "the manual page does not name the installed game folder $game"
options=$("$prefix/bin/kabloom" --help | grep '^  -' | grep -o -- '--[a-z][a-z-]*' | sort -u)
[ -n "$options" ] || fail "--help shows no options"
for option in $options; do
  grep -q -- "$option" "$prefix/man.txt" || fail "the manual page does not show $option"
done

# The bash completion, offered the words typed so far, with the installed command on the PATH.
completion() {
  PATH="$prefix/bin:$PATH" bash -c '
    source /usr/share/bash-completion/bash_completion
    source "$1"
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$(( $# - 1 ))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    _kabloom kabloom "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
    printf "%s\n" "${COMPREPLY[@]}"' _ "$prefix/share/bash-completion/completions/kabloom" "$@" | sort | tr '\n' ' '
}
[ "$(completion kabloom "")" = "$(echo $options) " ] || fail "kabloom <Tab> offers '$(completion kabloom "")', not the options of --help"
[ "$(completion kabloom --m)" = "--map --match --mute " ] || fail "kabloom --m<Tab> offers '$(completion kabloom --m)'"
maps=$(cd "$game/map" && ls | sed 's/\.map$//' | sort | tr '\n' ' ')
[ "$(completion kabloom --map "")" = "$maps" ] || fail "kabloom --map <Tab> offers '$(completion kabloom --map "")', not '$maps'"
[ "$(completion kabloom --map=ra)" = "racetrack " ] || fail "kabloom --map=ra<Tab> offers '$(completion kabloom --map=ra)'"
[ "$(completion kabloom --record "$prefix/sh")" = "$prefix/share " ] || fail "kabloom --record <Tab> offers no files"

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
