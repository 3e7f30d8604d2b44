#!/bin/bash
# The game starts in a real X window, Escape ends it, and the log holds the run from "Game begin" to
# "Game end".
set -euo pipefail
game=$1
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/xvfb.sh"

folder=$(dirname "$game")
log="$folder/gamelog.txt"
before=0
[ -f "$log" ] && before=$(stat -c %s "$log")

fail() {
  echo "FAIL: $*" >&2
  [ -f "$log" ] && tail -c +$((before + 1)) "$log" | cat -A >&2
  exit 1
}

trap 'kill "${GAME_PID:-}" 2>/dev/null || true; kill_xvfb' EXIT
start_xvfb
unset SDL_VIDEODRIVER

"$game" &
GAME_PID=$!

window=$(wait_for_window Kabloom 30) || fail "no game window"
sleep 1
if xdotool search --name '^Hint$' >/dev/null 2>&1; then
  fail "the game did not start: it shows a Hint box"
fi
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key --clearmodifiers Escape
wait_for_exit "$GAME_PID" 30 || fail "the game did not end on Escape"
GAME_PID=
[ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE"

run=$(tail -c +$((before + 1)) "$log" | cut -c 23-)
first=$(printf '%s\n' "$run" | head -n 1 | tr -d '\r')
[ "$first" = "Game begin" ] || fail "first line is '$first'"
grep -q "Game_Init error" <<<"$run" && fail "the game did not start"
grep -q "Escape is press" <<<"$run" || fail "no Escape line"
# a machine without sound says so once
[ "$(grep -c "^Sound off: " <<<"$run")" -le 1 ] || fail "more than one 'Sound off' line"
hex() { od -An -tx1 | tr -d ' \n'; }
[ "$(tail -c 11 "$log" | hex)" = "$(printf 'Game end\n\r\n' | hex)" ] || fail "the last line is not 'Game end'"
echo "PASS"
