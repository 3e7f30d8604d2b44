#!/bin/bash
# --opponent bomber: F4 and F2 start a game against the bomber, which plays green, and the human stands
# still: the bomber breaks its way through and catches red, so the result text is blue's; it writes
# no result.dat, and the recorded game replays. The same keys with no option still give the chaser,
# whose result.dat appears, and red caught by its own bomb gives the same blue result text.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/play.sh" "$1" "$2"
prepare_folder
start_xvfb 800x600x24
unset SDL_VIDEODRIVER

# run_game OPTION...: the game from its folder with the options, up to its first frame.
run_game() {
  (cd "$WORK" && exec ./kabloom "$@") &
  GAME_PID=$!
  wait_for_first_frame
}

run_game --opponent bomber --level normal --record "$WORK/bomber.replay"
# One F4 only (a second would give the two-player game): green leaves its corner once F2 starts it.
press F4 0.3
settled_shot ready
press_until F2 changed_since ready 40 0 80 80 || fail "F4 and F2 did not start a game against the bomber"
expect_line "Game Start"
started=$SECONDS
wait_until 150 result_shown || fail "the bomber did not catch red standing still"
settled_shot bomber_won
blue=$(result_pixels bomber_won)
echo "the bomber won after about $((SECONDS - started)) s"
cp "$SHOTS/bomber_won.xwd" "${KABLOOM_E2E_KEEP:-$WORK}/" 2>/dev/null || true
[ ! -e "$WORK/result.dat" ] || fail "result.dat was written against the bomber"
quit_game
out=$("$WORK/kabloom" --replay "$WORK/bomber.replay" --verify) || fail "the game against the bomber does not replay: $out"

# The chaser is fenced in on the shipped map: it is given the open field.
rm -f "$LOG" "$WORK/map/"*
printf '%s' "$OPEN_FIELD" >"$WORK/map/test.map"
run_game
start_against_computer
wait_until 20 test -f "$WORK/result.dat" || fail "the chaser wrote no result.dat"
press_until space result_shown || fail "red's bomb caught no one"
settled_shot red_caught
[ "$(result_pixels red_caught)" -eq "$blue" ] || fail "the bomber's win is not blue's result text"
quit_game
echo PASS
