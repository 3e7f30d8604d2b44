#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// The game window and its message queue: the window system's events become the few messages the
// game's window procedure handles, in the order they came, and the window system's other events are
// dropped. DefWindowProc handles nothing and answers 0; UpdateWindow has nothing to paint, since the
// display device shows the picture.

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
bool Startup();
void Shutdown();

// The messages the game's window procedure handles.
enum WindowMessage : uint32_t {
    WM_CREATE = 0x0001,
    WM_DESTROY = 0x0002,
    WM_SIZE = 0x0005,
    WM_CLOSE = 0x0010,
    WM_QUIT = 0x0012,
    WM_KEYDOWN = 0x0100,
};

class Window;

struct Message {
    Window* window = nullptr;
    uint32_t message = 0;
    uint64_t wParam = 0;
    int64_t lParam = 0;
};

using WindowProc = int64_t (*)(Window* window, uint32_t message, uint64_t wParam, int64_t lParam);

// The game window starts as a window of its own size that the player may resize, instead of covering
// the desktop. Called before the window is made; F11 and Alt+Enter switch between the two at any time.
void SetStartWindowed(bool windowed);

// A borderless window covering the desktop (or the window above), showing a logical 800 by 600
// picture scaled by nearest pixels to fill it, keeping its shape, with bars. The position is used only
// for the window over the desktop; width and height are the picture's. The procedure receives
// WM_CREATE before the call returns. Returns nullptr on failure.
Window* CreateGameWindow(const char* title, int32_t x, int32_t y, int32_t width, int32_t height,
                         WindowProc proc, void* userData);
void* GetWindowUserData(const Window* window);
Rect GetWindowRect(const Window* window);
void ShowWindow(Window* window, bool show);
void UpdateWindow(Window* window);
bool IsWindow(const Window* window);
void DestroyWindow(Window* window);

// Takes at most one message off the queue (close requests arrive as WM_CLOSE, key presses as
// WM_KEYDOWN with the virtual key in wParam, except F11 and Alt+Enter, which switch the window mode
// instead). Refreshes the window system's input first. Posted messages come first, in post order;
// then the quit message; then the key presses, one message for each key pressed since its last
// message was taken, so that no storm of keys can keep a close request waiting.
bool PeekMessage(Message& message);
void DispatchMessage(const Message& message);
void PostMessage(Window* window, uint32_t message, uint64_t wParam, int64_t lParam);
void PostQuitMessage(int32_t exitCode);
int64_t DefWindowProc(Window* window, uint32_t message, uint64_t wParam, int64_t lParam);

// An information box with an OK button that blocks until it is dismissed, or until a close request
// (SIGTERM, SIGINT) arrives: that ends the box, reaches the game as a desktop close request, and
// shows no further box. When no box can be shown (no display, or the window system refuses it),
// the caption and text go to standard error as one line and the call returns at once. While a hook
// is set, the hook gets the text and caption instead and nothing is shown.
void MessageBox(const std::string& text, const std::string& caption);
using MessageBoxHook = std::function<void(const std::string& text, const std::string& caption)>;
void SetMessageBoxHook(MessageBoxHook hook);

}  // namespace platform
