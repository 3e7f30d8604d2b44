#pragma once

#include <vector>

#include "platform/Gamepad.h"
#include "play/GameState.h"
#include "play/Intents.h"

// The pads drive the seats of the game's mode: the first red, the second green when two play
// (against the computer it drives nothing but Start and Back). The D-pad or the stick walks, the
// south button lays a bomb, Back on any pad asks for a new map, and Start on any pad starts a game
// that is ready and pauses or resumes one that is played, as it meant when the button went down.
class PadBindings {
public:
    void AddTo(Intents& intents, const std::vector<platform::PadButtons>& pads, const GameState& state);

private:
    struct StartButton {
        bool down = false;
        bool pauses = false;  // what it meant when it went down
    };
    std::vector<StartButton> m_starts;
};
