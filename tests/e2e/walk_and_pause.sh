#!/bin/bash
# F2 starts the game and the red character walks; F3 pauses (nothing moves) and resumes.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/play.sh" "$1" "$2"
start_game

key_for_line F2 "Game Start"
settled_shot before
press_until Up changed_since before 40 0 80 560 || fail "the red character did not walk"
settled_shot walked
# Red starts at the bottom of column 0 (screen x 40 to 79) and walks up it; nothing else moves.
[ "$(diff_in before walked 40 0 80 560)" -gt 200 ] || fail "the red character did not walk"
[ "$(diff_in before walked 80 0 640 560)" -eq 0 ] || fail "more than the red character changed"

key_for_line F3 "Game Pause"
settled_shot paused
press Down 1.0
settled_shot held
[ "$(diff_in paused held 0 0 640 560)" -eq 0 ] || fail "something moved while paused"

key_for_line F3 "Game Play"
press_until Down changed_since held 40 0 80 560 || fail "the red character did not walk after the pause"

quit_game
echo PASS
