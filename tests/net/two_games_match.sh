#!/bin/bash
# A match of two round wins played by two real games across the test link (100 ms +-20 ms, 2 % loss):
# the host (`--match 2`, rounds of 5 s from its settings file) in one network namespace, the joiner,
# with no settings of its own, in the other. Nobody moves once F2 starts the first round: when the
# round time runs out the field closes in along its edge, and green's corner goes before red's, so red
# wins both rounds; the second starts by itself. Both screens show red's score marks and the result,
# green's marks never, and both logs have "Round 2 Start" and "Match Over".
# Usage: two_games_match.sh GAME XWD_PROBE. Skipped (exit 77) when not root or without namespaces.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
GAME=$1
PROBE=$2
link="$here/lossy_link.sh"

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: the network match needs root (network namespaces)"
  exit 77
fi
if ! ip netns add "tm$$probe" 2>/dev/null; then
  echo "SKIP: ip netns is not available here"
  exit 77
fi
ip netns delete "tm$$probe"

source "$here/two_games.sh"
fail() {
  two_games_fail "$@"
}
LINK=tm$$
trap 'two_games_stop; "$link" down "$LINK"' EXIT
"$link" up "$LINK" 100 20 2

HOST_FOLDER=$TWO_GAMES_WORK/host
JOIN_FOLDER=$TWO_GAMES_WORK/join
two_games_folder "$HOST_FOLDER"
two_games_folder "$JOIN_FOLDER"
settings=$TWO_GAMES_WORK/host-config
mkdir -p "$settings/kabloom"
printf '[match]\nround_seconds = 5\n' >"$settings/kabloom/settings.toml"
export SDL_AUDIODRIVER=dummy

HOST_COMMAND=(env XDG_CONFIG_HOME="$settings" ./kabloom --host --match 2)
JOIN_COMMAND=(env XDG_CONFIG_HOME="$TWO_GAMES_WORK/no-config" ./kabloom --join @HOST@:@PORT@ --code @CODE@)
two_games_start

# folder_of host|join, has_line SIDE TEXT, wait_for_line SIDE TEXT SECONDS: the side's log.
folder_of() {
  side_variable "$1" FOLDER
}
has_line() {
  cut -c 23- "$(folder_of "$1")/gamelog.txt" 2>/dev/null | tr -d '\r' | grep -qxF "$2"
}
wait_for_line() {
  local tries
  for tries in $(seq 1 $(($3 * 10))); do
    has_line "$1" "$2" && return 0
    sleep 0.1
  done
  return 1
}
# The probes of tests/e2e/play.sh, on a shot of the side's window: the result text in pure red at
# (40, 10); the score marks, gold squares in the headings of red's and green's parts of the panel.
count_in() {
  "$PROBE" count "$TWO_GAMES_WORK/$1.xwd" "$2" "$3" "$4" "$5" "$6"
}
result_pixels() { count_in "$1" 40 5 640 40 FF0000; }
red_marks() { count_in "$1" 740 264 794 286 F6C446; }
green_marks() { count_in "$1" 740 396 794 418 F6C446; }
# red_has_marks SIDE N: a new shot of the side shows at least N pixels of red's marks.
red_has_marks() {
  shot "$1" "$1_now"
  [ "$(red_marks "$1_now")" -ge "$2" ]
}

keyhold_until host F2 20 has_line host "Game Start" || fail "F2 did not start the first round"
wait_for_line join "Game Start" 10 || fail "the first round did not start in the joiner's game"
for side in host join; do
  shot "$side" "$side-round1"
  [ "$(red_marks "$side-round1")" -eq 0 ] && [ "$(green_marks "$side-round1")" -eq 0 ] ||
    fail "a score on the $side's screen before any round was won"
done

for side in host join; do
  wait_until 40 red_has_marks "$side" 20 || fail "red's win of round 1 is not on the $side's screen"
  shot "$side" "$side-won1"
  [ "$(result_pixels "$side-won1")" -gt 30 ] || fail "no result of round 1 on the $side's screen"
  [ "$(green_marks "$side-won1")" -eq 0 ] || fail "green scored on the $side's screen"
done
one_mark=$(red_marks host-won1)
[ "$(red_marks join-won1)" -eq "$one_mark" ] || fail "the two screens show red's score otherwise"

for side in host join; do
  wait_for_line "$side" "Round 2 Start" 20 || fail "no second round in the $side's game"
done
for side in host join; do
  wait_for_line "$side" "Match Over" 40 || fail "the match did not end in the $side's game"
done
for side in host join; do
  wait_until 10 red_has_marks "$side" $((one_mark * 2)) || fail "red's two wins are not on the $side's screen"
  shot "$side" "$side-won2"
  [ "$(result_pixels "$side-won2")" -gt 30 ] || fail "no match result on the $side's screen"
  [ "$(green_marks "$side-won2")" -eq 0 ] || fail "green scored on the $side's screen"
done
! grep -q "went apart" "$HOST_FOLDER/gamelog.txt" "$JOIN_FOLDER/gamelog.txt" || fail "the games went apart"
kill -0 "$HOST_PID" 2>/dev/null && kill -0 "$JOIN_PID" 2>/dev/null || fail "a game ended with the match"
echo PASS
