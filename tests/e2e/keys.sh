#!/bin/bash
# The playing keys of two players on the real keyboard: Right and Left walk the red character, E, S,
# D and F the green one, and Space lays the green one's bomb, which catches it where it stands.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/play.sh" "$1" "$2"
start_game "$OPEN_FIELD"

press F2
expect_line "Game Start"
shot start

# step KEY SHOT X0 Y0 X1 Y1: a short press of KEY makes one step, which changes the rectangle (a part
# of the square entered or left) and nothing of the maze outside the two characters' columns.
last=start
step() {
  sleep 0.3
  press "$1" 0.08
  shot "$2"
  [ "$(diff_in "$last" "$2" "$3" "$4" "$5" "$6")" -gt 200 ] || fail "$1 did not move its character"
  [ "$(diff_in "$last" "$2" 120 0 640 560)" -eq 0 ] || fail "$1 moved more than its character"
  last=$2
}

# Red starts on the square (12, 0), screen 40..79 by 520..559; green on (0, 0), 40..79 by 40..79, its
# figure reaching up to the top of the screen.
step Right red_right 80 520 120 560   # red enters (12, 1)
step Left red_left 80 520 120 560     # and leaves it again
step d green_down 40 80 80 120        # green enters (1, 0)
step f green_right 80 80 120 120      # enters (1, 1)
step e green_up 80 0 120 40           # enters (0, 1), its figure reaching above the maze
step s green_left 80 0 120 40         # leaves (0, 1) for (0, 0)

press space 0.08
sleep 3.5  # the fuse and the blast
shot caught
[ "$(count_in caught 40 5 640 40 FF0000)" -gt 30 ] || fail "Space laid no bomb under the green character"

quit_game
echo PASS
