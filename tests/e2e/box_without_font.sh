#!/bin/bash
# On an X server without the fonts a message box draws with, the boxes cannot be shown: their captions
# and texts go to standard error instead, and the failed start-up ends as if each had been dismissed.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/play.sh" "$1" "$2"
prepare_folder
rm "$WORK/Config.xml"
start_xvfb 800x600x24 -fp built-ins
unset SDL_VIDEODRIVER
(cd "$WORK" && exec ./kabloom 2>"$WORK/stderr.txt") &
GAME_PID=$!
wait_for_end
[ "$EXIT_CODE" -eq 1 ] || fail "exit code $EXIT_CODE after a failed start"

expected=$'Hint: Config.xml is not exist,please check it!\nHint: Game init error'
grep -q '^Hint: ' "$WORK/stderr.txt" || { cat "$WORK/stderr.txt" >&2; fail "no box on standard error"; }
[ "$(grep '^Hint: ' "$WORK/stderr.txt")" = "$expected" ] || { cat "$WORK/stderr.txt" >&2; fail "unexpected boxes on standard error"; }
expected=$'Game begin\nGetMapCellInfo error\nLoadCellSurface error\nGame_Init error\nGame end'
[ "$(messages | sed '/^$/d')" = "$expected" ] || fail "unexpected log"
echo PASS
