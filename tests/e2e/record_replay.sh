#!/bin/bash
# A game recorded in a real window with --record, verified with --replay --verify, then played back in
# the window with --replay (F3 pauses it) and quit with Escape.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/play.sh" "$1" "$2"
prepare_folder
start_xvfb 800x600x24
unset SDL_VIDEODRIVER

(cd "$WORK" && exec ./kabloom --record run.replay) &
GAME_PID=$!
wait_for_first_frame
key_for_line F2 "Game Start"
press Up 0.6
press Control_R
quit_game
recorded=$(lines_before_escape)

out=$("$WORK/kabloom" --replay "$WORK/run.replay" --verify) || fail "--verify of the recorded game exited with $?"
grep -qE "^kabloom: $WORK/run.replay: all [0-9]+ frames as recorded$" <<<"$out" || fail "--verify said '$out'"

(cd "$WORK" && exec ./kabloom --replay run.replay) &
GAME_PID=$!
wait_for_first_frame
wait_until 20 more_lines_than 1 "Game Start" || fail "the playback did not start the game"
press F3
quit_game
! has_line "Replay stops" || fail "the playback went otherwise than recorded"
# The playback tells what the recorded game told, as far as it came.
replayed=$(lines_before_escape)
[ "${recorded#"$replayed"}" != "$recorded" ] || [ "$replayed" = "$recorded" ] \
  || fail "the playback told '$replayed', the game '$recorded'"
echo PASS
