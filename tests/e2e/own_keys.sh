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

key_for_line F2 "Game Start"
settled_shot playing
# A bomb of Right Ctrl would show in the settled field: lit, or by the blast and its result.
press Control_R 1.0
settled_shot old_key
[ "$(diff_in playing old_key 40 0 640 560)" -eq 0 ] || fail "Right Ctrl still lays red's bomb"
# Red's bomb lies on its square, 40..79 by 520..559.
press_until b changed_since old_key 40 480 80 560 50 || fail "B laid no bomb"
wait_until 20 result_shown || fail "the bomb of B did not end the game"

quit_game
echo PASS
