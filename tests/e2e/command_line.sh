#!/bin/bash
# The command line as a user types it: help and version, a refused option or map (exit code 2, no
# window, no log), the settings file written on request only, and --window --map NAME, whose first
# game is played on that map.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/play.sh" "$1" "$2"
prepare_folder
cp "$(dirname "$GAME")/map/"*.map "$WORK/map/"
export XDG_CONFIG_HOME="$WORK/config"

out=$("$WORK/kabloom" --help) || fail "--help failed"
grep -q '^Usage: kabloom' <<<"$out" || fail "--help shows no usage"
grep -q -- '--map NAME' <<<"$out" || fail "--help does not show --map"
grep -q 'settings.toml' <<<"$out" || fail "--help does not name the settings file"
out=$("$WORK/kabloom" --version) || fail "--version failed"
grep -qx 'kabloom [0-9.]*' <<<"$out" || fail "--version printed '$out'"

start_xvfb 800x600x24
unset SDL_VIDEODRIVER
for refused in "--bogus" "--map" "--map nowhere" "--window extra"; do
  code=0
  # shellcheck disable=SC2086  # the words of a case are its arguments
  (cd "$WORK" && exec ./kabloom $refused) >"$WORK/out" 2>"$WORK/err" || code=$?
  [ "$code" -eq 2 ] || fail "'$refused' exited with $code, not 2"
  [ -s "$WORK/err" ] || fail "'$refused' told nothing on standard error"
  [ ! -s "$WORK/out" ] || fail "'$refused' wrote to standard output"
done
grep -qx "kabloom: no map 'nowhere' in $WORK/map" <(cd "$WORK" && ./kabloom --map nowhere 2>&1) || fail "missing map message"
[ ! -e "$LOG" ] || fail "a refused command line started the game"
[ -z "$(xdotool search --name . 2>/dev/null)" ] || fail "a refused command line opened a window"

# shot_field NAME N: the maze of the first game, shown with --map NAME, on the same X server as the
# runs before it (a server of its own for each would only add to the servers started side by side).
shot_field() {
  (cd "$WORK" && exec ./kabloom --window --map "$1") &
  GAME_PID=$!
  focus_window Kabloom
  local tries
  for tries in $(seq 1 100); do
    shot "$1-$2"
    [ "$("$PROBE" pixel "$SHOTS/$1-$2.xwd" 5 5)" = "005DAD" ] && break
    sleep 0.1
  done
  quit_game
}
shot_field lanes 1
shot_field lanes 2
shot_field classic 1
[ "$(diff_in lanes-1 lanes-2 40 40 640 560)" -eq 0 ] || fail "--map lanes showed two different mazes"
[ "$(diff_in lanes-1 classic-1 40 40 640 560)" -gt 1000 ] || fail "--map classic showed the maze of lanes"
[ ! -e "$XDG_CONFIG_HOME" ] || fail "playing wrote a settings file"

out=$("$WORK/kabloom" --write-settings) || fail "--write-settings failed"
[ "$out" = "Wrote $XDG_CONFIG_HOME/kabloom/settings.toml" ] || fail "--write-settings said '$out'"
grep -qx 'bomb = "Right Ctrl"' "$XDG_CONFIG_HOME/kabloom/settings.toml" || fail "the written file lacks red's bomb key"
code=0
"$WORK/kabloom" --write-settings 2>/dev/null || code=$?
[ "$code" -ne 0 ] || fail "--write-settings overwrote the file"
echo PASS
