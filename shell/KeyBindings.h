#pragma once

#include <array>

enum KeyAction { ActionUp, ActionDown, ActionLeft, ActionRight, ActionBomb, KeyActionCount };

// The keys of the keyboard (as platform::KeyFromName numbers them) for one player's actions.
using PlayerKeys = std::array<int, KeyActionCount>;

// Which keys each human plays with: red and green when two share the keyboard, red alone against
// the computer. The defaults are the keys the game has always had.
struct KeyBindings {
    KeyBindings();
    PlayerKeys twoPlayersRed;
    PlayerKeys twoPlayersGreen;
    PlayerKeys computerRed;
};

// One human in one mode: the names of the settings file, the virtual keys that stand for the actions
// (a pad holds these), and the bindings that answer for them. kSeats lists them in the order of the
// game's seats (Seat in play/Intents.h).
struct SeatKeys {
    const char* mode;
    const char* player;
    bool twoPlayers;
    std::array<int, KeyActionCount> virtualKeys;
    PlayerKeys KeyBindings::*keys;
};
extern const std::array<SeatKeys, 3> kSeats;
extern const std::array<const char*, KeyActionCount> kActionNames;

// The key of the keyboard that answers when the game asks after the virtual key in the mode.
int BoundKeyOf(const KeyBindings& bindings, bool twoPlayers, int virtualKey);
