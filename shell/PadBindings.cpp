#include "shell/PadBindings.h"

#include <string_view>

#include "platform/Gamepad.h"
#include "platform/Keyboard.h"
#include "play/Game.h"
#include "shell/KeyBindings.h"

namespace {

// A pad presses the virtual keys the game reads for the seat's actions, whatever keys the keyboard
// has them on.
platform::PadKeys PadKeysOf(const Seat& seat)
{
    const auto& keys = seat.virtualKeys;
    return { keys[ActionUp], keys[ActionDown], keys[ActionLeft], keys[ActionRight], keys[ActionBomb] };
}

const Seat& SeatOf(bool twoPlayers, const char* player)
{
    for (const Seat& seat : kSeats) {
        if (seat.twoPlayers == twoPlayers && std::string_view(seat.player) == player)
            return seat;
    }
    return kSeats.front();
}

}  // namespace

void BindPads(const Game& game)
{
    using namespace platform;
    const bool twoPlayers = game.m_bTwoPlayer == 1;
    SetPadKeys(0, PadKeysOf(SeatOf(twoPlayers, "red")));
    SetPadKeys(1, twoPlayers ? PadKeysOf(SeatOf(true, "green")) : PadKeys {});
    const bool inGame = game.m_nGameStatus == Playing || game.m_nGameStatus == Paused;
    SetPadStartKey(inGame ? VK_F3 : VK_F2);
}
