#!/bin/bash
# Processor time the game takes while it waits in Ready, as a share of one core.
# Usage: bench/idle_cpu.sh [build/kabloom] [seconds]
# Runs under a private Xvfb (whose GL is Mesa's software rasteriser, so presenting costs far more
# than on a desktop with a graphics card); with SDL_VIDEODRIVER=dummy it runs headless instead and
# measures the game's own drawing without any presentation.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
game=${1:-$root/build/kabloom}
seconds=${2:-10}
source "$root/tests/e2e/xvfb.sh"

trap 'kill "${GAME_PID:-}" 2>/dev/null || true; kill_xvfb' EXIT
headless=false
if [ "${SDL_VIDEODRIVER:-}" = dummy ]; then
  headless=true
else
  start_xvfb
fi

"$game" &
GAME_PID=$!
if ! $headless; then
  wait_for_window Kabloom 30 >/dev/null || { echo "no game window" >&2; exit 1; }
fi
sleep 2

ticks() { awk '{ print $14 + $15 }' "/proc/$GAME_PID/stat"; }
hertz=$(getconf CLK_TCK)
start_ticks=$(ticks)
start_time=$(date +%s.%N)
sleep "$seconds"
end_ticks=$(ticks)
end_time=$(date +%s.%N)

kill -TERM "$GAME_PID"
wait_for_exit "$GAME_PID" 20 || { echo "the game did not end on SIGTERM" >&2; exit 1; }
GAME_PID=

mode=$($headless && echo "headless, dummy video driver" || echo "Xvfb")
awk -v mode="$mode" -v used=$((end_ticks - start_ticks)) -v hz="$hertz" -v t0="$start_time" -v t1="$end_time" \
  'BEGIN { wall = t1 - t0; cpu = used / hz; printf "idle in Ready (%s): %.2f s processor time in %.2f s wall time = %.1f%% of one core\n", mode, cpu, wall, 100 * cpu / wall }'
