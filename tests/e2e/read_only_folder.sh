#!/bin/bash
# A game folder the player may not write to, as an installed game's under /usr: the game starts, plays
# and ends as always, and writes its log and the computer's path file into the player's state folder,
# which it makes when it is missing.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/play.sh" "$1" "$2"
prepare_folder
# The open field, where the computer can leave its corner.
rm "$WORK/map/"*
printf '%s' "$OPEN_FIELD" >"$WORK/map/open.map"
SHOTS=$(mktemp -d "${TMPDIR:-/tmp}/kabloom-shots-XXXXXX")
chmod -R a-w "$WORK"
chmod a+rx "$WORK"
chmod a+rx "$SHOTS"
mkdir "$SHOTS/state"
[ "$(id -u)" -ne 0 ] || chown nobody "$SHOTS/state"
export XDG_STATE_HOME="$SHOTS/state"
STATE="$XDG_STATE_HOME/kabloom"

# As root nothing is read-only, so the game is then run as nobody.
run_as_player() {
  if [ "$(id -u)" -eq 0 ]; then
    exec setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"
  fi
  exec "$@"
}

help=$(cd "$WORK" && run_as_player ./kabloom --help)
grep -qxF "  writes $STATE/gamelog.txt, $STATE/result.dat" <<<"$help" || fail "--help does not name $STATE: $(tail -n 1 <<<"$help")"
help=$(cd "$WORK" && env -u HOME -u XDG_STATE_HOME bash -c "$(declare -f run_as_player); run_as_player ./kabloom --help")
grep -q "^  writes nothing: " <<<"$help" || fail "--help without a state folder says: $(tail -n 1 <<<"$help")"

start_xvfb 800x600x24
unset SDL_VIDEODRIVER
(cd "$WORK" && run_as_player ./kabloom) &
GAME_PID=$!
wait_for_first_frame

# One player against the computer: the computer's decisions try to write result.dat.
start_against_computer
press_until Up changed_since ready 40 480 80 560 || fail "red did not walk in the read-only folder"

press Escape
wait_for_end
[ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE"
[ ! -e "$WORK/gamelog.txt" ] || fail "a log was written into the read-only folder"
[ ! -e "$WORK/result.dat" ] || fail "result.dat was written into the read-only folder"
grep -q "Game begin" "$STATE/gamelog.txt" || fail "no log in $STATE"
[ -s "$STATE/result.dat" ] || fail "no computer's path in $STATE"
chmod -R u+w "$WORK"
echo PASS
