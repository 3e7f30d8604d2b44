#!/bin/bash
# Two game pads play a game: Start starts, pauses and resumes it, the D-pad and the stick walk red
# and green, a pad pulled out leaves the game going, the south button lays red's bomb and Back starts
# a new game. $3: the pad driver preloaded into the game.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/play.sh" "$1" "$2"
DRIVER=$3
PADS="$WORK/pads.txt"
: >"$PADS"

launch() {
  start_xvfb 800x600x24
  unset SDL_VIDEODRIVER
  (cd "$WORK" && LD_PRELOAD="$DRIVER" KABLOOM_PAD_SCRIPT="$PADS" \
     ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0" exec ./kabloom) &
  GAME_PID=$!
}

pad() {
  echo "$*" >>"$PADS"
  sleep 0.1
}

# hold PAD BUTTON [SECONDS]
hold() {
  pad press "$1" "$2"
  sleep "${3:-0.15}"
  pad release "$1" "$2"
}

# hold_until PAD BUTTON COMMAND...: holds the button until COMMAND succeeds (20 s at most).
hold_until() {
  local number=$1 button=$2 status=0
  shift 2
  pad press "$number" "$button"
  wait_until 20 "$@" || status=1
  pad release "$number" "$button"
  return "$status"
}

# button_for_line PAD BUTTON LINE: holds the button until the game logs LINE once more.
button_for_line() {
  local before
  before=$(line_count "$3")
  hold_until "$1" "$2" more_lines_than "$before" "$3" || fail "pad $1's $2 did not write '$3'"
}

start_game "$OPEN_FIELD"
pad plug
pad plug

button_for_line 0 start "Game Start"
settled_shot before
hold_until 0 dpup changed_since before 40 0 80 560 || fail "the first pad did not walk red"
settled_shot red_walked
# Red starts at the bottom of column 0 (screen x 40 to 79) and walks up it; green waits top left.
[ "$(diff_in before red_walked 80 0 640 560)" -eq 0 ] || fail "more than red changed"

pad axis 1 leftx 32767
wait_until 20 changed_since red_walked 80 0 640 80 || fail "the second pad's stick did not walk green"
pad axis 1 leftx 0
settled_shot green_walked
[ "$(diff_in red_walked green_walked 0 80 640 560)" -eq 0 ] || fail "red moved with green's pad"

button_for_line 0 start "Game Pause"
settled_shot paused
hold 0 dpdown 0.6
hold 1 dpdown 0.6
settled_shot held
[ "$(diff_in paused held 0 0 640 560)" -eq 0 ] || fail "something moved while paused"

button_for_line 1 start "Game Play"
pad unplug 1
hold_until 0 dpdown changed_since held 40 80 80 560 || fail "red stopped walking when green's pad was pulled out"
settled_shot unplugged

# Red's bomb lies on its square in column 0; the blast catches red.
hold_until 0 a changed_since unplugged 40 40 80 560 50 || fail "the south button laid no bomb for red"
wait_until 20 result_shown || fail "the south button's bomb did not end the game"
hold_until 0 back result_gone || fail "Back did not start a new game"

quit_game
[ "$(lines_before_escape)" = "Game begin|Game Start|Game Pause|Game Play|" ] || fail "the log is not the pad game's"
echo PASS
