#!/bin/bash
# Plays two games against each other across a delaying, lossy link and prints what the link carried:
#
#   two_games_run.sh [OPTION...] -- HOST_COMMAND... -- JOIN_COMMAND...
#
# The host command runs in the link's namespace NAME-a and must print a line "port P, code C"; in the
# join command's words @HOST@, @PORT@ and @CODE@ become the host's address (10.77.0.1), P and C. Each
# game has an X server of its own (see two_games.sh). Options:
#   --link RTT_MS JITTER_MS LOSS_PCT   the link to make (100 20 2)
#   --seconds N                        how long the keys are played (60)
#   --script FILE                      the keys, one step a line, played again and again until the time
#                                      is up: "host|join keytap|keydown|keyup KEY...", "host|join keyhold
#                                      KEY SECONDS", "sleep SECONDS"; # starts a comment
#   --start STEP                       a step played once before the script, e.g. "host keyhold F2 0.5"
#                                      (may be given more than once)
#   --walk HOST_KEYS JOIN_KEYS         without a script: each turn both sides hold one key each, drawn
#                                      from its list (e.g. "Up Down Left Right"), for 0.1 to 0.6 s
#   --host-folder DIR, --join-folder DIR   the commands' working folders (fresh empty ones otherwise)
#   --keep                             leave the games running at the end until Enter is pressed
# At the end it prints, for each direction, the bytes a second the link carried while the keys were
# played (as IP packets and as Ethernet frames) and whether each game still runs; it exits 1 when
# either game ended before the time was up. Needs root.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

usage() {
  sed -n '2,/^# either game/p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

rtt=100 jitter=20 loss=2 seconds=60 script= keep=0
walk_host= walk_join=
starts=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  case "$1" in
    --link) [ $# -ge 4 ] || usage; rtt=$2 jitter=$3 loss=$4; shift 4 ;;
    --seconds) [ $# -ge 2 ] || usage; seconds=$2; shift 2 ;;
    --script) [ $# -ge 2 ] || usage; script=$2; shift 2 ;;
    --start) [ $# -ge 2 ] || usage; starts+=("$2"); shift 2 ;;
    --walk) [ $# -ge 3 ] || usage; walk_host=$2 walk_join=$3; shift 3 ;;
    --host-folder) [ $# -ge 2 ] || usage; HOST_FOLDER=$2; shift 2 ;;
    --join-folder) [ $# -ge 2 ] || usage; JOIN_FOLDER=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    *) usage ;;
  esac
done
[[ $seconds =~ ^[0-9]+$ ]] || usage
[ $# -gt 0 ] || usage
shift
HOST_COMMAND=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  HOST_COMMAND+=("$1")
  shift
done
[ $# -gt 0 ] || usage
shift
JOIN_COMMAND=("$@")
[ "${#HOST_COMMAND[@]}" -gt 0 ] && [ "${#JOIN_COMMAND[@]}" -gt 0 ] || usage
[ -z "$script" ] || [ -f "$script" ] || { echo "two_games_run: no script $script" >&2; exit 2; }

source "$here/two_games.sh"
LINK=run$$
trap 'two_games_stop; "$here/lossy_link.sh" down "$LINK"' EXIT
"$here/lossy_link.sh" up "$LINK" "$rtt" "$jitter" "$loss"
two_games_start
echo "host: port $HOST_PORT, code $JOIN_CODE; output in $HOST_OUT, joiner's in $JOIN_OUT"

# step WORDS...: one step of a script.
step() {
  case "${1:-}" in
    '' | '#'*) ;;
    sleep) sleep "$2" ;;
    host | join)
      case "${2:-}" in
        keytap | keydown | keyup | keyhold) "$2" "$1" "${@:3}" ;;
        *) echo "two_games_run: no step '$*'" >&2; exit 2 ;;
      esac ;;
    *) echo "two_games_run: no step '$*'" >&2; exit 2 ;;
  esac
}

both_run() {
  kill -0 "$HOST_PID" 2>/dev/null && kill -0 "$JOIN_PID" 2>/dev/null
}

# One turn of the walk: both sides hold a key of their own at once.
walk_turn() {
  local hostKeys joinKeys hostKey joinKey
  read -r -a hostKeys <<<"$walk_host"
  read -r -a joinKeys <<<"$walk_join"
  hostKey=${hostKeys[RANDOM % ${#hostKeys[@]}]}
  joinKey=${joinKeys[RANDOM % ${#joinKeys[@]}]}
  keydown host "$hostKey"
  keydown join "$joinKey"
  sleep "0.$((RANDOM % 6 + 1))"
  keyup host "$hostKey"
  keyup join "$joinKey"
}

for start in "${starts[@]}"; do
  read -r -a words <<<"$start"
  step "${words[@]}"
done
read -r a0 ap0 b0 bp0 < <(link_counters)
began=$SECONDS
deadline=$((SECONDS + seconds))
# Every turn plays at least one step that takes time or talks to an X server, so the loop ends.
while [ "$SECONDS" -lt "$deadline" ] && both_run; do
  if [ -n "$script" ]; then
    while read -r -a words && [ "$SECONDS" -lt "$deadline" ]; do
      step "${words[@]}"
    done <"$script"
    sleep 0.01
  elif [ -n "$walk_host" ]; then
    walk_turn
  else
    sleep 1
  fi
done
read -r a1 ap1 b1 bp1 < <(link_counters)
played=$((SECONDS - began))
[ "$played" -gt 0 ] || played=1

awk -v s="$played" -v ab=$((a1 - a0)) -v ap=$((ap1 - ap0)) -v bb=$((b1 - b0)) -v bp=$((bp1 - bp0)) \
  -v link="$rtt ms +- $jitter ms, $loss % lost each way" 'BEGIN {
    printf "link: %s; keys played for %d s\n", link, s
    printf "host -> joiner: %.0f B/s as IP packets (%.1f packets a second), %.0f B/s as Ethernet frames\n",
      (ab - 14 * ap) / s, ap / s, ab / s
    printf "joiner -> host: %.0f B/s as IP packets (%.1f packets a second), %.0f B/s as Ethernet frames\n",
      (bb - 14 * bp) / s, bp / s, bb / s
  }'
status=0
for side in host join; do
  if kill -0 "$(side_variable "$side" PID)" 2>/dev/null; then
    echo "$side: still running"
  else
    echo "$side: ended before the time was up"
    status=1
  fi
done
if [ "$keep" -eq 1 ]; then
  echo "the games run on (displays $HOST_DISPLAY and $JOIN_DISPLAY); Enter ends them"
  read -r _ || true
fi
exit "$status"
