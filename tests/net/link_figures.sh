#!/bin/bash
# Prints the figures of a delaying, lossy link (tests/net/lossy_link.sh) as measured across it:
#   link_figures.sh [RTT_MS JITTER_MS LOSS_PCT [PINGS]]     (100 20 2 200 unless given; needs root)
# It brings up a link of its own, then measures: the ping round trip (mean, min, max) and loss over
# PINGS pings; a UDP stream each way (one-way delay, loss, reordering); and what a stream of 60 small
# datagrams a second costs on the link, in bytes a second. It takes the link down at the end, always.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
rtt=${1:-100} jitter=${2:-20} loss=${3:-2} pings=${4:-200}
# The stream: 60 datagrams a second for STREAM_SECONDS, each of STREAM_SIZE bytes of UDP payload.
size=${STREAM_SIZE:-32} seconds=${STREAM_SECONDS:-10}
readonly kRate=60 kPort=34999
name=fig$$
[ "$(id -u)" -eq 0 ] || { echo "link_figures: needs root (network namespaces)" >&2; exit 2; }

trap '"$here/lossy_link.sh" down "$name"' EXIT
"$here/lossy_link.sh" up "$name" "$rtt" "$jitter" "$loss"
echo "link: round trip ${rtt} ms +- ${jitter} ms, ${loss} % lost each way"

# Ping at 20 a second: exactly PINGS requests, each reply awaited 2 s at most (ping's own deadline
# would stop it at the PINGS-th reply and count the requests still on the way as lost), and the whole
# bounded by twice its length.
ping_out=$(timeout $((pings / 10 + 10)) ip netns exec "$name-a" ping -q -n -i 0.05 -c "$pings" -W 2 10.77.0.2 || true)
echo "$ping_out" | awk -v pings="$pings" -v loss="$loss" '
  /packets transmitted/ { sent = $1; got = $4 }
  /^rtt/ { split($4, t, "/"); mean = t[2]; min = t[1]; max = t[3]; mdev = t[4] }
  END {
    printf "ping: %d sent, %d back, %.1f %% lost (a request and its reply: about %.1f %% expected)\n",
      sent, got, sent ? 100 * (sent - got) / sent : 100, 100 * (1 - (1 - loss / 100) ^ 2)
    printf "ping round trip: mean %s ms, min %s ms, max %s ms, mdev %s ms\n", mean, min, max, mdev
  }'

tx_bytes() {
  ip netns exec "$1" cat /sys/class/net/link0/statistics/tx_bytes
}
tx_packets() {
  ip netns exec "$1" cat /sys/class/net/link0/statistics/tx_packets
}

# stream FROM TO ADDRESS: a stream from namespace FROM to TO, its figures and its cost on FROM's side.
stream() {
  local from=$1 to=$2 address=$3 count=$((kRate * seconds)) figures bytes0 packets0 bytes1 packets1 receiver
  ip netns exec "$to" python3 "$here/udp_probe.py" receive "$kPort" $((seconds + 10)) >"$work/stream" &
  receiver=$!
  sleep 0.3
  bytes0=$(tx_bytes "$from")
  packets0=$(tx_packets "$from")
  ip netns exec "$from" python3 "$here/udp_probe.py" send "$address" "$kPort" "$count" "$kRate" "$size"
  bytes1=$(tx_bytes "$from")
  packets1=$(tx_packets "$from")
  wait "$receiver" || true
  figures=$(cat "$work/stream")
  echo "udp $from -> $to: $figures"
  awk -v b=$((bytes1 - bytes0)) -v p=$((packets1 - packets0)) -v s="$seconds" -v size="$size" -v rate="$kRate" \
    -v dir="$from -> $to" 'BEGIN {
      printf "udp %s cost: %d datagrams of %d B payload a second: %.0f B/s as Ethernet frames, %.0f B/s as IP packets (%.0f B each)\n",
        dir, rate, size, b / s, (b - 14 * p) / s, p ? (b - 14 * p) / p : 0 }'
}

work=$(mktemp -d "${TMPDIR:-/tmp}/kabloom-figures-XXXXXX")
trap '"$here/lossy_link.sh" down "$name"; rm -rf "$work"' EXIT
stream "$name-a" "$name-b" 10.77.0.2
stream "$name-b" "$name-a" 10.77.0.1
awk -v rate="$kRate" 'BEGIN {
  printf "budget: 4096 B/s at %d datagrams a second leaves %d B an IP packet, so %d B of UDP payload\n",
    rate, 4096 / rate, 4096 / rate - 28 }'
