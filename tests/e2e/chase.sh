#!/bin/bash
# F4 switches to one player against the computer, which chases the red character and writes its path
# to result.dat. The shipped maps fence the corners in with crates, so the chase runs on an open field.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/play.sh" "$1" "$2"
start_game "$OPEN_FIELD"

start_against_computer
expect_line "Game Start"

# The computer rewrites result.dat as it goes, so it is read from a copy taken whole.
whole_copy() {
  cp "$WORK/result.dat" "$WORK/path.dat" 2>/dev/null && [ "$(stat -c %s "$WORK/path.dat")" -eq 208 ]
}

# path_length: the squares of the computer's latest path, both ends included.
path_length() {
  wait_until 20 whole_copy || fail "result.dat is not 13 lines of 16 bytes"
  tr -cd '+' <"$WORK/path.dat" | wc -c
}

wait_until 20 test -f "$WORK/result.dat" || fail "no result.dat"
first=$(path_length)
[ "$(tr -cd '\r' <"$WORK/path.dat" | wc -c)" -eq 13 ] || fail "result.dat lines do not end in CR"
[ "$(head -c 193 "$WORK/path.dat" | tail -c 1)" = "+" ] || fail "the path does not reach red's square (12, 0)"
closer() {
  [ "$(path_length)" -lt "$first" ]
}
wait_until 20 closer || fail "the computer did not come closer (first $first squares)"
shot chasing
# The computer started in the top left square (screen 40..79, 0..79) and has left it.
[ "$(diff_in ready chasing 40 0 80 80)" -gt 200 ] || fail "the computer did not move"

quit_game
echo PASS
