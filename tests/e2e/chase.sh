#!/bin/bash
# F4 switches to one player against the computer, which chases the red character and writes its path
# to result.dat. The shipped maps fence the corners in with crates, so the chase runs on an open field.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/play.sh" "$1" "$2"
start_game "$OPEN_FIELD"

press F4
sleep 0.6
press F2
expect_line "Game Start"
shot started

# path_length: the squares of the computer's latest path, both ends included.
path_length() {
  tr -cd '+' <"$WORK/result.dat" | wc -c
}

sleep 1.5
[ -f "$WORK/result.dat" ] || fail "no result.dat"
[ "$(stat -c %s "$WORK/result.dat")" -eq 208 ] || fail "result.dat is not 13 lines of 16 bytes"
[ "$(tr -cd '\r' <"$WORK/result.dat" | wc -c)" -eq 13 ] || fail "result.dat lines do not end in CR"
[ "$(head -c 193 "$WORK/result.dat" | tail -c 1)" = "+" ] || fail "the path does not reach red's square (12, 0)"
first=$(path_length)
sleep 2
second=$(path_length)
[ "$second" -lt "$first" ] || fail "the computer did not come closer ($first, then $second squares)"
shot chasing
# The computer started in the top left square (screen 40..79, 0..79) and has left it.
[ "$(diff_in started chasing 40 0 80 80)" -gt 200 ] || fail "the computer did not move"

quit_game
echo PASS
