#!/bin/sh
# Starts Kabloom. The game writes its log and the opponent's path beside its program file, so when
# the installed game folder is not writable it runs from a folder of the user's own that mirrors it.
set -e
game=$(readlink -f "$(dirname "$(readlink -f "$0")")/../lib/kabloom")
if [ -w "$game" ]; then
  exec "$game/kabloom" "$@"
fi
own="${XDG_DATA_HOME:-$HOME/.local/share}/kabloom"
mkdir -p "$own"
for entry in Config.xml map Image Sound; do
  ln -sfn "$game/$entry" "$own/$entry"
done
if ! cmp -s "$game/kabloom" "$own/kabloom"; then
  cp "$game/kabloom" "$own/kabloom.new"
  mv -f "$own/kabloom.new" "$own/kabloom"
fi
exec "$own/kabloom" "$@"
