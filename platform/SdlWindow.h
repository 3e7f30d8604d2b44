#pragma once

#include <cstdint>

struct SDL_Window;
struct SDL_KeyboardEvent;

namespace platform {

class Window;

// The window system's own window behind a game window, for the display device.
SDL_Window* SdlWindowOf(const Window* window);

// Makes the window system's window of a game window in the start mode: covering the desktop, or a
// window of the given size that the player may resize, in the middle of the screen.
SDL_Window* CreateSdlWindow(const char* title, int32_t width, int32_t height);

// Sleeps until the window system has input for the game or the milliseconds have passed, whichever
// comes first, and refreshes the held-key state when input came. An X window's wait sleeps on the X
// connection itself. Where the driver cannot wait for events it sleeps at most a few milliseconds; a
// driver without input (headless) sleeps the whole time.
void WaitForInput(uint32_t milliseconds);

// The time from now until the tick count has moved on by the milliseconds, in nanoseconds: a sleep of
// this long ends in the tick waited for, where one of whole milliseconds may end just before it.
int64_t NanosecondsUntilTicksPass(uint32_t milliseconds);

// Whether the key press is the one that switches between the window and full screen (F11, Alt+Enter).
bool IsWindowModeKey(const SDL_KeyboardEvent& key);

// Switches the window between covering the desktop and a window of the size it had last as a window.
void SwitchWindowMode(SDL_Window* window, int32_t width, int32_t height);

}  // namespace platform
