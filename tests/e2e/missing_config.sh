#!/bin/bash
# Without Config.xml a Hint box says so; once it is dismissed with a key the start-up fails, says so in
# a second box, and the log holds the chain of failures.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/play.sh" "$1" "$2"
prepare_folder
rm "$WORK/Config.xml"
launch

# The first box is gone once the start-up goes on and logs its failures; the second one, which may
# come with the first one's window id, ends the game.
focus_window Hint
press Return
expect_line "LoadCellSurface error"
focus_window Hint
press Return
wait_for_end
[ "$EXIT_CODE" -eq 1 ] || fail "exit code $EXIT_CODE after a failed start"

expected=$'Game begin\nGetMapCellInfo error\nLoadCellSurface error\nGame_Init error\nGame end'
[ "$(messages | sed '/^$/d')" = "$expected" ] || fail "unexpected log"
echo PASS
