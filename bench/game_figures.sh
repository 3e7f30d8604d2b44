#!/bin/bash
# Figures of the running game in a real X window (Xvfb): start-up time to the first frame, processor
# time per second of wall time while waiting in Ready and during a game in progress (one player
# chased by the computer, the player walking and laying bombs), and peak memory.
# Usage: bench/game_figures.sh [build-rel/kabloom] [seconds]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
game=${1:-$root/build-rel/kabloom}
seconds=${2:-10}
probe=$(dirname "$game")/tests/e2e/xwd_probe
source "$root/tests/e2e/xvfb.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/kabloom-figures-XXXXXX")
trap 'kill "${GAME_PID:-}" 2>/dev/null || true; kill_xvfb; rm -rf "$work"' EXIT
data=$(dirname "$game")
cp "$game" "$work/kabloom"
cp -r "$data/Config.xml" "$data/Image" "$data/map" "$work/"

start_xvfb 800x600x24
unset SDL_VIDEODRIVER

ticks() { awk '{ print $14 + $15 }' "/proc/$GAME_PID/stat"; }
hertz=$(getconf CLK_TCK)

# cpu_share LABEL: the game's processor time over the next $seconds seconds, as a share of one core.
cpu_share() {
  local start_ticks end_ticks start_time end_time
  start_ticks=$(ticks); start_time=$(date +%s.%N)
  sleep "$seconds"
  end_ticks=$(ticks); end_time=$(date +%s.%N)
  awk -v label="$1" -v used=$((end_ticks - start_ticks)) -v hz="$hertz" -v t0="$start_time" -v t1="$end_time" \
    'BEGIN { wall = t1 - t0; cpu = used / hz; printf "%s: %.2f s processor time in %.2f s wall time = %.1f%% of one core\n", label, cpu, wall, 100 * cpu / wall }'
}

launched=$(date +%s%N)
(cd "$work" && exec ./kabloom) &
GAME_PID=$!
# The first frame fills the corner with the background blue.
while :; do
  xwd -root -silent -out "$work/shot.xwd" 2>/dev/null || true
  [ "$("$probe" pixel "$work/shot.xwd" 5 5 2>/dev/null)" = "005DAD" ] && break
  kill -0 "$GAME_PID" || { echo "the game ended before its first frame" >&2; exit 1; }
done
shown=$(date +%s%N)
echo "start-up to the first frame on the screen: $(( (shown - launched) / 1000000 )) ms (polled by screenshots, so a few ms late)"

sleep 1
cpu_share "idle in Ready"

window=$(wait_for_window Kabloom 10)
xdotool windowfocus --sync "$window" 2>/dev/null || true
hold() { xdotool keydown "$1"; sleep 0.1; xdotool keyup "$1"; }
hold F4; sleep 0.7
hold F2; sleep 0.2
# The player walks up and down and lays bombs while the computer chases it.
( for round in $(seq 1 $((seconds * 2))); do
    xdotool keydown Up; sleep 0.2; hold space; xdotool keyup Up
    xdotool keydown Right; sleep 0.2; xdotool keyup Right
  done ) &
keys=$!
cpu_share "a game in progress"
wait "$keys" 2>/dev/null || true
grep -q "Game Start" "$work/gamelog.txt" || { echo "the game did not start" >&2; exit 1; }

echo "peak memory: $(awk '/VmHWM/ { printf "%.1f MiB", $2 / 1024 }' "/proc/$GAME_PID/status") resident"
hold Escape
wait_for_exit "$GAME_PID" 20 || { echo "the game did not end on Escape" >&2; exit 1; }
GAME_PID=
