#!/bin/bash
# The network game's figures across the test link (as root): two network namespaces joined by a link
# of 100 ms round trip, +-20 ms jitter and 2 % loss each way (tests/net/lossy_link.sh), the host of a
# scripted game without a window in one and the joiner in the other, for SECONDS (600 unless given).
# Prints each side's figures: frames played and whether the games went apart, the longest time
# between two frames played, own key to its frame, the bytes a second each way, the processor time of
# a frame. Exits non-zero when a side went apart or lost the other.
# Usage: bench/net_figures.sh BUILD [SECONDS [RTT_MS JITTER_MS LOSS_PCT]]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "$1" && pwd)
seconds=${2:-600}
rtt=${3:-100}
jitter=${4:-20}
loss=${5:-2}
figures="$build/bench/net_figures"
link="kbnf$$"
if [ "$(id -u)" -ne 0 ]; then
  echo "net_figures: needs root for the network namespaces" >&2
  exit 77
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/kabloom-net-figures-XXXXXX")
trap '"$root/tests/net/lossy_link.sh" down "$link" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
"$root/tests/net/lossy_link.sh" up "$link" "$rtt" "$jitter" "$loss" >/dev/null
echo "net_figures: a link of ${rtt} ms +-${jitter} ms, ${loss} % loss, a game of ${seconds} s"
ip netns exec "$link-a" "$figures" host 34127 ACDEFGHJ "$seconds" >"$work/host.txt" 2>&1 &
host=$!
sleep 0.5
status=0
ip netns exec "$link-b" "$figures" join 10.77.0.1:34127 ACDEFGHJ "$((seconds + 5))" >"$work/join.txt" 2>&1 || status=$?
wait "$host" || status=$?
grep -v '^port ' "$work/host.txt"
cat "$work/join.txt"
exit "$status"
