#!/bin/bash
# Without Config.xml a Hint box says so; once it is dismissed with a key the start-up fails, says so in
# a second box, and the log holds the chain of failures.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/play.sh" "$1" "$2"
prepare_folder
rm "$WORK/Config.xml"
launch

# dismiss_hint: Return on the Hint box shown, and the wait until that box has gone (it takes the key
# when the key is let go).
dismiss_hint() {
  local id
  id=$(wait_for_window Hint 30) || fail "no window 'Hint'"
  xdotool windowfocus --sync "$id" 2>/dev/null || true
  press Return
  wait_until 20 box_gone "$id" || fail "Return did not dismiss the Hint box"
}

box_gone() {
  ! xdotool getwindowname "$1" >/dev/null 2>&1
}

dismiss_hint
dismiss_hint
wait_for_end
[ "$EXIT_CODE" -eq 1 ] || fail "exit code $EXIT_CODE after a failed start"

expected=$'Game begin\nGetMapCellInfo error\nLoadCellSurface error\nGame_Init error\nGame end'
[ "$(messages | sed '/^$/d')" = "$expected" ] || fail "unexpected log"
echo PASS
