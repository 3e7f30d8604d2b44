#include "shell/Input.h"

#include "platform/Keyboard.h"

Intents ReadIntents(const KeyBindings& bindings)
{
    using namespace platform;
    Intents intents;
    for (size_t index = 0; index < kSeats.size(); ++index) {
        const SeatKeys& seat = kSeats[index];
        const PlayerKeys& keys = bindings.*seat.keys;
        const auto held = [&](KeyAction action) { return IsKeyHeldAs(seat.virtualKeys[action], keys[action]); };
        SeatIntents& asked = intents.seats[index];
        asked.up = held(ActionUp);
        asked.down = held(ActionDown);
        asked.left = held(ActionLeft);
        asked.right = held(ActionRight);
        asked.bomb = held(ActionBomb);
    }
    intents.start = IsKeyHeld(VK_F2);
    intents.pause = IsKeyHeld(VK_F3);
    intents.newMap = IsKeyHeld(VK_F1);
    intents.switchMode = IsKeyHeld(VK_F4);
    intents.mute = IsKeyHeld(VK_M);
    intents.quit = IsKeyHeld(VK_ESCAPE);
    return intents;
}
