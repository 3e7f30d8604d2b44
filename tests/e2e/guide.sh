#!/bin/bash
# The guide on (`guide = true` in the settings file), in Chinese and then in English: the prompt in
# Ready, the note of the mode after F4, the mute mark after M, the banner while paused, red's bombs
# after it picks up an item, and the result over the field once red's own bomb catches it; then, in
# English, the prompt of a match against the bomber. Each is looked for where the guide draws it; the
# English screens differ from the Chinese ones where the texts are.
# KABLOOM_KEEP_SHOTS=FOLDER keeps the screenshots there, for looking at them.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/play.sh" "$1" "$2"

GOLD=F6C446   # the edge of the guide's banners
# The open field with an extra bomb just above red's corner (row 11, column 0).
ITEM_FIELD="0"$'\n'
for row in $(seq 0 12); do
  if [ "$row" -eq 11 ]; then
    ITEM_FIELD+="101-0-0-0-0-0-0-0-0-0-0-0-0-0-0"$'\n'
  else
    ITEM_FIELD+="0-0-0-0-0-0-0-0-0-0-0-0-0-0-0"$'\n'
  fi
done

# gold_in SHOT X0 Y0 X1 Y1: a new shot, named SHOT, shows the banners' gold edge there.
gold_in() {
  shot "$1"
  [ "$(count_in "$1" "$2" "$3" "$4" "$5" "$GOLD")" -gt 100 ]
}

gold_gone() {
  shot now
  [ "$(count_in now "$1" "$2" "$3" "$4" "$GOLD")" -eq 0 ]
}

# play_guided LANG: one game, its screens kept as LANG_NAME.
play_guided() {
  local lang=$1
  wait_until 20 gold_in "${lang}_prompt" 80 200 600 320 || fail "$lang: no prompt in Ready"
  settled_shot "${lang}_prompt"
  press_until F4 gold_in "${lang}_mode" 80 40 600 80 || fail "$lang: F4 shows no mode"
  sleep 0.6   # the key gate
  press F4 0.3
  wait_until 20 gold_gone 80 40 600 80 || fail "$lang: the note of the mode stays"
  settled_shot "${lang}_ready_again"
  key_for_line F2 "Game Start"
  wait_until 20 gold_gone 80 200 600 320 || fail "$lang: the prompt stays in play"
  press_until m gold_in "${lang}_muted" 566 8 634 34 || fail "$lang: M shows no mute mark"
  sleep 0.6
  press_until F3 gold_in "${lang}_paused" 160 240 520 280 || fail "$lang: F3 shows no pause banner"
  sleep 0.6
  press_until F3 gold_gone 160 240 520 280 || fail "$lang: the pause banner stays"
  sleep 0.6
  press_until m gold_gone 566 8 634 34 || fail "$lang: the mute mark stays"
  settled_shot "${lang}_before_pickup"
  # red's bar in the panel, 657..787 by 266..283, counts its bombs
  press_until Up changed_since "${lang}_before_pickup" 657 266 788 284 10 || fail "$lang: the pick-up shows in no count"
  settled_shot "${lang}_picked_up"
  # red's column: red may have walked on past the item
  press_until Control_R changed_since "${lang}_picked_up" 40 40 80 560 50 || fail "$lang: Right Ctrl laid no bomb"
  wait_until 20 result_shown || fail "$lang: no result after the blast"
  cp "$SHOTS/now.xwd" "$SHOTS/${lang}_caught.xwd"
  wait_until 20 gold_in "${lang}_result" 120 200 560 320 || fail "$lang: no result over the field"
  settled_shot "${lang}_result"
  quit_game
  if [ -n "${KABLOOM_KEEP_SHOTS:-}" ]; then
    mkdir -p "$KABLOOM_KEEP_SHOTS"
    cp "$SHOTS/${lang}"_*.xwd "$KABLOOM_KEEP_SHOTS/"
  fi
}

export XDG_CONFIG_HOME="$WORK/config"
mkdir -p "$XDG_CONFIG_HOME/kabloom"
printf '[display]\nguide = true\n' >"$XDG_CONFIG_HOME/kabloom/settings.toml"
start_game "$ITEM_FIELD"
play_guided zh
kill_xvfb

printf '[display]\nguide = true\nlanguage = "en"\n' >"$XDG_CONFIG_HOME/kabloom/settings.toml"
rm -f "$LOG"
launch
wait_for_first_frame
play_guided en

# Where the texts are, the English screens are not the Chinese ones.
for screen in "prompt 80 200 600 320" "mode 80 40 600 80" "muted 566 8 634 34" "paused 160 240 520 280" \
  "picked_up 657 266 788 284" "result 120 200 560 320"; do
  set -- $screen
  [ "$(diff_in "zh_$1" "en_$1" "$2" "$3" "$4" "$5")" -gt 20 ] || fail "the $1 screen is the Chinese one in English"
done
# A match against the bomber: the prompt's third line holds the score, green's heading the bomber.
kill_xvfb
rm -f "$LOG"
start_xvfb 800x600x24
(cd "$WORK" && exec ./kabloom --match 2 --opponent bomber) &
GAME_PID=$!
wait_for_first_frame
press_until F4 gold_in en_match 80 40 600 80 || fail "F4 shows no mode in a match"
wait_until 20 gold_gone 80 40 600 80 || fail "the note of the mode stays in a match"
settled_shot en_match
[ "$(diff_in en_mode en_match 80 256 600 296)" -gt 20 ] || fail "the prompt of a match shows no score"
[ "$(diff_in en_mode en_match 657 398 788 416)" -gt 20 ] || fail "green's heading does not name the bomber"
quit_game
[ -z "${KABLOOM_KEEP_SHOTS:-}" ] || cp "$SHOTS/en_match.xwd" "$KABLOOM_KEEP_SHOTS/"

echo "the caught ring: $(count_in zh_caught 40 0 80 560 E02828) and $(count_in en_caught 40 0 80 560 E02828) pixels in the shots as the result came"
echo PASS
