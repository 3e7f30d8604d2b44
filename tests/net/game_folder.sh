# Sourced by the network tests.
# two_games_folder DIR: a folder of its own for one game: the game $GAME, its shipped data and one map.
two_games_folder() {
  local data
  data=$(dirname "$GAME")
  mkdir -p "$1/map"
  cp "$GAME" "$1/kabloom"
  cp "$data/Config.xml" "$1/"
  cp -r "$data/Image" "$data/Sound" "$1/"
  cp "$data/map/classic.map" "$1/map/"
}
