/*
 * Builds one frame's intents in layers: first each seat's bound keys, then the fixed keys, then
 * the held pad buttons.
 */
#include "shell/Input.h"

#include <algorithm>

#include "platform/Gamepad.h"
#include "platform/Keyboard.h"

namespace {

bool Down(int virtualKey)
{
    return platform::IsKeyDown(platform::DefaultKeyOf(virtualKey));
}

// Searches the frame's list of presses, so a tap already over when the keys are polled still
// counts.
bool Pressed(const platform::FrameEvents& events, int virtualKey)
{
    const int key = platform::DefaultKeyOf(virtualKey);
    return std::find(events.keysPressed.begin(), events.keysPressed.end(), key) != events.keysPressed.end();
}

}  // namespace

Intents Input::Read(const platform::FrameEvents& events, const GameState& state)
{
    using namespace platform;
    Intents intents;
    for (size_t index = 0; index < kSeats.size(); ++index) {
        // Row i of kSeats fills intents.seats[i], so the two orders must agree.
        const PlayerKeys& keys = m_bindings.*kSeats[index].keys;
        SeatIntents& asked = intents.seats[index];
        asked.up = IsKeyDown(keys[ActionUp]);
        asked.down = IsKeyDown(keys[ActionDown]);
        asked.left = IsKeyDown(keys[ActionLeft]);
        asked.right = IsKeyDown(keys[ActionRight]);
        asked.bomb = IsKeyDown(keys[ActionBomb]);
    }
    // These keys bypass m_bindings: rebinding a seat's keys does not move them.
    intents.start = Down(VK_F2);
    intents.pause = Down(VK_F3);
    intents.newMap = Down(VK_F1);
    intents.switchMode = Down(VK_F4);
    intents.mute = Down(VK_M);
    intents.quit = Down(VK_ESCAPE) || Pressed(events, VK_ESCAPE);
    m_pads.AddTo(intents, HeldPadButtons(), state);
    return intents;
}
