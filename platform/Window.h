#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// The game window and what happened at it since the last look: once a frame the game polls the
// window system and hears of close requests and key presses; the held keys and the pads' buttons are
// read from Keyboard.h and Gamepad.h, as of that poll. F11 and Alt+Enter switch between full screen
// and a window here, unseen by the game. The display device shows the picture.

struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;   // exclusive
    int32_t bottom = 0;  // exclusive
};

// Whether a window system can be reached: SDL_VIDEODRIVER names a video driver on purpose, or a
// display is named (DISPLAY or WAYLAND_DISPLAY) and opens with a driver that shows the window. The
// window system opened to find out stays open for Startup.
bool CanReachWindowSystem();

// Starts and stops the window system for the process (the entry's first and last platform steps).
// Shutdown closes the windows still open.
bool Startup();
void Shutdown();

class Window;

// The game window starts as a window of its own size that the player may resize, instead of covering
// the desktop. Called before the window is made; F11 and Alt+Enter switch between the two at any time.
void SetStartWindowed(bool windowed);

// A borderless window covering the desktop (or the window above), showing a logical picture of the
// given size scaled by nearest pixels to fill it, keeping its shape, with bars. Returns nullptr on
// failure.
Window* OpenGameWindow(const char* title, int32_t width, int32_t height);
// Takes the window off the screen at once, as a game that is closing does before it frees the rest.
void HideGameWindow(Window* window);
void CloseGameWindow(Window* window);
bool IsWindow(const Window* window);

// What happened since the last poll. The keys are keys of the keyboard as KeyFromName numbers them,
// each once, in the order they were first pressed (a key the window system repeats while it is held
// is not pressed again); F11, and Enter pressed with Alt, are not among them, since they switch the
// window.
struct FrameEvents {
    bool closeRequested = false;  // the desktop's close, SIGTERM or SIGINT
    std::vector<int> keysPressed;

    bool operator==(const FrameEvents&) const = default;
};

// Takes in everything the window system has for the game and refreshes the held keys and the pads.
// However fast the window switch is pressed, at most one switch is made in a poll, and none once a
// close request has come; presses that come while the window switches are part of that switch.
FrameEvents PollEvents();

// An information box with an OK button that blocks until it is dismissed, or until a close request
// (SIGTERM, SIGINT) arrives: that ends the box, reaches the game as a desktop close request, and
// shows no further box. When no box can be shown (no display, or the window system refuses it),
// the caption and text go to standard error as one line and the call returns at once. While a hook
// is set, the hook gets the text and caption instead and nothing is shown.
void MessageBox(const std::string& text, const std::string& caption);
using MessageBoxHook = std::function<void(const std::string& text, const std::string& caption)>;
void SetMessageBoxHook(MessageBoxHook hook);

}  // namespace platform
