#include "shell/PadBindings.h"

#include <string_view>

#include "platform/Gamepad.h"
#include "platform/Keyboard.h"
#include "play/GameState.h"
#include "shell/KeyBindings.h"

namespace {

// A pad presses the virtual keys the game reads for the seat's actions, whatever keys the keyboard
// has them on.
platform::PadKeys PadKeysOf(const SeatKeys& seat)
{
    const auto& keys = seat.virtualKeys;
    return { keys[ActionUp], keys[ActionDown], keys[ActionLeft], keys[ActionRight], keys[ActionBomb] };
}

const SeatKeys& SeatOf(bool twoPlayers, const char* player)
{
    for (const SeatKeys& seat : kSeats) {
        if (seat.twoPlayers == twoPlayers && std::string_view(seat.player) == player)
            return seat;
    }
    return kSeats.front();
}

}  // namespace

void BindPads(const GameState& state)
{
    using namespace platform;
    const bool twoPlayers = state.mode == Mode::TwoPlayers;
    SetPadKeys(0, PadKeysOf(SeatOf(twoPlayers, "red")));
    SetPadKeys(1, twoPlayers ? PadKeysOf(SeatOf(true, "green")) : PadKeys {});
    const bool inGame = state.status == Status::Playing || state.status == Status::Paused;
    SetPadStartKey(inGame ? VK_F3 : VK_F2);
}
