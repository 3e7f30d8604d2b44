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

start_game "$OPEN_FIELD"
pad plug
pad plug
sleep 0.3

hold 0 start
expect_line "Game Start"
shot before
hold 0 dpup 1.0
shot red_walked
# Red starts at the bottom of column 0 (screen x 40 to 79) and walks up it; green waits top left.
[ "$(diff_in before red_walked 40 0 80 560)" -gt 200 ] || fail "the first pad did not walk red"
[ "$(diff_in before red_walked 80 0 640 560)" -eq 0 ] || fail "more than red changed"

pad axis 1 leftx 32767
sleep 1.0
pad axis 1 leftx 0
shot green_walked
[ "$(diff_in red_walked green_walked 80 0 640 80)" -gt 200 ] || fail "the second pad's stick did not walk green"
[ "$(diff_in red_walked green_walked 0 80 640 560)" -eq 0 ] || fail "red moved with green's pad"

sleep 0.6
hold 0 start
expect_line "Game Pause"
shot paused
hold 0 dpdown 0.6
hold 1 dpdown 0.6
shot held
[ "$(diff_in paused held 0 0 640 560)" -eq 0 ] || fail "something moved while paused"

hold 1 start
expect_line "Game Play"
pad unplug 1
hold 0 dpdown 0.6
shot unplugged
[ "$(diff_in held unplugged 40 80 80 560)" -gt 200 ] || fail "red stopped walking when green's pad was pulled out"

# The result text is drawn at (40, 10) in pure red.
sleep 0.6
hold 0 a
sleep 3.5
shot over
[ "$(count_in over 40 5 640 40 FF0000)" -gt 30 ] || fail "the south button laid no bomb for red"
hold 0 back
shot new_game
[ "$(count_in new_game 40 5 640 40 FF0000)" -eq 0 ] || fail "Back did not start a new game"

quit_game
# The game's own lines, then those of its end by Escape.
[ "$(messages | grep -vxE 'Game end|WindowClose|(Waiting|Game|WndProc): Escape is press|' | tr '\n' '|')" = \
  "Game begin|Game Start|Game Pause|Game Play|" ] || fail "the log is not the pad game's"
echo PASS
