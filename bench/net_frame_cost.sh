#!/bin/bash
# The processor time of the running game, a local game against a network game on loopback, each on
# a private X server of its own at 800x600: red (the host's red in the network game) walks to and fro
# for SECONDS (10 unless given) while the game plays; the time comes from /proc (utime + stime), so it
# holds everything a frame costs: the step, the drawing, the present and, in the network game, the
# packets. Prints each, and the network game's time over the local one's, both playing every frame.
# Usage: bench/net_frame_cost.sh BUILD [SECONDS]
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=${2:-10}
source "$(dirname "${BASH_SOURCE[0]}")/../tests/e2e/xvfb.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/kabloom-net-cost-XXXXXX")
pids=()
servers=()
trap 'for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done; for s in "${servers[@]}"; do kill "$s" 2>/dev/null || true; done; rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME=/nonexistent ASAN_OPTIONS=detect_leaks=0
unset SDL_VIDEODRIVER

folder() {
  mkdir -p "$work/$1"
  cp "$build/kabloom" "$build/Config.xml" "$work/$1/"
  cp -r "$build/Image" "$build/Sound" "$build/map" "$work/$1/"
}
screen() {
  XVFB_PID=
  start_xvfb 800x600x24
  servers+=("$XVFB_PID")
}
ticks() {
  awk '{ print $14 + $15 }' "/proc/$1/stat"
}
# play DISPLAY: F2, then Right and Left held in turn for the seconds given
play() {
  local display=$1 end
  DISPLAY=$display xdotool key F2
  sleep 0.5
  end=$((SECONDS + seconds))
  while [ "$SECONDS" -lt "$end" ]; do
    DISPLAY=$display xdotool keydown Right; sleep 1; DISPLAY=$display xdotool keyup Right
    DISPLAY=$display xdotool keydown Left; sleep 1; DISPLAY=$display xdotool keyup Left
  done
}
focus() {
  local id
  id=$(DISPLAY=$1 bash -c 'source "$0"; wait_for_window Kabloom 30' "$(dirname "${BASH_SOURCE[0]}")/../tests/e2e/xvfb.sh")
  DISPLAY=$1 xdotool windowfocus --sync "$id" 2>/dev/null || true
}
measure() {
  local pid=$1 display=$2 before after
  sleep 2
  before=$(ticks "$pid")
  play "$display"
  after=$(ticks "$pid")
  echo $(( (after - before) * 1000 / $(getconf CLK_TCK) ))
}

folder local
screen
local_display=$DISPLAY
# A local game runs only the frames that can change something, a network game every frame: the local
# game records what it plays, and so plays every frame as well (a recording keeps each frame).
(cd "$work/local" && DISPLAY=$local_display exec ./kabloom --window --record every-frame.replay >/dev/null 2>&1) &
pids+=($!)
focus "$local_display"
local_ms=$(measure "${pids[0]}" "$local_display")
kill "${pids[0]}"

folder host
folder join
screen
host_display=$DISPLAY
(cd "$work/host" && DISPLAY=$host_display exec ./kabloom --window --host 34391 >out.txt 2>&1) &
host_pid=$!
pids+=("$host_pid")
for tries in $(seq 1 100); do grep -q '^port' "$work/host/out.txt" 2>/dev/null && break; sleep 0.1; done
code=$(sed -n 's/^port [0-9]*, code //p' "$work/host/out.txt")
screen
join_display=$DISPLAY
(cd "$work/join" && DISPLAY=$join_display exec ./kabloom --window --join 127.0.0.1:34391 --code "$code" >/dev/null 2>&1) &
join_pid=$!
pids+=("$join_pid")
focus "$host_display"
focus "$join_display"
join_before=$(ticks "$join_pid")
host_ms=$(measure "$host_pid" "$host_display")
join_ms=$(( ($(ticks "$join_pid") - join_before) * 1000 / $(getconf CLK_TCK) ))
echo "processor time over ${seconds} s of play (a frame each 30 ms): local game ${local_ms} ms;" \
  "network game: host ${host_ms} ms, joiner ${join_ms} ms (its own 2 s more of the start)"
awk -v l="$local_ms" -v h="$host_ms" 'BEGIN { if (l > 0) printf "the host'"'"'s over the local game'"'"'s: %.2f\n", h / l }'
