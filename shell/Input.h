#pragma once

#include "play/Intents.h"
#include "shell/KeyBindings.h"

// Reads the keyboard and the pads once for the frame: what each seat asks for with its own keys (or
// its pad), and the function keys.
Intents ReadIntents(const KeyBindings& bindings);
