/*
 * One table of seats drives both the default bindings and the lookup from a virtual key to its
 * bound key.
 */
#include "shell/KeyBindings.h"

#include "platform/Keyboard.h"

using namespace platform;

// The virtual keys stand in KeyAction order, as the action indexes them and the bindings alike.
const std::array<SeatKeys, 3> kSeats { {
    { "two_players", "red", true, { VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_RCONTROL }, &KeyBindings::twoPlayersRed },
    { "two_players", "green", true, { VK_E, VK_D, VK_S, VK_F, VK_SPACE }, &KeyBindings::twoPlayersGreen },
    { "against_computer", "red", false, { VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_SPACE }, &KeyBindings::computerRed },
} };

const std::array<const char*, KeyActionCount> kActionNames { "up", "down", "left", "right", "bomb" };

KeyBindings::KeyBindings()
{
    for (const SeatKeys& seat : kSeats)
        for (int action = 0; action < KeyActionCount; ++action)
            (this->*seat.keys)[action] = DefaultKeyOf(seat.virtualKeys[action]);
}

int BoundKeyOf(const KeyBindings& bindings, bool twoPlayers, int virtualKey)
{
    for (const SeatKeys& seat : kSeats) {
        // VK_SPACE is green's bomb with two players but red's against the computer, so the mode
        // must be matched first.
        if (seat.twoPlayers != twoPlayers)
            continue;
        for (int action = 0; action < KeyActionCount; ++action)
            if (seat.virtualKeys[action] == virtualKey)
                return (bindings.*seat.keys)[action];
    }
    // A key no seat of the mode uses, such as VK_F2, keeps its default.
    return DefaultKeyOf(virtualKey);
}
