#!/bin/bash
# A settings file binds red's bomb in two-player mode to B (for a keyboard without Right Ctrl): Right
# Ctrl lays nothing, B lays the bomb that catches red. (Not Left Ctrl: xdotool's Right Ctrl under
# Xvfb holds Left Ctrl as well.) A bad entry beside it is logged, and the game starts all the same.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/play.sh" "$1" "$2"
export XDG_CONFIG_HOME="$WORK/config"
mkdir -p "$XDG_CONFIG_HOME/kabloom"
cat >"$XDG_CONFIG_HOME/kabloom/settings.toml" <<'SETTINGS'
[keys.two_players.red]
bomb = "B"
up = "Nokey"
SETTINGS
start_game
expect_line 'Settings: keys.two_players.red.up = "Nokey" names no key, using "Up"'

# The result text is drawn at (40, 10) in pure red.
result_pixels() {
  count_in "$1" 40 5 640 40 FF0000
}

press F2
expect_line "Game Start"
shot playing
press Control_R
sleep 3.5
shot old_key
[ "$(diff_in playing old_key 40 0 640 560)" -eq 0 ] || fail "Right Ctrl still lays red's bomb"
press b
shot laid
[ "$(diff_in old_key laid 40 480 80 560)" -gt 50 ] || fail "B laid no bomb"
sleep 3.5
shot over
[ "$(result_pixels over)" -gt 30 ] || fail "the bomb of B did not end the game"
press Up 0.5

quit_game
echo PASS
