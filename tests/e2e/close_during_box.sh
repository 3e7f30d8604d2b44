#!/bin/bash
# A close request (SIGTERM) while the Hint box of a missing Config.xml shows ends the box, and the
# failed start-up shuts down in order at once: no further box, the log from "Game begin" to "Game end".
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/play.sh" "$1" "$2"
prepare_folder
rm "$WORK/Config.xml"
start_xvfb 800x600x24
unset SDL_VIDEODRIVER
(cd "$WORK" && exec ./kabloom 2>"$WORK/stderr.txt") &
GAME_PID=$!
wait_for_window Hint 30 >/dev/null || fail "no window 'Hint'"
kill -TERM "$GAME_PID"
wait_for_exit "$GAME_PID" 10 || fail "the game did not end within 10 s of SIGTERM during its Hint box"
GAME_PID=
[ "$EXIT_CODE" -eq 1 ] || fail "exit code $EXIT_CODE after a failed start"
grep -qx 'Hint: Game init error' "$WORK/stderr.txt" || fail "the second box was not told on standard error"
expected=$'Game begin\nGetMapCellInfo error\nLoadCellSurface error\nGame_Init error\nGame end'
[ "$(messages | sed '/^$/d')" = "$expected" ] || fail "unexpected log"
echo PASS
