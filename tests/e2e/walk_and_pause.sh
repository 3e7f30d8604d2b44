#!/bin/bash
# F2 starts the game and the red character walks; F3 pauses (nothing moves) and resumes.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/play.sh" "$1" "$2"
start_game

press F2
expect_line "Game Start"
shot before
press Up 1.0
shot walked
# Red starts at the bottom of column 0 (screen x 40 to 79) and walks up it; nothing else moves.
[ "$(diff_in before walked 40 0 80 560)" -gt 200 ] || fail "the red character did not walk"
[ "$(diff_in before walked 80 0 640 560)" -eq 0 ] || fail "more than the red character changed"

sleep 0.6
press F3
expect_line "Game Pause"
shot paused
press Down 1.0
shot held
[ "$(diff_in paused held 0 0 640 560)" -eq 0 ] || fail "something moved while paused"

sleep 0.6
press F3
expect_line "Game Play"
press Down 1.0
shot resumed
[ "$(diff_in held resumed 40 0 80 560)" -gt 200 ] || fail "the red character did not walk after the pause"

quit_game
echo PASS
