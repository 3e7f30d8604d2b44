#!/bin/bash
# A delaying, lossy link between two network namespaces on this machine, for the network game's tests.
#
#   lossy_link.sh up NAME RTT_MS JITTER_MS LOSS_PCT
#   lossy_link.sh down NAME
#
# `up` makes the namespaces NAME-a (10.77.0.1/24) and NAME-b (10.77.0.2/24), each with loopback up and
# one tap device, link0, joined through a VDE hub (in NAME-a) and a wirefilter (in NAME-b) that delays
# every frame in each direction by RTT_MS/2 +- JITTER_MS/2 (uniform), so a round trip takes RTT_MS +-
# JITTER_MS. The wirefilter keeps the frames in order. nftables in each namespace drops LOSS_PCT % (up
# to two decimals) of the packets that come in over the link, so each direction loses LOSS_PCT % and a
# ping, which needs both, about twice that. The kernel here has no netem, hence the user-space wire.
# The MAC addresses and ARP entries are fixed, so no ARP exchange waits on the slow link.
# `down` removes the namespaces, the devices, the daemons and the state folder; it is safe to call for
# a link that is down or half made. Needs root.
set -euo pipefail

readonly kAddressA=10.77.0.1 kAddressB=10.77.0.2
readonly kMacA=02:77:00:00:00:01 kMacB=02:77:00:00:00:02
readonly kDevice=link0

die() {
  echo "lossy_link: $*" >&2
  exit 2
}

state_folder() {
  echo "${KABLOOM_LINK_STATE:-/tmp}/kabloom-link-$1"
}

check_name() {
  [[ $1 =~ ^[A-Za-z0-9_]{1,24}$ ]] || die "the name '$1' is not 1 to 24 letters, digits or _"
}

# `ip netns` keeps its namespaces' names there (its list also asks after every other namespace, and
# complains when one goes away meanwhile).
namespace_exists() {
  [ -e "/run/netns/$1" ]
}

check_number() {
  [[ $2 =~ ^[0-9]+$ ]] || die "$1 '$2' is not a whole number"
}

# Waits up to 5 s for file $1 to exist.
wait_for_file() {
  local tries
  for tries in $(seq 1 50); do
    [ -e "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

# Ends the process group whose leader's id is in file $1, if that group still lives.
end_group() {
  local pid
  [ -f "$1" ] || return 0
  pid=$(tr -cd '0-9' <"$1")
  [ -n "$pid" ] || return 0
  kill -TERM -- "-$pid" 2>/dev/null || true
  local tries
  for tries in $(seq 1 30); do
    kill -0 -- "-$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  kill -KILL -- "-$pid" 2>/dev/null || true
}

# The one-way delay in wirefilter's words: half the round trip, plus or minus half the jitter.
one_way_delay() {
  awk -v rtt="$1" -v jitter="$2" 'BEGIN {
    if (jitter > 0) printf "%g+%gU", rtt / 2, jitter / 2; else printf "%g", rtt / 2 }'
}

# LOSS_PCT (up to two decimals) as a count out of 10000.
loss_in_10000() {
  [[ $1 =~ ^[0-9]+(\.[0-9]{1,2})?$ ]] || die "LOSS_PCT '$1' is not a number with at most two decimals"
  awk -v pct="$1" 'BEGIN { n = int(pct * 100 + 0.5); if (n > 10000) exit 1; print n }' ||
    die "LOSS_PCT '$1' is above 100"
}

# Side $1 (a or b) of link $2: the namespace with loopback, the tap device, its address and the ARP
# entry of the other side, and the nftables table that drops what comes in over the link.
make_side() {
  local side=$1 name=$2 address=$3 mac=$4 peerAddress=$5 peerMac=$6 loss=$7
  local ns="$name-$side"
  ip netns add "$ns"
  ip -n "$ns" link set lo up
  ip -n "$ns" tuntap add dev "$kDevice" mode tap
  ip -n "$ns" link set "$kDevice" address "$mac"
  # No IPv6 on the link: its own chatter would count in the figures of what a game sends.
  ip netns exec "$ns" sysctl -q -w "net.ipv6.conf.$kDevice.disable_ipv6=1" 2>/dev/null || true
  ip -n "$ns" addr add "$address/24" dev "$kDevice"
  ip -n "$ns" link set "$kDevice" up
  ip -n "$ns" neigh replace "$peerAddress" lladdr "$peerMac" dev "$kDevice" nud permanent
  ip netns exec "$ns" nft -f - <<NFT
table inet kabloom_link {
  chain incoming {
    type filter hook input priority 0; policy accept;
    iifname "$kDevice" numgen random mod 10000 < $loss drop
  }
}
NFT
}

up() {
  [ $# -eq 4 ] || die "usage: lossy_link.sh up NAME RTT_MS JITTER_MS LOSS_PCT"
  local name=$1 rtt=$2 jitter=$3 lossPct=$4 loss folder delay
  check_name "$name"
  check_number RTT_MS "$rtt"
  check_number JITTER_MS "$jitter"
  [ "$jitter" -le "$rtt" ] || die "JITTER_MS $jitter is above RTT_MS $rtt"
  loss=$(loss_in_10000 "$lossPct")
  folder=$(state_folder "$name")
  if [ -e "$folder" ] || namespace_exists "$name-a" || namespace_exists "$name-b"; then
    die "the link $name is up already (or half made): run 'lossy_link.sh down $name' first"
  fi
  mkdir -p "$folder"
  # A failure from here on (set -e ends the script) takes down whatever was made.
  # The name is checked to be plain letters and digits, so it can stand in the trap's text.
  trap "down $name >/dev/null 2>&1; echo 'lossy_link: up $name failed' >&2" EXIT
  make_side a "$name" "$kAddressA" "$kMacA" "$kAddressB" "$kMacB" "$loss"
  make_side b "$name" "$kAddressB" "$kMacB" "$kAddressA" "$kMacA" "$loss"

  # Both daemons run in the foreground of a process group of their own, which down ends whole: their
  # own --daemon modes need a sound /dev/null, and both read management commands from their standard
  # input and end when it closes, so a sleep holds it open.
  ip netns exec "$name-a" setsid -f sh -c 'echo $$ >"$1"; sleep infinity | vde_switch --hub --tap "$2" --sock "$3"' \
    hub "$folder/hub.pgid" "$kDevice" "$folder/hub" </dev/null >"$folder/hub.log" 2>&1
  wait_for_file "$folder/hub/ctl" || { cat "$folder/hub.log" >&2; exit 1; }
  delay=$(one_way_delay "$rtt" "$jitter")
  ip netns exec "$name-b" setsid -f sh -c 'echo $$ >"$1"; sleep infinity | wirefilter -v "$2:tap://$3" -d "$4"' \
    wire "$folder/wire.pgid" "$folder/hub" "$kDevice" "$delay" </dev/null >"$folder/wire.log" 2>&1
  wait_for_file "$folder/wire.pgid"
  if ! wait_until_carried "$name" "$rtt"; then
    echo "lossy_link: up $name: the link carries nothing; its daemons said:" >&2
    cat "$folder"/*.log >&2 || true
    exit 1
  fi
  trap - EXIT
}

# Waits for a ping across link $1 of round trip $2 ms to come back (the wire needs a moment to plug
# in): ten tries, each waiting a second longer than the round trip.
wait_until_carried() {
  local tries
  for tries in $(seq 1 10); do
    ip netns exec "$1-a" ping -c 1 -W $(($2 / 1000 + 1)) -q "$kAddressB" >/dev/null 2>&1 && return 0
  done
  return 1
}

down() {
  [ $# -eq 1 ] || die "usage: lossy_link.sh down NAME"
  local name=$1 folder side
  check_name "$name"
  folder=$(state_folder "$name")
  end_group "$folder/wire.pgid"
  end_group "$folder/hub.pgid"
  for side in a b; do
    if namespace_exists "$name-$side"; then
      ip netns delete "$name-$side"
    fi
  done
  rm -rf "$folder"
}

[ "$(id -u)" -eq 0 ] || die "needs root (network namespaces and tap devices)"
case "${1:-}" in
  up) shift; up "$@" ;;
  down) shift; down "$@" ;;
  *) die "usage: lossy_link.sh up NAME RTT_MS JITTER_MS LOSS_PCT | down NAME" ;;
esac
