#pragma once

#include "platform/Window.h"
#include "play/GameState.h"
#include "play/Intents.h"
#include "shell/KeyBindings.h"
#include "shell/PadBindings.h"

// Turns the keyboard and the pads into what the people at the game ask for, once for each frame: each
// seat's own keys (as the settings file binds them) and pad, the function keys, M and Escape. A key
// pressed and let go since the last frame counts for Escape.
class Input {
public:
    explicit Input(const KeyBindings& bindings) : m_bindings(bindings) {}

    Intents Read(const platform::FrameEvents& events, const GameState& state);

private:
    KeyBindings m_bindings;
    PadBindings m_pads;
};
