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
// (PollEvents refreshes it, and IdleWait when input wakes it): one entry for each place up to the
// highest a pad holds; a free place holds none.
std::vector<PadButtons> HeldPadButtons();

// How many pads are plugged in.
int PadCount();

}  // namespace platform
