#pragma once

#include <SDL_keycode.h>

#include <cstdint>

namespace platform {

struct ScriptedKeyboard;

// The scripted keyboard of the tests, if one is in use.
const ScriptedKeyboard* ScriptedKeyboardInUse();

// Part of what the game still uses until the shell moves over: the virtual key a key press of the
// window system carries to the game, the one of the key table, or for a key without one its SDL key
// code. The message queue reads the same table as IsKeyHeld.
uint64_t VirtualKeyOfPress(SDL_Keycode key);

}  // namespace platform
