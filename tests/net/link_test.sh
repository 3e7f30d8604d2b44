#!/bin/bash
# The delaying, lossy link of the network tests, brought up at 100 ms round trip, +-20 ms and 2 % loss:
# loopback works on both sides, pings and UDP in both directions are delayed, some packets are lost but
# not too many, a second `up` of the same name is refused, and `down` leaves nothing behind, twice.
# The delays are checked from below (the wire can only add to them) and loosely from above.
# Skipped (exit 77) when not root or where network namespaces cannot be made.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
link="$here/lossy_link.sh"
name=lt$$

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: the link test needs root (network namespaces and tap devices)"
  exit 77
fi
if ! ip netns add "${name}probe" 2>/dev/null; then
  echo "SKIP: ip netns is not available here"
  exit 77
fi
ip netns delete "${name}probe"
for tool in vde_switch wirefilter nft ping python3; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (see scripts/deps)" >&2; exit 1; }
done

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

trap '"$link" down "$name"' EXIT
"$link" up "$name" 100 20 2
state=/tmp/kabloom-link-$name
daemons="$(cat "$state/hub.pgid") $(cat "$state/wire.pgid")"

for side in a b; do
  ip netns exec "$name-$side" ping -q -c 1 -W 2 127.0.0.1 >/dev/null || fail "loopback is down in $name-$side"
done

! "$link" up "$name" 10 0 0 2>/dev/null || fail "a second up of the same link was not refused"

# 200 pings, 20 a second, each reply awaited 2 s at most, 30 s in all.
ping_out=$(timeout 30 ip netns exec "$name-a" ping -q -n -i 0.05 -c 200 -W 2 10.77.0.2 || true)
echo "$ping_out"
read -r sent got < <(echo "$ping_out" | awk '/packets transmitted/ { print $1, $4 }')
IFS=/ read -r min mean max _ < <(echo "$ping_out" | awk '/^rtt/ { print $4 }')
[ "$got" -gt 0 ] || fail "no ping came back"
awk -v min="$min" 'BEGIN { exit !(min >= 78) }' || fail "a round trip of $min ms is shorter than 100 - 20 ms"
awk -v mean="$mean" 'BEGIN { exit !(mean >= 85 && mean <= 250) }' || fail "the mean round trip $mean ms is far from 100 ms"
awk -v sent="$sent" -v got="$got" 'BEGIN { exit !(100 * (sent - got) < 10 * sent) }' ||
  fail "$((sent - got)) of $sent pings were lost, 10 % or more"

# udp FROM TO ADDRESS: 500 datagrams, 100 a second, each delayed by at least 40 - 10 ms minus slack;
# of 1000 datagrams at 2 % loss, the chance that none is lost is below 1 in 10^8.
lost_total=0
udp() {
  local figures
  ip netns exec "$name-$2" python3 "$here/udp_probe.py" receive 34999 20 >"$state/udp" &
  local receiver=$!
  sleep 0.3
  ip netns exec "$name-$1" python3 "$here/udp_probe.py" send "$3" 34999 500 100 32
  wait "$receiver" || fail "no UDP datagram went from $name-$1 to $name-$2"
  figures=$(cat "$state/udp")
  echo "udp $1 -> $2: $figures"
  local received delayMin
  received=$(echo "$figures" | grep -o 'received=[0-9]*' | cut -d= -f2)
  delayMin=$(echo "$figures" | grep -o 'delay_min=[0-9.]*' | cut -d= -f2)
  awk -v d="$delayMin" 'BEGIN { exit !(d >= 38) }' || fail "UDP from $1 to $2 took $delayMin ms, less than 40 ms"
  [ "$received" -ge 450 ] || fail "UDP from $1 to $2 lost $((500 - received)) of 500, 10 % or more"
  lost_total=$((lost_total + 500 - received))
}
udp a b 10.77.0.2
udp b a 10.77.0.1
[ "$lost_total" -gt 0 ] || fail "no UDP datagram was lost"

"$link" down "$name"
"$link" down "$name" || fail "a second down failed"
[ ! -e "/run/netns/$name-a" ] && [ ! -e "/run/netns/$name-b" ] || fail "a namespace is left"
[ ! -e "$state" ] || fail "the state folder $state is left"
for group in $daemons; do
  ! kill -0 -- "-$group" 2>/dev/null || fail "the link's process group $group still runs"
done
echo PASS
