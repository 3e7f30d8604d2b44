#!/bin/bash
# Figures of the running game and of its drawing, for one release build or for two side by side:
#   - processor use of the whole game process, idle in Ready, under SDL's dummy video driver (headless);
#   - processor use idle in Ready and in play (one player chased by the computer, walking and laying
#     bombs) in a real X window under Xvfb, at 800x600 and at 1920x1080, with the X server's own share;
#   - start-up to the first frame on the screen and peak memory (800x600);
#   - one busy frame's work (bench_frame) and the keyed 40x40 copy against SDL_BlitSurface (bench_display),
#     the least cpu time of three rounds of five runs each.
# Usage: bench/game_figures.sh BUILD [OTHER_BUILD]
#   BUILD is a release build folder (or the kabloom in it). Given OTHER_BUILD as well (one made from an
#   older commit, say), both are measured in this one run, one after the other for each figure, and the
#   table shows BUILD / OTHER_BUILD.
#   FIGURE_SECONDS (10 unless set) is the length of each measurement of processor time.
# Processor shares are of one core, from the kernel's count of the process's time. On a shared machine
# they move with the load of the others: compare figures from one run.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${FIGURE_SECONDS:-10}
source "$root/tests/e2e/xvfb.sh"

build_folder() {
  local path=${1%/}
  [ -f "$path" ] && path=$(dirname "$path")
  [ -x "$path/kabloom" ] || { echo "no kabloom in $path" >&2; exit 2; }
  (cd "$path" && pwd)
}

builds=("$(build_folder "${1:-$root/build-rel}")")
[ $# -ge 2 ] && builds+=("$(build_folder "$2")")

probe=
for candidate in "${builds[@]/%//tools/xwd_probe}" "${builds[@]/%//tests/e2e/xwd_probe}"; do
  [ -x "$candidate" ] && { probe=$candidate; break; }
done
[ -n "$probe" ] || { echo "no xwd_probe in the builds (tools/xwd_probe)" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/kabloom-figures-XXXXXX")
GAME_PID=
KEYS_PID=
trap 'kill "${KEYS_PID:-}" "${GAME_PID:-}" 2>/dev/null || true; kill_xvfb; rm -rf "$work"' EXIT
hertz=$(getconf CLK_TCK)

# figure NAME BUILD_INDEX VALUE: keeps one figure; the table is printed at the end.
declare -A value
names=()
figure() {
  [ -n "${value[$1,0]+x}${value[$1,1]+x}" ] || names+=("$1")
  value[$1,$2]=$3
}

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# measure GAME_PID SERVER_PID: processor shares of both (in % of one core) over $seconds seconds.
measure() {
  local game0 server0=0 time0 game1 server1=0 time1
  game0=$(ticks "$1"); [ -n "$2" ] && server0=$(ticks "$2"); time0=$(date +%s.%N)
  sleep "$seconds"
  game1=$(ticks "$1"); [ -n "$2" ] && server1=$(ticks "$2"); time1=$(date +%s.%N)
  awk -v g=$((game1 - game0)) -v s=$((server1 - server0)) -v hz="$hertz" -v t0="$time0" -v t1="$time1" \
    'BEGIN { wall = t1 - t0; printf "%.2f %.2f\n", 100 * g / hz / wall, 100 * s / hz / wall }'
}

# stage BUILD: a private copy of the game and its data, so logs and results stay out of the build.
stage() {
  rm -rf "$work/game"; mkdir "$work/game"
  cp "$1/kabloom" "$work/game/"
  cp -r "$1/Config.xml" "$1/Image" "$1/map" "$work/game/"
}

launch() {
  (cd "$work/game" && exec ./kabloom 2>>"$work/game-errors.txt") &
  GAME_PID=$!
}

stop_game() {
  kill -TERM "$GAME_PID" 2>/dev/null || true
  wait_for_exit "$GAME_PID" 20 || { kill -KILL "$GAME_PID"; echo "the game did not end on SIGTERM" >&2; }
  GAME_PID=
}

hold() { xdotool keydown "$1" sleep 0.1 keyup "$1"; }

# One player against the computer, games started over and over, the player walking and laying bombs.
# Each round is one xdotool command, so the X server's share is not spent on connecting key presses.
drive_play() {
  local walk=() direction
  for direction in Up Right Down Left; do
    walk+=(keydown "$direction" sleep 0.2 keydown space sleep 0.1 keyup space keyup "$direction")
  done
  hold F4; sleep 0.7
  while :; do
    xdotool keydown F2 sleep 0.1 keyup F2 sleep 0.2 "${walk[@]}" "${walk[@]}" "${walk[@]}" "${walk[@]}" \
      keydown F1 sleep 0.1 keyup F1 sleep 0.6
  done
}

headless_figures() {
  local index=$1 shares
  stage "${builds[$index]}"
  SDL_VIDEODRIVER=dummy launch
  sleep 2
  shares=$(measure "$GAME_PID" "")
  figure "whole process, idle in Ready, dummy driver (%)" "$index" "${shares% *}"
  stop_game
}

# x_figures INDEX WIDTH HEIGHT
x_figures() {
  local index=$1 screen="$2x$3" launched shown window shares
  stage "${builds[$index]}"
  start_xvfb "${screen}x24"
  unset SDL_VIDEODRIVER
  launched=$(date +%s%N)
  launch
  if [ "$screen" = 800x600 ]; then
    # The first frame fills the corner with the background blue.
    while :; do
      xwd -root -silent -out "$work/shot.xwd" 2>/dev/null || true
      [ "$("$probe" pixel "$work/shot.xwd" 5 5 2>/dev/null)" = "005DAD" ] && break
      kill -0 "$GAME_PID" || { echo "the game ended before its first frame" >&2; exit 1; }
    done
    shown=$(date +%s%N)
    figure "start-up to the first frame on the screen, 800x600 (ms, polled)" "$index" $(((shown - launched) / 1000000))
  fi
  window=$(wait_for_window Kabloom 30) || { echo "no game window" >&2; exit 1; }
  sleep 2
  shares=$(measure "$GAME_PID" "$XVFB_PID")
  figure "whole process, idle in Ready, Xvfb $screen (%)" "$index" "${shares% *}"
  figure "X server, idle in Ready, Xvfb $screen (%)" "$index" "${shares#* }"

  xdotool windowfocus --sync "$window" 2>/dev/null || true
  drive_play &
  KEYS_PID=$!
  sleep 1.5
  shares=$(measure "$GAME_PID" "$XVFB_PID")
  local presser
  presser=$(ps -o pid= --ppid "$KEYS_PID" || true)
  kill "$KEYS_PID" $presser 2>/dev/null || true; wait "$KEYS_PID" 2>/dev/null || true; KEYS_PID=
  grep -q "Game Start" "$work/game/gamelog.txt" || { echo "the game did not start" >&2; exit 1; }
  figure "whole process, in play, Xvfb $screen (%)" "$index" "${shares% *}"
  figure "X server, in play, Xvfb $screen (%)" "$index" "${shares#* }"
  if [ "$screen" = 800x600 ]; then
    figure "peak memory, 800x600 (MiB resident)" "$index" \
      "$(awk '/VmHWM/ { printf "%.1f", $2 / 1024 }' "/proc/$GAME_PID/status")"
  fi
  for key in F4 F2 Up Down Left Right space; do xdotool keyup "$key" 2>/dev/null || true; done
  stop_game
  kill_xvfb
}

# The least cpu time of a benchmark's runs so far, in the unit it reports, from the CSV outputs kept
# for the build: on a shared machine the least is the run the others disturbed least.
least_of() {
  cat "$work"/bench-"$1"-*.csv | awk -F, -v name="\"$2\"" '$1 == name && (least == "" || $4 < least) { least = $4 } END { print least }'
}

# bench_runs INDEX ROUND: one round of the benchmarks of a build, kept for least_of.
bench_runs() {
  local folder=${builds[$1]}
  if [ -x "$folder/bench/bench_frame" ]; then
    "$folder/bench/bench_frame" --benchmark_filter='^BM_FrameWork$' --benchmark_repetitions=5 \
      --benchmark_out="$work/bench-$1-frame$2.csv" --benchmark_out_format=csv >/dev/null 2>&1
  fi
  if [ -x "$folder/bench/bench_display" ]; then
    "$folder/bench/bench_display" --benchmark_filter='KeyedCell' --benchmark_repetitions=5 \
      --benchmark_out="$work/bench-$1-display$2.csv" --benchmark_out_format=csv >/dev/null 2>&1
  fi
}

bench_figures() {
  local index=$1 ours sdl
  figure "frame work, bench_frame BM_FrameWork (us, least cpu time)" "$index" "$(least_of "$index" BM_FrameWork)"
  ours=$(least_of "$index" OursKeyedCell); sdl=$(least_of "$index" SdlKeyedCell)
  if [ -n "$ours" ] && [ -n "$sdl" ]; then
    figure "keyed 40x40 copy / SDL_BlitSurface (least cpu times)" "$index" \
      "$(awk -v a="$ours" -v b="$sdl" 'BEGIN { printf "%.3f", a / b }')"
  fi
}

echo "load before: $(uptime)"
for index in "${!builds[@]}"; do headless_figures "$index"; done
for index in "${!builds[@]}"; do x_figures "$index" 800 600; done
for index in "${!builds[@]}"; do x_figures "$index" 1920 1080; done
# The builds take turns, three rounds each, so a busy spell of the machine falls on both.
for round in 1 2 3; do
  for index in "${!builds[@]}"; do bench_runs "$index" "$round"; done
done
for index in "${!builds[@]}"; do bench_figures "$index"; done
echo "load after:  $(uptime)"
echo

if [ ${#builds[@]} -eq 1 ]; then
  printf '%-62s %12s\n' "figure (${builds[0]})" value
  for name in "${names[@]}"; do
    printf '%-62s %12s\n' "$name" "${value[$name,0]:--}"
  done
else
  printf '%-62s %12s %12s %8s\n' "figure" "first" "second" "1st/2nd"
  for name in "${names[@]}"; do
    a=${value[$name,0]:-}; b=${value[$name,1]:-}
    ratio=$(awk -v a="$a" -v b="$b" 'BEGIN { if (a != "" && b != "" && b + 0 > 0) printf "%.2f", a / b; else print "-" }')
    printf '%-62s %12s %12s %8s\n' "$name" "${a:--}" "${b:--}" "$ratio"
  done
  echo "first:  ${builds[0]}"
  echo "second: ${builds[1]}"
fi
