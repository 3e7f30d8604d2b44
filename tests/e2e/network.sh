#!/bin/bash
# Two real games on loopback, each on an X server of its own and played with its own keys: the host
# (red) and the joiner (green). A wrong code is refused; green walks on both screens; a pause from the
# joiner pauses both; green's bomb blasts on both (the result stands on both screens), all while
# another process floods the host's port; Escape on the joiner ends both; Escape on a host that waits
# stops it; Escape on the host ends both; the host killed is noticed by the joiner.
# Usage: network.sh GAME PROBE
set -euo pipefail
GAME=$1
PROBE=$2
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/kabloom-net-XXXXXX")
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER
declare -A DISPLAY_OF PID_OF XVFB_OF
cleanup() {
  local side
  for side in "${!PID_OF[@]}"; do kill -9 "${PID_OF[$side]}" 2>/dev/null || true; done
  for side in "${!XVFB_OF[@]}"; do kill "${XVFB_OF[$side]}" 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  local side
  echo "FAIL: $*" >&2
  for side in host joiner; do
    if [ -f "$WORK/$side/gamelog.txt" ]; then
      echo "--- $side gamelog.txt" >&2
      tr -d '\r' <"$WORK/$side/gamelog.txt" >&2
      cat "$WORK/$side/err.txt" >&2 2>/dev/null || true
    fi
  done
  exit 1
}

# A folder of its own for each side, with an open field as the only map.
prepare() {
  local side=$1 data row
  data=$(dirname "$GAME")
  rm -rf "$WORK/$side"
  mkdir -p "$WORK/$side/map"
  cp "$GAME" "$WORK/$side/kabloom"
  cp "$data/Config.xml" "$WORK/$side/"
  cp -r "$data/Image" "$data/Sound" "$WORK/$side/"
  {
    echo 0
    for row in $(seq 13); do echo 0-0-0-0-0-0-0-0-0-0-0-0-0-0-0; done
  } >"$WORK/$side/map/open.map"
}

screen_for() {
  if [ -z "${DISPLAY_OF[$1]:-}" ]; then
    XVFB_PID=
    start_xvfb 800x600x24
    DISPLAY_OF[$1]=$DISPLAY
    XVFB_OF[$1]=$XVFB_PID
  fi
}

# on SIDE COMMAND...: runs COMMAND with the side's display.
on() {
  local side=$1
  shift
  DISPLAY=${DISPLAY_OF[$side]} "$@"
}

launch() {
  local side=$1
  shift
  screen_for "$side"
  (cd "$WORK/$side" && DISPLAY=${DISPLAY_OF[$side]} exec ./kabloom --window "$@" >out.txt 2>err.txt) &
  PID_OF[$side]=$!
}

messages() {
  [ -f "$WORK/$1/gamelog.txt" ] && cut -c 23- "$WORK/$1/gamelog.txt" | tr -d '\r'
}
has_line() {
  grep -qxF "$2" <(messages "$1")
}
line_count() {
  messages "$1" | grep -cxF "$2" || true
}
expect_line() {
  wait_until 20 has_line "$1" "$2" || fail "no log line '$2' on the $1's side"
}

shot() {
  on "$1" xwd -root -silent -out "$WORK/$1-$2.xwd"
}
diff_in() {
  "$PROBE" diff "$WORK/$1-$2.xwd" "$WORK/$1-$3.xwd" "$4" "$5" "$6" "$7"
}
changed_since() {
  shot "$1" now
  [ "$(diff_in "$1" "$2" now "$3" "$4" "$5" "$6")" -gt 200 ]
}
shows_frame() {
  shot "$1" first
  [ "$("$PROBE" pixel "$WORK/$1-first.xwd" 5 5)" = "005DAD" ]
}
result_shown() {
  shot "$1" now
  [ "$("$PROBE" count "$WORK/$1-now.xwd" 40 5 640 40 FF0000)" -gt 30 ]
}

focus() {
  local id
  id=$(on "$1" bash -c 'source "$0"; wait_for_window Kabloom 30' "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh") \
    || fail "no window on the $1's side"
  on "$1" xdotool windowfocus --sync "$id" 2>/dev/null || true
}

# press_until SIDE KEY COMMAND...: holds KEY on the side until COMMAND succeeds (20 s at most).
press_until() {
  local side=$1 key=$2 status=0
  shift 2
  on "$side" xdotool keydown "$key"
  wait_until 20 "$@" || status=1
  on "$side" xdotool keyup "$key"
  sleep 0.1
  return "$status"
}
more_lines_than() {
  [ "$(line_count "$1" "$3")" -gt "$2" ]
}
key_for_line() {
  local side=$1 key=$2 line=$3 before
  before=$(line_count "$side" "$line")
  press_until "$side" "$key" more_lines_than "$side" "$before" "$line" || fail "$key on the $side's side did not write '$line'"
}

wait_end() {
  wait_for_exit "${PID_OF[$1]}" "$2" || fail "the $1's game did not end"
  unset "PID_OF[$1]"
}

# A host on a port of its own and its code; the joiner in with it, both showing the game.
PORT=$((20000 + RANDOM % 20000))
start_host() {
  prepare host
  launch host --host "$PORT"
  wait_until 20 grep -q '^port ' "$WORK/host/out.txt" || fail "the host printed no port and code"
  CODE=$(sed -n 's/^port [0-9]*, code \([A-Z0-9]*\)$/\1/p' "$WORK/host/out.txt")
  [ "${#CODE}" -eq 8 ] || fail "no code of 8 characters in '$(cat "$WORK/host/out.txt")'"
  grep -qxF "port $PORT, code $CODE" "$WORK/host/out.txt" || fail "the port line is not as told"
  focus host
}
start_pair() {
  start_host
  prepare joiner
  launch joiner --join "127.0.0.1:$PORT" --code "$CODE"
  focus joiner
  wait_until 20 shows_frame host || fail "the host shows no frame"
  wait_until 20 shows_frame joiner || fail "the joiner shows no frame"
  messages host | grep -qE '^Network: the other player joined; round trip [0-9]+ ms, input delay [0-9]+ frames$' \
    || fail "the host did not log the joiner"
}

# ---- a wrong code is refused, the host goes on waiting
start_host
prepare joiner
wrong=$( [ "$CODE" = ACDEFGHJ ] && echo ACDEFGHK || echo ACDEFGHJ )
status=0
(cd "$WORK/joiner" && ./kabloom --window --join "127.0.0.1:$PORT" --code "$wrong" >out.txt 2>err.txt) || status=$?
[ "$status" -eq 1 ] || fail "a wrong code gave exit code $status"
grep -qxF "kabloom: cannot join 127.0.0.1:$PORT: the host refused the join code" "$WORK/joiner/err.txt" \
  || fail "the joiner was not told: $(cat "$WORK/joiner/err.txt")"
expect_line host "Network: a player with a wrong join code was refused"
! grep -q "$CODE" "$WORK/host/gamelog.txt" || fail "the host's log shows the code"

# ---- the game: green walks, a pause from the joiner, green's bomb blasts on both screens; all the
# while another process floods the host's port with random datagrams
(
  for i in $(seq 1 3000); do
    head -c $((1 + RANDOM % 1400)) /dev/urandom >"/dev/udp/127.0.0.1/$PORT" 2>/dev/null || true
    [ $((i % 100)) -ne 0 ] || sleep 0.2
  done
) &
FLOOD_PID=$!
launch joiner --join "127.0.0.1:$PORT" --code "$CODE"
focus joiner
wait_until 20 shows_frame joiner || fail "the joiner shows no frame"
key_for_line host F2 "Game Start"
expect_line joiner "Game Start"
sleep 0.5
shot host before
shot joiner before
# green starts in the top left square (40..79 by 40..79) and walks right along row 0; the joiner's
# arrow keys drive it
press_until joiner Right changed_since joiner before 80 40 240 80 || fail "green did not walk on the joiner's screen"
wait_until 20 changed_since host before 80 40 240 80 || fail "green did not walk on the host's screen"
[ "$(diff_in host before now 40 480 640 560)" -eq 0 ] || fail "red moved on the host's screen"

key_for_line joiner F3 "Game Pause"
expect_line host "Game Pause"
key_for_line joiner F3 "Game Play"
expect_line host "Game Play"

# green lays a bomb with the joiner's Right Ctrl and stays on it: the blast decides the game on both
before=$(line_count host "Game Start")
on joiner xdotool keydown Control_R
sleep 0.3
on joiner xdotool keyup Control_R
wait_until 20 result_shown joiner || fail "no result on the joiner's screen"
wait_until 20 result_shown host || fail "no result on the host's screen"

kill "$FLOOD_PID" 2>/dev/null || true

# ---- Escape on the joiner ends both
on joiner xdotool key Escape
wait_end joiner 20
[ "$EXIT_CODE" -eq 0 ] || fail "the joiner's exit code $EXIT_CODE"
wait_end host 20
[ "$EXIT_CODE" -eq 0 ] || fail "the host's exit code $EXIT_CODE"
has_line host "Network: the other player left" || fail "the host did not log that the other player left"
has_line joiner "Game: Escape is press" || fail "the joiner did not log its Escape"

# ---- Escape on a host that waits stops the wait
start_host
on host xdotool key Escape
wait_end host 20
[ "$EXIT_CODE" -eq 0 ] || fail "the waiting host's exit code $EXIT_CODE"
has_line host "Network: the host stopped waiting for the other player" || fail "the host did not log that it stopped waiting"

# ---- Escape on the host ends both
start_pair
on host xdotool key Escape
wait_end host 20
wait_end joiner 20
[ "$EXIT_CODE" -eq 0 ] || fail "the joiner's exit code $EXIT_CODE"
has_line joiner "Network: the other player left" || fail "the joiner did not log that the other player left"

# ---- the host killed: the joiner notices and ends
start_pair
kill -9 "${PID_OF[host]}"
killed=$(date +%s%N)
unset "PID_OF[host]"
lost() {
  messages joiner | grep -qE '^Network: (nothing heard from the other player for 2 s: the connection is lost|the connection to the other player is lost)$'
}
wait_until 20 lost || fail "the joiner did not log the lost connection"
echo "the joiner noticed the host gone $(( ($(date +%s%N) - killed) / 1000000 )) ms after it was killed"
wait_end joiner 20
echo PASS
