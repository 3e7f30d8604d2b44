#include <SDL.h>

#include <algorithm>

#include "platform/SdlWindow.h"
#include "platform/Window.h"

namespace platform {

namespace {

bool g_startWindowed = false;

// The size the window had last as a window; none until it has been one.
int32_t g_windowedWidth = 0;
int32_t g_windowedHeight = 0;

bool IsFullScreen(SDL_Window* window)
{
    return (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void LeaveFullScreen(SDL_Window* window, int32_t width, int32_t height)
{
    SDL_SetWindowFullscreen(window, 0);
    SDL_SetWindowBordered(window, SDL_TRUE);
    SDL_SetWindowResizable(window, SDL_TRUE);
    SDL_SetWindowSize(window, g_windowedWidth > 0 ? g_windowedWidth : width,
                      g_windowedHeight > 0 ? g_windowedHeight : height);
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void EnterFullScreen(SDL_Window* window)
{
    SDL_GetWindowSize(window, &g_windowedWidth, &g_windowedHeight);
    // As at the start, the window takes the desktop's place and size itself: an X server without a
    // window manager leaves it as it is otherwise.
    SDL_Rect desktop {};
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &desktop) == 0) {
        SDL_SetWindowBordered(window, SDL_FALSE);
        SDL_SetWindowPosition(window, desktop.x, desktop.y);
        SDL_SetWindowSize(window, desktop.w, desktop.h);
    }
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace

void SetStartWindowed(bool windowed)
{
    g_startWindowed = windowed;
}

SDL_Window* CreateSdlWindow(const char* title, int32_t width, int32_t height)
{
    g_windowedWidth = 0;
    g_windowedHeight = 0;
    if (g_startWindowed)
        return SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_RESIZABLE);
    // The window covers the desktop from the start: an X server without a window manager never
    // enlarges a smaller one, although the window system then takes it for the desktop's size.
    SDL_DisplayMode desktop {};
    const bool knowsDesktop = SDL_GetDesktopDisplayMode(0, &desktop) == 0;
    return SDL_CreateWindow(title, 0, 0, knowsDesktop ? desktop.w : width, knowsDesktop ? desktop.h : height,
                            SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS);
}

bool IsWindowModeKey(const SDL_KeyboardEvent& key)
{
    if (key.type != SDL_KEYDOWN)
        return false;
    const SDL_Keycode code = key.keysym.sym;
    const bool altEnter = (code == SDLK_RETURN || code == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT) != 0;
    return code == SDLK_F11 || altEnter;
}

void SwitchWindowMode(SDL_Window* window, int32_t width, int32_t height)
{
    if (IsFullScreen(window))
        LeaveFullScreen(window, width, height);
    else
        EnterFullScreen(window);
}

}  // namespace platform
