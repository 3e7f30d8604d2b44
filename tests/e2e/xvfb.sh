# Sourced by the end-to-end tests and the benchmark: a private X server on a free display.

# Starts Xvfb on the first free display from 90 on and exports DISPLAY; kill_xvfb stops it.
# $1: the screen, 1024x768x24 unless given.
start_xvfb() {
  local screen=${1:-1024x768x24} number
  for number in $(seq 90 189); do
    if [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; then
      continue
    fi
    Xvfb ":$number" -screen 0 "$screen" -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    export DISPLAY=":$number"
    local tries
    for tries in $(seq 1 100); do
      if xdotool getdisplaygeometry >/dev/null 2>&1; then
        return 0
      fi
      if ! kill -0 "$XVFB_PID" 2>/dev/null; then
        break  # lost the race for this display; try the next one
      fi
      sleep 0.1
    done
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  done
  echo "no free X display" >&2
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
