# Sourced by the play-through tests: the game started from a folder of its own with our shipped data,
# on an 800 by 600 X screen (so screen and game coordinates agree), played with held keys.
# Usage in a test: source play.sh "$game" "$probe"; start_game; ...; quit_game

GAME=$1
PROBE=$2
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/kabloom-e2e-XXXXXX")
LOG="$WORK/gamelog.txt"
# The game's sound goes into a file, whatever audio the machine has: the log then holds no "Sound off"
# line, and the sound can be looked at.
SOUND="$WORK/sound.raw"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$SOUND"
trap 'kill "${GAME_PID:-}" 2>/dev/null || true; kill_xvfb; rm -rf "$WORK"' EXIT

fail() {
  echo "FAIL: $*" >&2
  if [ -n "${GAME_PID:-}" ]; then
    kill -0 "$GAME_PID" 2>/dev/null && echo "the game is still running" >&2 || echo "the game has ended" >&2
  fi
  if command -v xwininfo >/dev/null && [ -n "${DISPLAY:-}" ]; then
    xwininfo -root -tree >&2 2>/dev/null || true
  fi
  if [ -f "$LOG" ]; then
    echo "--- gamelog.txt" >&2
    tr -d '\r' <"$LOG" >&2
  fi
  exit 1
}

# A map of background squares only, for the scenarios that need the field open.
OPEN_FIELD="0"$'\n'
for row in $(seq 13); do
  OPEN_FIELD+="0-0-0-0-0-0-0-0-0-0-0-0-0-0-0"$'\n'
done

# One map only, so that every game is played on the same maze.
prepare_folder() {
  local data
  data=$(dirname "$GAME")
  cp "$GAME" "$WORK/kabloom"
  cp "$data/Config.xml" "$WORK/"
  cp -r "$data/Image" "$WORK/"
  cp -r "$data/Sound" "$WORK/"
  mkdir "$WORK/map"
  cp "$data/map/classic.map" "$WORK/map/"
}

launch() {
  start_xvfb 800x600x24
  unset SDL_VIDEODRIVER
  (cd "$WORK" && exec ./kabloom) &
  GAME_PID=$!
}

# focus_window NAME: waits for the window and gives it the keyboard.
focus_window() {
  local id
  id=$(wait_for_window "$1" 30) || fail "no window '$1'"
  xdotool windowfocus --sync "$id" 2>/dev/null || true
}

# Starts the game and waits for its first frame (the background blue in the top left corner).
# start_game [MAP]: MAP (a map file's text) replaces the shipped map.
start_game() {
  prepare_folder
  if [ $# -gt 0 ]; then
    rm "$WORK/map/"*
    printf '%s' "$1" >"$WORK/map/test.map"
  fi
  launch
  focus_window Kabloom
  local tries
  for tries in $(seq 1 100); do
    shot first
    if [ "$("$PROBE" pixel "$WORK/first.xwd" 5 5)" = "005DAD" ]; then
      return 0
    fi
    sleep 0.1
  done
  fail "the game shows no frame"
}

# press KEY [SECONDS]: holds the key down as a person would (the game polls the keyboard every frame).
press() {
  xdotool keydown "$1"
  sleep "${2:-0.15}"
  xdotool keyup "$1"
  sleep 0.1
}

shot() {
  xwd -root -silent -out "$WORK/$1.xwd"
}

# The log's messages without time stamps and line ends.
messages() {
  [ -f "$LOG" ] && cut -c 23- "$LOG" | tr -d '\r'
}

expect_line() {
  grep -qxF "$1" <(messages) || fail "no log line '$1'"
}

# diff_in SHOT1 SHOT2 X0 Y0 X1 Y1: how many pixels differ.
diff_in() {
  "$PROBE" diff "$WORK/$1.xwd" "$WORK/$2.xwd" "$3" "$4" "$5" "$6"
}

# count_in SHOT X0 Y0 X1 Y1 RRGGBB: how many pixels have the colour.
count_in() {
  "$PROBE" count "$WORK/$1.xwd" "$2" "$3" "$4" "$5" "$6"
}

# The loudest sample of the sound so far, from 0 to 1.
sound_peak() {
  sox -t raw -e floating-point -b 32 -r 44100 -c 2 "$SOUND" -n stat 2>&1 | awk '/^Maximum amplitude/ { print $3 }'
}

wait_for_end() {
  wait_for_exit "$GAME_PID" 30 || fail "the game did not end"
  GAME_PID=
}

quit_game() {
  press Escape
  wait_for_end
  [ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE"
  local hex
  hex=$(tail -c 11 "$LOG" | od -An -tx1 | tr -d ' \n')
  [ "$hex" = "$(printf 'Game end\n\r\n' | od -An -tx1 | tr -d ' \n')" ] || fail "the log does not end with 'Game end'"
}
