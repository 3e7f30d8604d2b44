#!/bin/bash
# A match of two round wins against the computer, the human standing still: when the round time runs
# out the field closes in, the human's corner before the computer's column, so the computer wins the
# round; the next round starts by itself, the computer wins it too, and the match result stays. With
# no option and no settings file the same keys give a single game: no score, no round time, no end.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/play.sh" "$1" "$2"
export XDG_CONFIG_HOME="$WORK/config"
mkdir -p "$XDG_CONFIG_HOME/kabloom"
printf '[match]\nround_seconds = 4\n' >"$XDG_CONFIG_HOME/kabloom/settings.toml"

# An open field with a wall down the second column: the computer comes down the first column towards
# red in the bottom left corner, and stands in it when the field closes.
COLUMN_WALL="0"$'\n'"0-0-0-0-0-0-0-0-0-0-0-0-0-0-0"$'\n'
for row in $(seq 12); do
  COLUMN_WALL+="0-1-0-0-0-0-0-0-0-0-0-0-0-0-0"$'\n'
done

launch_with() {
  start_xvfb 800x600x24
  unset SDL_VIDEODRIVER
  (cd "$WORK" && exec ./kabloom "$@") &
  GAME_PID=$!
}

start_with() {
  launch_with "$@"
  wait_for_first_frame
}


prepare_folder
rm "$WORK/map/"*
printf '%s' "$COLUMN_WALL" >"$WORK/map/test.map"
start_with --match 2
start_against_computer
expect_line "Game Start"
shot round1
[ "$(time_pixels round1)" -gt 20 ] || fail "no round time beside the status line"
[ "$(red_marks round1)" -eq 0 ] && [ "$(green_marks round1)" -eq 0 ] || fail "a score before any round was won"

wait_until 60 green_has_marks 20 || fail "the computer did not win round 1"
shot won1
one_mark=$(green_marks won1)
[ "$(red_marks won1)" -eq 0 ] || fail "red scored"
[ "$(result_pixels won1)" -gt 30 ] || fail "no result text after round 1"
! has_line "Match Over" || fail "the match ended after one round"

expect_line "Round 2 Start"
wait_until 20 result_gone || fail "the result of round 1 stays in round 2"
wait_until 60 green_has_marks $((one_mark * 2)) || fail "the computer did not win round 2"
expect_line "Match Over"
shot won2
[ "$(red_marks won2)" -eq 0 ] || fail "red scored"
[ "$(diff_in won1 won2 40 5 640 40)" -gt 30 ] || fail "the match result looks like the round's"
sleep 5
shot later
[ "$(diff_in won2 later 40 5 640 40)" -eq 0 ] && [ "$(result_pixels later)" -gt 30 ] || fail "the match result did not stay"
! has_line "Round 3 Start" || fail "a third round started"
quit_game

# The same keys without the option and without the settings file: a single game as always.
rm -r "$XDG_CONFIG_HOME"
kill_xvfb
start_with
start_against_computer
sleep 18
shot single
[ "$(time_pixels single)" -eq 0 ] || fail "a round time in a single game"
[ "$(red_marks single)" -eq 0 ] && [ "$(green_marks single)" -eq 0 ] || fail "a score in a single game"
[ "$(result_pixels single)" -eq 0 ] || fail "a single game with a standing human ended"
quit_game
[ "$(last_run | grep -cE '^(Round [0-9]+ Start|Match Over)$' || true)" -eq 0 ] || fail "match lines in a single game"
[ "$(last_run | grep -cxF 'Game Start')" -eq 1 ] || fail "not one 'Game Start' in the single game"
echo PASS
