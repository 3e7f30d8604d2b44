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
# Where the screenshots go; a test whose game folder must stay unwritten names another.
SHOTS=$WORK
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$SOUND"
trap 'kill "${GAME_PID:-}" 2>/dev/null || true; kill_xvfb; rm -rf "$WORK" "$SHOTS"' EXIT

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
  cp -r "$data/locale" "$WORK/"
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
  wait_for_first_frame
}

# Waits for the game window and its first frame (the background blue in the top left corner).
wait_for_first_frame() {
  focus_window Kabloom
  local tries
  for tries in $(seq 1 100); do
    shot first
    if [ "$("$PROBE" pixel "$SHOTS/first.xwd" 5 5)" = "005DAD" ]; then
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


# press_until KEY COMMAND...: holds KEY down until COMMAND succeeds (20 s at most), so that a game
# held back by the machine's load still sees the key in one of its frames.
press_until() {
  local key=$1 status=0
  shift
  xdotool keydown "$key"
  wait_until 20 "$@" || status=1
  xdotool keyup "$key"
  sleep 0.1
  return "$status"
}

# The times the log holds the line.
line_count() {
  messages | grep -cxF "$1" || true
}

# key_for_line KEY LINE: holds KEY until the game logs LINE once more.
key_for_line() {
  local before
  before=$(line_count "$2")
  press_until "$1" more_lines_than "$before" "$2" || fail "$1 did not write '$2'"
}

more_lines_than() {
  [ "$(line_count "$2")" -gt "$1" ]
}

# changed_since SHOT X0 Y0 X1 Y1 [PIXELS]: a new shot differs from SHOT in more than PIXELS (200
# unless given) pixels of the rectangle.
changed_since() {
  shot now
  [ "$(diff_in "$1" now "$2" "$3" "$4" "$5")" -gt "${6:-200}" ]
}

# start_against_computer: F4 switches to one player against the computer and F2 starts the game,
# which the computer shows by leaving its corner (the top left square, 40..79 by 0..79); the shot
# "ready" holds the field before. F4 itself shows nothing, so one the loaded game did not see is
# pressed again.
start_against_computer() {
  local attempt
  for attempt in 1 2 3; do
    press F4 0.3
    settled_shot ready
    press_until F2 changed_since ready 40 0 80 80 && return 0
  done
  fail "F4 and F2 did not start a game against the computer"
}

# The result text is drawn at (40, 10) in pure red: how many of its pixels the shot shows.
result_pixels() {
  count_in "$1" 40 5 640 40 FF0000
}

# The score marks: gold squares in the headings of red's and green's parts of the panel, left of the
# panel's gold frame (from x 795).
marks() {
  count_in "$1" 740 "$2" 794 "$(($2 + 22))" F6C446
}
red_marks() { marks "$1" 264; }
green_marks() { marks "$1" 396; }

# The round time, in white right of the status line.
time_pixels() {
  count_in "$1" 465 562 640 598 FFFFFF
}

# green_has_marks N: a new shot shows at least N pixels of green's score marks.
green_has_marks() {
  shot now
  [ "$(green_marks now)" -ge "$1" ]
}

# result_shown, result_gone: a new shot shows the result text, or none of it.
result_shown() {
  shot now
  [ "$(result_pixels now)" -gt 30 ]
}

result_gone() {
  shot now
  [ "$(result_pixels now)" -eq 0 ]
}

# settled_shot NAME: a shot of the field taken once three shots in a row, 0.3 s apart, show the same
# field, so that the game has drawn what the keys released meanwhile made it do. The field stays
# quiet longer than a blast stays (0.45 s), so a blast still on is no settled field.
settled_shot() {
  local tries quiet=0
  shot "$1"
  for tries in $(seq 1 100); do
    sleep 0.3
    shot settling
    if [ "$(diff_in "$1" settling 0 0 640 560)" -eq 0 ]; then
      quiet=$((quiet + 1))
      [ "$quiet" -lt 2 ] || return 0
    else
      quiet=0
      mv "$SHOTS/settling.xwd" "$SHOTS/$1.xwd"
    fi
  done
  fail "the field does not settle"
}

shot() {
  xwd -root -silent -out "$SHOTS/$1.xwd"
}

# The log's messages without time stamps and line ends.
messages() {
  [ -f "$LOG" ] && cut -c 23- "$LOG" | tr -d '\r'
}

has_line() {
  grep -qxF "$1" <(messages)
}

expect_line() {
  wait_until 20 has_line "$1" || fail "no log line '$1'"
}

# diff_in SHOT1 SHOT2 X0 Y0 X1 Y1: how many pixels differ.
diff_in() {
  "$PROBE" diff "$SHOTS/$1.xwd" "$SHOTS/$2.xwd" "$3" "$4" "$5" "$6"
}

# count_in SHOT X0 Y0 X1 Y1 RRGGBB: how many pixels have the colour.
count_in() {
  "$PROBE" count "$SHOTS/$1.xwd" "$2" "$3" "$4" "$5" "$6"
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
  expect_log_ends
  expect_escape_ending
}

expect_log_ends() {
  local hex
  hex=$(tail -c 11 "$LOG" | od -An -tx1 | tr -d ' \n')
  [ "$hex" = "$(printf 'Game end\n\r\n' | od -An -tx1 | tr -d ' \n')" ] || fail "the log does not end with 'Game end'"
}

# The lines one Escape press leaves at the log's end: the frame that takes the key (held, or pressed
# and let go since the frame before) says so and asks the window to close; the next frame, run while
# the close request turns into the quit message, says "WindowClose"; "Game end" last.
ESCAPE_LINE='^(Game: Escape is press|WindowClose)$'
ESCAPE_ENDING='^Game: Escape is press\|WindowClose\|Game end\|$'

expect_escape_ending() {
  local ending
  ending=$(last_run | awk -v start="$ESCAPE_LINE" 'seen || $0 ~ start { seen = 1; printf "%s|", $0 }')
  grep -qE "$ESCAPE_ENDING" <<<"$ending" || fail "the log does not end as one Escape press ends it: '$ending'"
}

# The log's messages before those of the Escape press, each followed by "|".
lines_before_escape() {
  last_run | awk -v start="$ESCAPE_LINE" '$0 ~ start { exit } { printf "%s|", $0 }'
}

# The messages of the latest game in the folder, from its "Game begin" on, without empty lines.
last_run() {
  messages | sed '/^$/d' | awk '/^Game begin$/ { n = 0 } { run[n++] = $0 } END { for (i = 0; i < n; i++) print run[i] }'
}
