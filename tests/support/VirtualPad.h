#pragma once

#include <SDL.h>

namespace testsupport {

// A game pad of SDL's own, driven by hand: plugged in when made, pulled out when destroyed. Every
// change is taken in by the window system's next refresh, which the pad makes at once unless it is
// told to leave that to the game's loop.
class VirtualPad {
public:
    explicit VirtualPad(bool refreshAtOnce = true);
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool IsPlugged() const { return m_joystick != nullptr; }
    void Press(SDL_GameControllerButton button);
    void Release(SDL_GameControllerButton button);
    void Stick(int16_t x, int16_t y);
    void Unplug();

private:
    void Refresh() const;

    SDL_Joystick* m_joystick = nullptr;
    bool m_refreshAtOnce;
};

// Takes in the window system's input, as the game's loop does before each frame.
void RefreshInput();

}  // namespace testsupport
