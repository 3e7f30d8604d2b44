#!/bin/bash
# Damaged files and a hostile environment, each given to the built game without a screen (SDL's
# dummy driver): the game either plays and ends in order on a close request, or refuses at once and
# says why; it never crashes, never waits for good and never writes outside its folder.
# Usage: damaged_inputs.sh CASE GAME DAMAGED_PICTURE
set -euo pipefail
CASE=$1
GAME=$2
DAMAGE=$3
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/kabloom-damaged-XXXXXX")
FOLDER="$WORK/game"
LOG="$FOLDER/gamelog.txt"
trap 'kill "${GAME_PID:-}" 2>/dev/null || true; rm -rf "$WORK"' EXIT

fail() {
  echo "FAIL ($CASE): $*" >&2
  [ -f "$WORK/stderr.txt" ] && { echo "--- standard error" >&2; cat "$WORK/stderr.txt" >&2; }
  [ -f "$LOG" ] && [ ! -p "$LOG" ] && { echo "--- gamelog.txt" >&2; tr -d '\r' <"$LOG" >&2; }
  exit 1
}

prepare_folder() {
  local data
  data=$(dirname "$GAME")
  mkdir "$FOLDER" "$FOLDER/map"
  cp "$GAME" "$FOLDER/kabloom"
  cp "$data/Config.xml" "$FOLDER/"
  cp -r "$data/Image" "$FOLDER/"
  cp "$data/map/classic.map" "$FOLDER/map/"
}

# run_game [ENV...]: the game in its folder without a screen, standard error kept.
run_game() {
  (cd "$FOLDER" && exec env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$@" ./kabloom 2>"$WORK/stderr.txt") &
  GAME_PID=$!
}

messages() {
  [ -f "$LOG" ] && cut -c 23- "$LOG" | tr -d '\r' | sed '/^$/d'
}

expect_line() {
  grep -qxF "$1" <(messages) || fail "no log line '$1'"
}

expect_log_ends() {
  local hex
  hex=$(tail -c 11 "$LOG" | od -An -tx1 | tr -d ' \n')
  [ "$hex" = "$(printf 'Game end\n\r\n' | od -An -tx1 | tr -d ' \n')" ] || fail "the log does not end with 'Game end'"
}

# The game starts, keeps playing, and a close request (SIGTERM) ends it in order with exit code 0.
expect_plays() {
  sleep 2
  kill -0 "$GAME_PID" 2>/dev/null || { wait "$GAME_PID" || true; fail "the game ended before it was asked to"; }
  kill -TERM "$GAME_PID"
  wait_for_exit "$GAME_PID" 10 || fail "the game did not end within 10 s of SIGTERM"
  GAME_PID=
  [ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE"
  if [ ! -p "$LOG" ]; then
    grep -q 'Game_Init error' <(messages) && fail "the game did not start"
    expect_log_ends
  fi
  return 0
}

# The game gives up by itself within 15 s, with the exit code given.
expect_ends_with() {
  wait_for_exit "$GAME_PID" 15 || fail "the game was still running after 15 s"
  GAME_PID=
  [ "$EXIT_CODE" -eq "$1" ] || fail "exit code $EXIT_CODE, not $1"
}

# expect_no_desktop MESSAGE ENV...: the game started with the environment changed by ENV (env's own
# words) exits 1 at once with MESSAGE on standard error, before it begins its log.
expect_no_desktop() {
  local message=$1
  shift
  prepare_folder
  (cd "$FOLDER" && exec env "$@" ./kabloom 2>"$WORK/stderr.txt") &
  GAME_PID=$!
  expect_ends_with 1
  grep -qxF "$message" "$WORK/stderr.txt" || fail "no word of the missing desktop: $(cat "$WORK/stderr.txt")"
  [ ! -e "$LOG" ] || fail "the game began without a display"
}

case $CASE in
no_display)
  expect_no_desktop 'kabloom: the game needs a graphical desktop, and neither DISPLAY nor WAYLAND_DISPLAY is set' \
    -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER
  ;;
display_that_does_not_open)
  # SDL would fall back to its offscreen driver and the game would run unseen.
  expect_no_desktop 'kabloom: the game needs a graphical desktop, and the display named by DISPLAY (:65000) could not be opened' \
    -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:65000
  ;;
folder_past_path_max)
  # A folder path longer than PATH_MAX: the program cannot find its own path.
  mkdir "$FOLDER"
  name=$(printf 'd%.0s' $(seq 1 250))
  root_log_before=$(stat -c '%s %Y' /gamelog.txt 2>/dev/null || echo none)
  (
    cd "$FOLDER"
    for level in $(seq 1 20); do mkdir "$name" && cd "$name"; done
    cp "$GAME" kabloom
    exec env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ./kabloom 2>"$WORK/stderr.txt"
  ) &
  GAME_PID=$!
  expect_ends_with 1
  grep -qx 'kabloom: cannot find the folder of the program, where its data and log are' "$WORK/stderr.txt" ||
    fail "no word of the folder that cannot be found"
  [ "$(stat -c '%s %Y' /gamelog.txt 2>/dev/null || echo none)" = "$root_log_before" ] || fail "a log was written at the root"
  [ -z "$(find "$FOLDER" -name gamelog.txt)" ] || fail "a log was written"
  ;;
cut_short_cell_picture)
  prepare_folder
  "$DAMAGE" cut "$FOLDER/Image/crate.bmp"
  run_game
  expect_plays
  expect_line $'Load_Bitmap_File error\xA3\xBAcrate.bmp'
  ;;
rle8_pictures | rle4_pictures)
  # Every picture, cells, players, bombs and the control panel, run-length encoded.
  prepare_folder
  for picture in "$FOLDER/Image/"*.bmp; do "$DAMAGE" "${CASE%_pictures}" "$picture"; done
  run_game
  expect_plays
  ! grep -i 'error' <(messages) || fail "a picture was refused"
  ;;
huge_cell_offsets | huge_cell_offsets_the_other_way)
  prepare_folder
  left=2147483647 top=-2147483648
  [ "$CASE" = huge_cell_offsets ] || { left=-2147483648 top=2147483647; }
  sed -i "s/LeftCells=\"[0-9-]*\"/LeftCells=\"$left\"/; s/TopCells=\"[0-9-]*\"/TopCells=\"$top\"/" "$FOLDER/Config.xml"
  grep -q "LeftCells=\"$left\"" "$FOLDER/Config.xml" || fail "the catalogue was not changed"
  run_game
  expect_plays
  ;;
fifo_as_config)
  prepare_folder
  rm "$FOLDER/Config.xml"
  mkfifo "$FOLDER/Config.xml"
  run_game
  expect_ends_with 1
  expect_line "GetMapCellInfo error"
  expect_line "Game_Init error"
  expect_log_ends
  grep -qx 'Hint: Game init error' "$WORK/stderr.txt" || fail "the failed start was not told"
  ;;
fifo_alone_in_map)
  prepare_folder
  rm "$FOLDER/map/"*
  mkfifo "$FOLDER/map/pipe.map"
  run_game
  expect_ends_with 1
  expect_line "Load map file error"
  expect_line "LoadMap error"
  expect_line "Game_Init error"
  expect_log_ends
  ;;
fifo_as_log)
  prepare_folder
  mkfifo "$FOLDER/gamelog.txt"
  run_game
  expect_plays
  ;;
*)
  echo "unknown case $CASE" >&2
  exit 2
  ;;
esac
echo PASS
