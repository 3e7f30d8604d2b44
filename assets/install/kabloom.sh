#!/bin/sh
# Starts Kabloom from its game folder, with the options given. When the game may not write there (an
# installed game), it writes its log and the opponent's path in the player's state folder.
game=$(readlink -f "$(dirname "$(readlink -f "$0")")/../lib/kabloom")
exec "$game/kabloom" "$@"
