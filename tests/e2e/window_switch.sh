#!/bin/bash
# --window starts the game in a window of 800 by 600 in the middle of a 1600 by 1200 screen; made
# wider, the window shows the picture between bars. F11 and Alt+Enter switch between the window and
# full screen, where the picture is shown twice as large. The game, paused meanwhile, shows the same
# field after every switch, logs nothing of them and plays on. Screenshots are of the game's window.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/play.sh" "$1" "$2"

launch() {
  start_xvfb 1600x1200x24
  unset SDL_VIDEODRIVER
  (cd "$WORK" && exec ./kabloom --window) &
  GAME_PID=$!
}

# geometry: the window's place and size, "X Y WIDTH HEIGHT".
geometry() {
  xwininfo -id "$WINDOW" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}

shot() {
  xwd -id "$WINDOW" -silent -out "$SHOTS/$1.xwd"
}

# wait_for_geometry "X Y WIDTH HEIGHT" PIXEL_X PIXEL_Y: the window has the place and size, and the
# game's background shows at the window's pixel.
wait_for_geometry() {
  local tries
  for tries in $(seq 1 100); do
    if [ "$(geometry)" = "$1" ]; then
      shot probe
      [ "$("$PROBE" pixel "$SHOTS/probe.xwd" "$2" "$3")" = "005DAD" ] && return 0
    fi
    sleep 0.1
  done
  fail "the window is at '$(geometry)', not '$1', or shows no game"
}

pixel() {
  "$PROBE" pixel "$SHOTS/$1.xwd" "$2" "$3"
}

# The field (640 by 560 pixels of the game) in the window 1000 pixels wide, and twice as large in
# full screen.
WINDOW_FIELD=(100 0 740 560)
FULL_FIELD=(0 0 1280 1120)
background() {
  local shot=$1; shift
  count_in "$shot" "$@" 005DAD
}

# An open field, so red has room to walk before and after the switches.
prepare_folder
rm "$WORK/map/"*
printf '%s' "$OPEN_FIELD" >"$WORK/map/open.map"
launch
WINDOW=$(wait_for_window Kabloom 30) || fail "no window"
xdotool windowfocus --sync "$WINDOW" 2>/dev/null || true
wait_for_geometry "400 300 800 600" 5 5
xdotool windowsize "$WINDOW" 1000 600
wait_for_geometry "400 300 1000 600" 105 5
shot wide
[ "$(pixel wide 50 300)" = "000000" ] && [ "$(pixel wide 950 300)" = "000000" ] || fail "no bars beside the picture"
[ "$(pixel wide 99 5)" = "000000" ] && [ "$(pixel wide 100 5)" = "005DAD" ] || fail "the picture is not in the middle"

key_for_line F2 "Game Start"
press Up 0.5
key_for_line F3 "Game Pause"
settled_shot window1

press F11
wait_for_geometry "0 0 1600 1200" 5 5
sleep 0.3
shot full1
window_background=$(background window1 "${WINDOW_FIELD[@]}")
[ "$window_background" -gt 10000 ] || fail "the window shows little of the field"
[ "$(background full1 "${FULL_FIELD[@]}")" -eq $((window_background * 4)) ] ||
  fail "full screen does not show the window's field twice as large"

xdotool key alt+Return
wait_for_geometry "300 300 1000 600" 105 5
sleep 0.3
shot window2
[ "$(diff_in window1 window2 "${WINDOW_FIELD[@]}")" -eq 0 ] || fail "the field changed over two switches"

xdotool key alt+Return
wait_for_geometry "0 0 1600 1200" 5 5
sleep 0.3
shot full2
[ "$(diff_in full1 full2 "${FULL_FIELD[@]}")" -eq 0 ] || fail "the field changed over three switches"

# The game plays on in full screen: red, at the bottom of column 0, walks up it.
key_for_line F3 "Game Play"
press_until Up changed_since full2 80 0 160 1120 800 || fail "red did not walk after the switches"
settled_shot full_walked
walked=$(diff_in full2 full_walked 80 0 160 1120)
[ "$walked" -gt 800 ] || fail "red did not walk after the switches ($walked pixels changed)"
[ "$(diff_in full2 full_walked 160 0 1280 1120)" -eq 0 ] || fail "more than red changed"

quit_game
# The game's own lines, then those of its end by Escape.
[ "$(lines_before_escape)" = "Game begin|Game Start|Game Pause|Game Play|" ] || fail "the switches left lines in the log"
echo PASS
