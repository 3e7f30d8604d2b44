#pragma once

#include <vector>

namespace platform {

// A pad takes the first free place when it is plugged in and keeps it until it is pulled out.

// The buttons held on a pad. Its D-pad or its left stick points: the stick counts once it is pushed
// about a third of the way, and then only along the axis it is pushed furthest.
struct PadButtons {
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
    bool south = false;  // A on most pads
    bool start = false;
    bool back = false;

    bool operator==(const PadButtons&) const = default;
};

// The buttons held on the pad in each place, as of the last refresh of the window system's input
// (PollEvents and IdleWait refresh it): one entry for each place up to the highest a pad holds; a free
// place holds none.
std::vector<PadButtons> HeldPadButtons();

// How many pads are plugged in.
int PadCount();

// ---------------------------------------------------------------------------------------------------
// What the game still uses until the shell moves over to HeldPadButtons (see Window.h): pads hold
// virtual keys, as the keyboard does, and IsKeyHeld answers for both.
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

}  // namespace platform
