#!/bin/bash
# Under a storm of key presses and releases (both players' keys, F1 and F4 among them), a close
# request (SIGTERM) still ends the game at once and in order.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/play.sh" "$1" "$2"
start_game
xdotool key --delay 0 --repeat 1000000 Up Down Left Right Control_R e d s f space F1 F4 2>/dev/null &
STORM_PID=$!
trap 'kill "$STORM_PID" 2>/dev/null || true; kill "${GAME_PID:-}" 2>/dev/null || true; kill_xvfb; rm -rf "$WORK"' EXIT
sleep 3
kill -TERM "$GAME_PID"
wait_for_exit "$GAME_PID" 5 || fail "the game did not end within 5 s of SIGTERM under a storm of keys"
GAME_PID=
kill "$STORM_PID" 2>/dev/null || true
[ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE"
expect_log_ends
echo PASS
