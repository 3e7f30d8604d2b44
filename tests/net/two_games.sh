# Sourced by the network game's tests and figures: two games, a host in one namespace of a link
# (tests/net/lossy_link.sh) and a joiner in the other, each on a private X server of its own, with
# keys scripted per side.
#
#   source tests/net/two_games.sh
#   LINK=NAME                               a link that is up: the host runs in NAME-a, the joiner in NAME-b
#   HOST_COMMAND=(game --host 34127)        run in HOST_FOLDER; prints a line "port P, code C"
#   JOIN_COMMAND=(game --join @HOST@:@PORT@ --code @CODE@)   @HOST@, @PORT@, @CODE@ are filled in
#   two_games_start                         both games up, each with its window found and focused
#   keytap host F2; keyhold join Up 0.5; keydown host Left; keyup host Left
#   keyhold_until join F3 10 COMMAND...   holds F3 until COMMAND succeeds, 10 s at most
#   shot host NAME                          an xwd picture of the host's window: $TWO_GAMES_WORK/NAME.xwd
#   wait_for_output join 'PATTERN' 10       the joiner's output shows PATTERN (grep -E) within 10 s
#   ms_until 10 COMMAND...                  prints the ms until COMMAND succeeded, 10 s at most
#   link_counters                           sent so far by each side: "A_BYTES A_PACKETS B_BYTES B_PACKETS"
#   two_games_stop                          ends both games, the X servers and the work folder
#
# Sourcing sets no trap: the caller's own ends both, e.g. trap 'two_games_stop; lossy_link.sh down NAME' EXIT.
# Set before two_games_start, all optional: HOST_FOLDER and JOIN_FOLDER (the commands' working folders,
# fresh empty ones in the work folder unless given), TWO_GAMES_SCREEN (800x600x24), TWO_GAMES_WAIT
# (seconds to wait for the host's line and each window, 30). After it: HOST_PID, JOIN_PID, HOST_PORT,
# JOIN_CODE, HOST_WINDOW, JOIN_WINDOW, HOST_DISPLAY, JOIN_DISPLAY, and HOST_OUT and JOIN_OUT (files with
# each game's standard output and error).
#
# One X server each, as on two machines: SDL takes keys only in the window that has the keyboard's
# focus, and one server has one keyboard, so a key held down for one game walks the other's player
# too as soon as its window takes the focus (tried with two games of today). The servers run in this
# namespace; the games reach them through the socket file /tmp/.X11-unix/X<n>, since the socket in
# the abstract namespace, which Xlib tries first, belongs to the network namespace the server runs in.

TWO_GAMES_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$TWO_GAMES_DIR/../e2e/xvfb.sh"
source "$TWO_GAMES_DIR/game_folder.sh"
readonly kHostAddress=10.77.0.1

TWO_GAMES_WORK=$(mktemp -d "${TMPDIR:-/tmp}/kabloom-two-games-XXXXXX")

two_games_fail() {
  echo "FAIL: $*" >&2
  local side
  for side in HOST JOIN; do
    local out="${side}_OUT"
    if [ -n "${!out:-}" ] && [ -f "${!out}" ]; then
      echo "--- output of the ${side,,} game" >&2
      tail -n 40 "${!out}" >&2
    fi
  done
  exit 1
}

# The process ids of $1 and of all that descend from it.
process_tree() {
  local child
  echo "$1"
  for child in $(pgrep -P "$1" 2>/dev/null); do
    process_tree "$child"
  done
}

# Waits up to $2 seconds for a mapped window of process $1 (or a process it started); prints its id.
window_of() {
  local pid=$1 seconds=$2 tries id member
  for tries in $(seq 1 $((seconds * 10))); do
    for member in $(process_tree "$pid"); do
      id=$(xdotool search --onlyvisible --pid "$member" 2>/dev/null | head -n 1)
      if [ -n "$id" ]; then
        echo "$id"
        return 0
      fi
    done
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# wait_for_output host|join PATTERN SECONDS: true once the game's output has a line matching PATTERN.
wait_for_output() {
  local out tries
  out=$(side_variable "$1" OUT)
  for tries in $(seq 1 $(($3 * 10))); do
    grep -qE "$2" "$out" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# side_variable host|join NAME: the value of HOST_NAME or JOIN_NAME.
side_variable() {
  local variable
  case "$1" in
    host) variable="HOST_$2" ;;
    join) variable="JOIN_$2" ;;
    *) two_games_fail "no side '$1' (host or join)" ;;
  esac
  echo "${!variable}"
}

# run_in NAMESPACE DISPLAY FOLDER OUT COMMAND...: COMMAND in NAMESPACE and FOLDER, in the background.
run_in() {
  local namespace=$1 display=$2 folder=$3 out=$4
  shift 4
  (cd "$folder" && exec ip netns exec "$namespace" env -u SDL_VIDEODRIVER DISPLAY="$display" "$@") >"$out" 2>&1 &
}

# start_side_display host|join: a private X server for the side, in HOST_DISPLAY or JOIN_DISPLAY.
start_side_display() {
  local side=${1^^}
  start_xvfb "${TWO_GAMES_SCREEN:-800x600x24}" || two_games_fail "no X server for the $1 side"
  # unix:N: a local socket, never TCP.
  printf -v "${side}_DISPLAY" 'unix:%s' "${DISPLAY#:}"
  printf -v "${side}_XVFB_PID" '%s' "$XVFB_PID"
  XVFB_PID=
  unset DISPLAY
}

two_games_start() {
  local wait=${TWO_GAMES_WAIT:-30} line word
  [ -n "${LINK:-}" ] || two_games_fail "LINK names no link"
  ip netns exec "$LINK-a" true 2>/dev/null || two_games_fail "the link $LINK is not up"
  [ "${#HOST_COMMAND[@]}" -gt 0 ] && [ "${#JOIN_COMMAND[@]}" -gt 0 ] || two_games_fail "HOST_COMMAND or JOIN_COMMAND is empty"
  HOST_FOLDER=${HOST_FOLDER:-$TWO_GAMES_WORK/host}
  JOIN_FOLDER=${JOIN_FOLDER:-$TWO_GAMES_WORK/join}
  mkdir -p "$HOST_FOLDER" "$JOIN_FOLDER"
  HOST_OUT=$TWO_GAMES_WORK/host.out
  JOIN_OUT=$TWO_GAMES_WORK/join.out

  start_side_display host
  start_side_display join
  run_in "$LINK-a" "$HOST_DISPLAY" "$HOST_FOLDER" "$HOST_OUT" "${HOST_COMMAND[@]}"
  HOST_PID=$!
  wait_for_output host 'port [0-9]+, code [A-Z0-9]+' "$wait" || two_games_fail "the host printed no 'port P, code C' line"
  line=$(grep -oE 'port [0-9]+, code [A-Z0-9]+' "$HOST_OUT" | head -n 1)
  HOST_PORT=$(echo "$line" | sed -E 's/port ([0-9]+), .*/\1/')
  JOIN_CODE=$(echo "$line" | sed -E 's/.*code ([A-Z0-9]+)/\1/')
  HOST_WINDOW=$(DISPLAY=$HOST_DISPLAY window_of "$HOST_PID" "$wait") || two_games_fail "the host shows no window"
  DISPLAY=$HOST_DISPLAY xdotool windowfocus --sync "$HOST_WINDOW"

  local joinCommand=()
  for word in "${JOIN_COMMAND[@]}"; do
    word=${word//@HOST@/$kHostAddress}
    word=${word//@PORT@/$HOST_PORT}
    joinCommand+=("${word//@CODE@/$JOIN_CODE}")
  done
  run_in "$LINK-b" "$JOIN_DISPLAY" "$JOIN_FOLDER" "$JOIN_OUT" "${joinCommand[@]}"
  JOIN_PID=$!
  JOIN_WINDOW=$(DISPLAY=$JOIN_DISPLAY window_of "$JOIN_PID" "$wait") || two_games_fail "the joiner shows no window"
  DISPLAY=$JOIN_DISPLAY xdotool windowfocus --sync "$JOIN_WINDOW"
}

# on_side host|join COMMAND...: COMMAND with the side's X server as its display.
on_side() {
  local display
  display=$(side_variable "$1" DISPLAY)
  shift
  DISPLAY=$display "$@"
}

# side_keys host|join XDOTOOL_KEY_COMMAND...: the key command in the side's window, which is given the
# keyboard's focus first, whatever took it since (focusing a window that has it already sends the game
# nothing).
# Two calls, so that the keys go in through XTEST, as a keyboard's would (chained after windowfocus,
# xdotool would send them to the window with XSendEvent).
side_keys() {
  on_side "$1" xdotool windowfocus --sync "$(side_variable "$1" WINDOW)"
  on_side "$1" xdotool "${@:2}"
}

# keytap SIDE KEY...: presses each key in the side's window for a tenth of a second. A game that polls
# the keyboard once a frame can miss a press shorter than a frame: keyhold_until is the sure way.
keytap() {
  local key
  for key in "${@:2}"; do
    keyhold "$1" "$key" 0.1
  done
}

# keyhold_until SIDE KEY SECONDS COMMAND...: holds KEY down until COMMAND succeeds, at most SECONDS;
# false when it never did.
keyhold_until() {
  local side=$1 key=$2 tries status=1
  keydown "$side" "$key"
  for tries in $(seq 1 $(($3 * 10))); do
    if "${@:4}"; then
      status=0
      break
    fi
    sleep 0.1
  done
  keyup "$side" "$key"
  return "$status"
}

# keydown SIDE KEY / keyup SIDE KEY: holds a key down in the side's window, lets it go.
keydown() {
  side_keys "$1" keydown "$2"
}
keyup() {
  side_keys "$1" keyup "$2"
}

# keyhold SIDE KEY SECONDS: holds the key down that long (the games poll the keyboard every frame).
keyhold() {
  keydown "$1" "$2"
  sleep "$3"
  keyup "$1" "$2"
}

# ms_until SECONDS COMMAND...: runs COMMAND until it succeeds, SECONDS at most, and prints the
# milliseconds that took (false when it never did): e.g. from a key to a change seen in a shot.
ms_until() {
  local start now deadline=$((SECONDS + $1))
  start=$(date +%s%N)
  until "${@:2}"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.01
  done
  now=$(date +%s%N)
  echo $(((now - start) / 1000000))
}

# shot SIDE NAME: the side's window as $TWO_GAMES_WORK/NAME.xwd.
shot() {
  on_side "$1" xwd -silent -id "$(side_variable "$1" WINDOW)" -out "$TWO_GAMES_WORK/$2.xwd"
}

# What each side has sent over the link so far, as "A_BYTES A_PACKETS B_BYTES B_PACKETS" (the bytes
# of Ethernet frames: 14 a packet more than the IP packets in them).
link_counters() {
  local side statistics=/sys/class/net/link0/statistics
  for side in a b; do
    printf '%s %s ' "$(ip netns exec "$LINK-$side" cat $statistics/tx_bytes)" \
      "$(ip netns exec "$LINK-$side" cat $statistics/tx_packets)"
  done
  echo
}

# end_game PID: TERM, then KILL after 5 s; the game's exit code is left in EXIT_CODE.
end_game() {
  [ -n "$1" ] || return 0
  kill -TERM "$1" 2>/dev/null || true
  wait_for_exit "$1" 5 || { kill -KILL "$1" 2>/dev/null || true; wait "$1" 2>/dev/null || true; }
}

two_games_stop() {
  end_game "${JOIN_PID:-}"
  end_game "${HOST_PID:-}"
  JOIN_PID= HOST_PID=
  XVFB_PID=${JOIN_XVFB_PID:-}
  kill_xvfb
  XVFB_PID=${HOST_XVFB_PID:-}
  kill_xvfb
  HOST_XVFB_PID= JOIN_XVFB_PID=
  rm -rf "$TWO_GAMES_WORK"
}
