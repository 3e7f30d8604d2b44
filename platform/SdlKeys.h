#pragma once

#include <SDL_keycode.h>

#include <cstdint>

namespace platform {

// The virtual key a key press of the window system carries to the game: the one of the key table, or
// for a key without one its SDL key code. The event pump reads the same table as IsKeyHeld.
uint64_t VirtualKeyOfPress(SDL_Keycode key);

}  // namespace platform
