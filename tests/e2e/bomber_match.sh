#!/bin/bash
# A match of two round wins against the bomber, the human standing still on an open field: the bomber
# wins round 1, round 2 starts with no key, the bomber wins it too, and the match result stays.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/play.sh" "$1" "$2"
prepare_folder
rm "$WORK/map/"*
printf '%s' "$OPEN_FIELD" >"$WORK/map/test.map"
start_xvfb 800x600x24
unset SDL_VIDEODRIVER
(cd "$WORK" && exec ./kabloom --opponent bomber --match 2) &
GAME_PID=$!
wait_for_first_frame

# One F4 only (a second would give the two-player game): green leaves its corner once F2 starts it.
press F4 0.3
settled_shot ready
press_until F2 changed_since ready 40 0 80 80 || fail "F4 and F2 did not start a match against the bomber"
expect_line "Game Start"
wait_until 90 green_has_marks 20 || fail "the bomber did not win round 1"
shot won1
one_mark=$(green_marks won1)
[ "$(red_marks won1)" -eq 0 ] || fail "red scored standing still"
[ "$(result_pixels won1)" -gt 30 ] || fail "no result text after round 1"
! has_line "Match Over" || fail "the match ended after one round"

expect_line "Round 2 Start"
wait_until 20 result_gone || fail "the result of round 1 stays in round 2"
wait_until 90 green_has_marks $((one_mark * 2)) || fail "the bomber did not win round 2"
expect_line "Match Over"
shot won2
[ "$(red_marks won2)" -eq 0 ] || fail "red scored standing still"
sleep 4
shot later
[ "$(diff_in won2 later 40 5 640 40)" -eq 0 ] && [ "$(result_pixels later)" -gt 30 ] || fail "the match result did not stay"
! has_line "Round 3 Start" || fail "a third round started"
quit_game
[ ! -e "$WORK/result.dat" ] || fail "result.dat was written against the bomber"
echo PASS
