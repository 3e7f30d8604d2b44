# Sourced by the end-to-end tests and the benchmark: a private X server on a free display, and a wait
# for what a test looks for.

# Starts Xvfb on a display it chooses itself (so tests running side by side never share one) and
# exports DISPLAY; kill_xvfb stops it. $1: the screen, 1024x768x24 unless given; further arguments go
# to Xvfb.
# -noreset: by default the server resets each time its last client leaves, and drops every client that
# is still connecting then. The game connects right after the readiness probe below has left, and while
# the scenarios' short xdotool calls come and go; a dropped game finds no display and runs unseen.
start_xvfb() {
  local screen=${1:-1024x768x24} number_file tries number
  shift || true
  number_file=$(mktemp "${TMPDIR:-/tmp}/kabloom-xvfb-XXXXXX")
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset "$@" 3>"$number_file" >/dev/null 2>&1 &
  XVFB_PID=$!
  for tries in $(seq 1 100); do
    number=$(tr -cd '0-9' <"$number_file")
    if [ -n "$number" ] && DISPLAY=":$number" xdotool getdisplaygeometry >/dev/null 2>&1; then
      rm -f "$number_file"
      export DISPLAY=":$number"
      return 0
    fi
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$number_file"
  kill_xvfb
  echo "Xvfb did not start" >&2
  return 1
}

kill_xvfb() {
  if [ -n "${XVFB_PID:-}" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
  fi
}

# Waits up to $2 seconds for a window named $1 and prints its id. The names are compared here, since
# `xdotool search --name` misses windows whose name is typed UTF-8 (SDL's message boxes).
wait_for_window() {
  local name=$1 seconds=$2 id tries
  for tries in $(seq 1 $((seconds * 10))); do
    for id in $(xdotool search --classname '.*' 2>/dev/null; xdotool search --name '.' 2>/dev/null); do
      if [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$name" ]; then
        echo "$id"
        return 0
      fi
    done
    sleep 0.1
  done
  return 1
}

# Waits up to $2 seconds for process $1 to end; its exit code is left in EXIT_CODE.
wait_for_exit() {
  local pid=$1 seconds=$2 tries
  for tries in $(seq 1 $((seconds * 10))); do
    if ! kill -0 "$pid" 2>/dev/null; then
      EXIT_CODE=0
      wait "$pid" || EXIT_CODE=$?
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# wait_until SECONDS COMMAND...: runs COMMAND until it succeeds, false once SECONDS have passed. A
# loaded machine may hold the game back for a long while, so the tests wait for what they look for.
wait_until() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}
