#!/bin/bash
# The playing keys of two players on the real keyboard: Right and Left walk the red character, E, S,
# D and F the green one, and Space lays the green one's bomb, which catches it where it stands.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/play.sh" "$1" "$2"

# The open field with three crates (row, column): (12, 2), (2, 0) and (1, 2). They stop every walk
# below after one square, however long the loaded machine makes a key's press, and stand outside the
# blast of green's bomb at (0, 0).
FENCED="0"$'\n'
for row in $(seq 0 12); do
  case $row in
    1 | 12) FENCED+="0-0-2-0-0-0-0-0-0-0-0-0-0-0-0"$'\n' ;;
    2) FENCED+="2-0-0-0-0-0-0-0-0-0-0-0-0-0-0"$'\n' ;;
    *) FENCED+="0-0-0-0-0-0-0-0-0-0-0-0-0-0-0"$'\n' ;;
  esac
done
start_game "$FENCED"

key_for_line F2 "Game Start"
settled_shot start

# step KEY SHOT X0 Y0 X1 Y1: KEY, held until the rectangle changes (a part of the square entered or
# left), makes its character's one step, and nothing of the maze outside the two characters' columns
# changes.
last=start
step() {
  press_until "$1" changed_since "$last" "$3" "$4" "$5" "$6" || fail "$1 did not move its character"
  settled_shot "$2"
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

# Green's bomb lies on its square, 40..79 by 40..79.
press_until space changed_since "$last" 40 40 80 80 50 || fail "Space laid no bomb under the green character"
wait_until 20 result_shown || fail "Space's bomb did not catch the green character"

quit_game
echo PASS
