#!/bin/bash
# Red lays a bomb and stays on it: the blast catches it and the red result text (blue wins) stands
# over the maze until F1 starts a new game.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/play.sh" "$1" "$2"
start_game

# The result text is drawn at (40, 10) in pure red.
result_pixels() {
  count_in "$1" 40 5 640 40 FF0000
}

press F2
expect_line "Game Start"
shot playing
[ "$(result_pixels playing)" -eq 0 ] || fail "a result is shown before the game is decided"

press Control_R
sleep 3.5  # the fuse and the blast
shot over
[ "$(result_pixels over)" -gt 30 ] || fail "no result text after the blast"
peak=$(sound_peak)
awk -v peak="$peak" 'BEGIN { exit !(peak > 0.3 && peak < 0.9) }' || fail "the game was not heard right: peak $peak"
press Up 0.5
shot still_over
[ "$(diff_in over still_over 0 0 640 560)" -eq 0 ] || fail "the game went on after the result"

sleep 0.6
press F1
shot new_game
[ "$(result_pixels new_game)" -eq 0 ] || fail "F1 did not clear the result"

quit_game
echo PASS
