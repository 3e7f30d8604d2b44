#!/bin/bash
# Red lays a bomb and stays on it: the blast catches it and the red result text (blue wins) stands
# over the maze until F1 starts a new game.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/play.sh" "$1" "$2"
start_game

key_for_line F2 "Game Start"
settled_shot playing
[ "$(result_pixels playing)" -eq 0 ] || fail "a result is shown before the game is decided"

# Red's bomb lies on its square, 40..79 by 520..559.
press_until Control_R changed_since playing 40 520 80 560 50 || fail "Right Ctrl laid no bomb"
wait_until 20 result_shown || fail "no result text after the blast"
settled_shot over
[ "$(result_pixels over)" -gt 30 ] || fail "no result text after the blast"
loud() {
  awk -v peak="$(sound_peak)" 'BEGIN { exit !(peak > 0.3) }'
}
wait_until 20 loud || fail "the game was not heard: peak $(sound_peak)"
peak=$(sound_peak)
awk -v peak="$peak" 'BEGIN { exit !(peak < 0.9) }' || fail "the game was heard too loud: peak $peak"
press Up 0.5
settled_shot still_over
[ "$(diff_in over still_over 0 0 640 560)" -eq 0 ] || fail "the game went on after the result"

press_until F1 result_gone || fail "F1 did not clear the result"

quit_game
echo PASS
