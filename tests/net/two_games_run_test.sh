#!/bin/bash
# two_games_run.sh with the game of today (no network play yet) and stand-ins for the network: a key
# script and the start steps reach the games, a stream of 60 datagrams a second from the joiner shows
# in the joiner -> host figure and not the other way, and a game that ends early fails the run.
# Usage: two_games_run_test.sh GAME. Skipped (exit 77) when not root or without namespaces.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
GAME=$1

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: the two-game run needs root (network namespaces)"
  exit 77
fi
if ! ip netns add "tr$$probe" 2>/dev/null; then
  echo "SKIP: ip netns is not available here"
  exit 77
fi
ip netns delete "tr$$probe"

fail() {
  echo "FAIL: $*" >&2
  [ -f "$work/out" ] && cat "$work/out" >&2
  exit 1
}
work=$(mktemp -d "${TMPDIR:-/tmp}/kabloom-run-test-XXXXXX")
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/game_folder.sh"
two_games_folder "$work/host"
two_games_folder "$work/join"
export SDL_AUDIODRIVER=dummy

# The joiner starts its game with a script step, the host with a start step.
printf '# F2 starts the game\njoin keyhold F2 0.5\nsleep 0.5\n' >"$work/script"
status=0
"$here/two_games_run.sh" --link 100 20 0 --seconds 8 --script "$work/script" --start "host keyhold F2 0.5" \
  --host-folder "$work/host" --join-folder "$work/join" \
  -- bash -c "python3 '$here/udp_probe.py' receive 35000 30 & python3 '$here/stub_peer.py' host 0 & exec ./kabloom" \
  -- bash -c "python3 '$here/stub_peer.py' join @HOST@ @PORT@ @CODE@ && python3 '$here/udp_probe.py' send @HOST@ 35000 1200 60 32 & exec ./kabloom" \
  >"$work/out" 2>&1 || status=$?
cat "$work/out"
[ "$status" -eq 0 ] || fail "the run failed ($status)"
grep -q 'Game Start' "$work/host/gamelog.txt" || fail "the start step did not reach the host's game"
grep -q 'Game Start' "$work/join/gamelog.txt" || fail "the script did not reach the joiner's game"
up=$(sed -nE 's|^joiner -> host: ([0-9]+) B/s as IP packets.*|\1|p' "$work/out")
down=$(sed -nE 's|^host -> joiner: ([0-9]+) B/s as IP packets.*|\1|p' "$work/out")
[ -n "$up" ] && [ -n "$down" ] || fail "no figures"
[ "$up" -gt $((10 * down + 1000)) ] || fail "the joiner's stream does not show: $up B/s up, $down B/s down"
grep -qx 'host: still running' "$work/out" && grep -qx 'join: still running' "$work/out" || fail "a game did not run on"

# A host whose game ends after 5 s of a 30 s run.
status=0
"$here/two_games_run.sh" --link 10 0 0 --seconds 30 --host-folder "$work/host" --join-folder "$work/join" \
  -- bash -c "python3 '$here/stub_peer.py' host 0 & timeout 5 ./kabloom" \
  -- bash -c "python3 '$here/stub_peer.py' join @HOST@ @PORT@ @CODE@ & exec ./kabloom" >"$work/out" 2>&1 || status=$?
cat "$work/out"
[ "$status" -eq 1 ] || fail "a run whose host ended early did not fail ($status)"
grep -qx 'host: ended before the time was up' "$work/out" || fail "the host's early end was not told"
played=$(sed -nE 's|.*keys played for ([0-9]+) s$|\1|p' "$work/out")
[ "$played" -lt 30 ] || fail "the run went on for $played s after the host ended"
echo PASS
