#pragma once

namespace platform {

// Game pads hold virtual keys, as the keyboard does: IsKeyHeld answers for both. A pad takes the
// first free place when it is plugged in and keeps it until it is pulled out.
//
// The pad in a place holds the keys given for that place while its D-pad or left stick points in a
// direction and while its south button is down; 0 is no key. Back holds F1 on every pad. Start holds
// the start key as it was when the button went down, until the button comes up.
struct PadKeys {
    int up = 0;
    int down = 0;
    int left = 0;
    int right = 0;
    int bomb = 0;
};
constexpr int kPadPlaces = 2;
void SetPadKeys(int place, const PadKeys& keys);
void SetPadStartKey(int virtualKey);

// Whether a pad holds the virtual key, as of the last refresh of the window system's input.
bool IsPadKeyHeld(int virtualKey);

// How many pads are plugged in.
int PadCount();

}  // namespace platform
