#!/bin/bash
# The two-game harness across a link of 100 ms round trip, with the game of today (no network play
# yet) in both namespaces and a stand-in for the handshake beside each: the host's "port P, code C"
# line is read and its port and code reach the joiner's command; the joiner's handshake crosses the
# delaying link; each side's keys reach its own game alone, and both hold keys at the same time;
# two_games_stop leaves no game, X server or folder behind.
# Usage: two_games_test.sh GAME XWD_PROBE. Skipped (exit 77) when not root or without namespaces.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
GAME=$1
PROBE=$2
link="$here/lossy_link.sh"

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: the two-game test needs root (network namespaces)"
  exit 77
fi
if ! ip netns add "tg$$probe" 2>/dev/null; then
  echo "SKIP: ip netns is not available here"
  exit 77
fi
ip netns delete "tg$$probe"

source "$here/two_games.sh"
fail() {
  two_games_fail "$@"
}
LINK=tg$$
trap 'two_games_stop; "$link" down "$LINK"' EXIT
"$link" up "$LINK" 100 20 0

HOST_FOLDER=$TWO_GAMES_WORK/host
JOIN_FOLDER=$TWO_GAMES_WORK/join
two_games_folder "$HOST_FOLDER"
two_games_folder "$JOIN_FOLDER"
export SDL_AUDIODRIVER=dummy

# The stand-in runs beside the game, which takes over the command's process (and so its window).
HOST_COMMAND=(bash -c "python3 '$here/stub_peer.py' host 0 & exec ./kabloom")
JOIN_COMMAND=(bash -c "python3 '$here/stub_peer.py' join @HOST@ @PORT@ @CODE@ & exec ./kabloom")
two_games_start

[[ $JOIN_CODE =~ ^[A-Z0-9]{8}$ ]] || fail "the code '$JOIN_CODE' was not read"
grep -q "^port $HOST_PORT, code $JOIN_CODE\$" "$HOST_OUT" || fail "port $HOST_PORT, code $JOIN_CODE is not what the host printed"
wait_for_output join "^joined 10\.77\.0\.1:$HOST_PORT in [0-9.]+ ms\$" 20 || fail "the joiner was not welcomed"
wait_for_output host '^welcomed 10\.77\.0\.2$' 5 || fail "the host did not see the joiner come from its namespace"
handshake=$(grep -oE 'in [0-9.]+ ms' "$JOIN_OUT" | tr -dc '0-9.')
awk -v ms="$handshake" 'BEGIN { exit !(ms >= 78) }' || fail "the handshake took $handshake ms, less than the link's round trip"

# The game logs "Game Start" when F2 starts it.
started() {
  grep -q 'Game Start' "$1/gamelog.txt" 2>/dev/null
}
keyhold_until join F2 20 started "$JOIN_FOLDER" || fail "F2 in the joiner's window did not start its game"
sleep 1
! started "$HOST_FOLDER" || fail "F2 in the joiner's window started the host's game"
keyhold_until host F2 20 started "$HOST_FOLDER" || fail "F2 in the host's window did not start its game"

# Red starts at the bottom of column 0 (x 40 to 79) and walks up it with Up, in both games at once.
sleep 1
shot host host_before
shot join join_before
keydown host Up
keydown join Up
walked() {
  shot "$1" "$1_now"
  [ "$("$PROBE" diff "$TWO_GAMES_WORK/$1_before.xwd" "$TWO_GAMES_WORK/$1_now.xwd" 40 0 80 560)" -gt 200 ]
}
host_ms=$(ms_until 20 walked host) || fail "red did not walk in the host's game while both held Up"
join_ms=$(ms_until 20 walked join) || fail "red did not walk in the joiner's game while both held Up"
echo "red walked in the host's game $host_ms ms after Up, in the joiner's $join_ms ms after that"
keyup host Up
keyup join Up

games="$HOST_PID $JOIN_PID"
servers="$HOST_XVFB_PID $JOIN_XVFB_PID"
work=$TWO_GAMES_WORK
two_games_stop
for pid in $games $servers; do
  ! kill -0 "$pid" 2>/dev/null || fail "process $pid outlived two_games_stop"
done
[ ! -e "$work" ] || fail "two_games_stop left $work"
echo PASS
