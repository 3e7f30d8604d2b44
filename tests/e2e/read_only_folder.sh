#!/bin/bash
# A game folder the player may not write to: the game starts, plays in both modes and ends as always;
# it only loses its log lines and the computer's path file.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/play.sh" "$1" "$2"
prepare_folder
chmod -R a-w "$WORK"
chmod a+rx "$WORK"

# As root nothing is read-only, so the game is then run as nobody.
run_as_player() {
  if [ "$(id -u)" -eq 0 ]; then
    exec setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"
  fi
  exec "$@"
}

start_xvfb 800x600x24
unset SDL_VIDEODRIVER
(cd "$WORK" && run_as_player ./kabloom) &
GAME_PID=$!
focus_window Kabloom
for tries in $(seq 1 100); do
  shot_file=$(mktemp "${TMPDIR:-/tmp}/kabloom-shot-XXXXXX")
  xwd -root -silent -out "$shot_file"
  colour=$("$PROBE" pixel "$shot_file" 5 5)
  [ "$colour" = "005DAD" ] && break
  rm -f "$shot_file"
  sleep 0.1
done
[ "${colour:-}" = "005DAD" ] || fail "the game shows no frame"
mv "$shot_file" "$WORK.before.xwd"

# One player against the computer: the computer's decisions try to write result.dat.
press F4
sleep 0.6
press F2
press Up 1.0
sleep 1.2
xwd -root -silent -out "$WORK.after.xwd"
changed=$("$PROBE" diff "$WORK.before.xwd" "$WORK.after.xwd" 40 0 640 560)
rm -f "$WORK.before.xwd" "$WORK.after.xwd"
[ "$changed" -gt 200 ] || fail "nothing moved in the read-only folder"

press Escape
wait_for_end
[ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE"
[ ! -e "$WORK/gamelog.txt" ] || fail "a log was written into the read-only folder"
[ ! -e "$WORK/result.dat" ] || fail "result.dat was written into the read-only folder"
chmod -R u+w "$WORK"
echo PASS
