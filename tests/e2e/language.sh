#!/bin/bash
# The language is the settings file's alone. Asked for by the environment only, English is not drawn:
# the panel is the Chinese picture and the result the Chinese text. With `language = "en"` the panel is
# the English picture and the result and the status line are English.
# KABLOOM_KEEP_SHOTS=FOLDER keeps the screenshots of the two results there, for looking at them.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/play.sh" "$1" "$2"
DATA=$(dirname "$GAME")

# A game to its result: red lays a bomb and stays on it. The shot NAME_over holds the result.
play_to_result() {
  key_for_line F2 "Game Start"
  settled_shot "$1_playing"
  # Red's bomb lies on its square, 40..79 by 520..559.
  press_until Control_R changed_since "$1_playing" 40 520 80 560 50 || fail "Right Ctrl laid no bomb"
  wait_until 20 result_shown || fail "no result text after the blast"
  settled_shot "$1_over"
}

panel_differs_from() {
  "$PROBE" picture "$SHOTS/$1.xwd" "$DATA/Image/$2" 645 0
}

LANGUAGE=en LANG=C.UTF-8 LC_ALL=C.UTF-8 start_game
panel=$(panel_differs_from first panel.bmp)
[ "$panel" -eq 0 ] || fail "LANGUAGE and LANG changed the panel: $panel pixels differ from the Chinese one"
play_to_result chinese
quit_game
kill_xvfb
[ -z "$(messages | grep -E '^(Texts|Panel):' || true)" ] || fail "the Chinese game wrote of its texts: $(messages | grep -E '^(Texts|Panel):')"

export XDG_CONFIG_HOME="$WORK/config"
mkdir -p "$XDG_CONFIG_HOME/kabloom"
printf '[display]\nlanguage = "en"\n' >"$XDG_CONFIG_HOME/kabloom/settings.toml"
# the same game folder again
launch
wait_for_first_frame
panel=$(panel_differs_from first en/panel.bmp)
[ "$panel" -eq 0 ] || fail "the English panel is not drawn: $panel pixels differ from Image/en/panel.bmp"
[ "$(panel_differs_from first panel.bmp)" -gt 1000 ] || fail "the English panel looks like the Chinese one"
play_to_result english
[ "$(diff_in chinese_over english_over 40 5 640 40)" -gt 200 ] || fail "the result text is the Chinese one"
[ "$(diff_in chinese_over english_over 40 565 640 595)" -gt 200 ] || fail "the status line is the Chinese one"
quit_game
[ -z "$(messages | grep -E '^(Texts|Panel):' || true)" ] || fail "the English game wrote of its texts: $(messages | grep -E '^(Texts|Panel):')"

if [ -n "${KABLOOM_KEEP_SHOTS:-}" ]; then
  mkdir -p "$KABLOOM_KEEP_SHOTS"
  cp "$SHOTS/chinese_over.xwd" "$SHOTS/english_over.xwd" "$KABLOOM_KEEP_SHOTS/"
fi
echo PASS
