#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "opponent/Bomber.h"
#include "play/GameState.h"
#include "play/Match.h"
#include "shell/KeyBindings.h"

// What the player chose in the settings file and on the command line; the defaults are the game as
// it has always been.
struct Settings {
    bool windowed = false;  // start in a window instead of full screen
    std::string firstMap;   // the map of the first game, from map/; empty picks one at random
    int volume = 100;       // 0 to 100
    bool muted = false;
    bool guide = false;     // the guide's prompts, banners and counts over the game's own screen
    KeyBindings keys;
    MatchRules match;       // wins 0: single games, as always
    // The language of the drawn texts, as its catalogue in locale/ is named: "zh" is the texts as
    // written, "en" English.
    std::string language = "zh";
    Opponent opponent = Opponent::Chaser;  // who plays green against one human
    BomberLevel level = BomberLevel::Normal;  // how well the bomber plays
};

// "chaser" or "bomber"; nothing for any other word.
std::optional<Opponent> OpponentNamed(std::string_view name);

// $XDG_CONFIG_HOME/kabloom/settings.toml, else ~/.config/kabloom/settings.toml; empty when neither
// folder is known.
std::string SettingsPath();

// Reads the settings file over the settings. Each bad or unknown entry writes one log line naming it
// and keeps the default; a file that does not parse keeps every default. A missing file logs nothing.
void LoadSettings(const std::string& path, Settings& settings);

// The settings file with every entry at its default, each explained.
std::string DefaultSettingsText();
