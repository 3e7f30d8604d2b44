#include "platform/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <vector>

#include "platform/SdlGamepad.h"
#include "platform/SdlKeys.h"
#include "platform/SdlWindow.h"

namespace platform {

class Window {
public:
    SDL_Window* sdlWindow = nullptr;
    WindowProc proc = nullptr;
    void* userData = nullptr;
    int32_t width = 0;
    int32_t height = 0;
};

namespace {

// Where the driver cannot sleep until an event arrives, the wait looks at the input this often (ms).
constexpr uint32_t kPolledWaitStep = 4;

std::vector<Window*> g_windows;
std::deque<Message> g_queue;  // posted messages
std::deque<Message> g_input;  // key messages of the window system, one per key still waiting
bool g_quitPending = false;
int32_t g_quitCode = 0;
// The window system opened while looking whether it can be reached, kept for Startup.
bool g_videoOpenedByCheck = false;

bool IsSet(const char* name)
{
    const char* value = SDL_getenv(name);
    return value && *value;
}

// The drivers SDL falls back to when no display opens.
bool ShowsNothing(const char* driver)
{
    return !driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

// The window an event of the window system names; events naming none go to the first window.
Window* WindowOfId(uint32_t id)
{
    for (Window* window : g_windows) {
        if (SDL_GetWindowID(window->sdlWindow) == id)
            return window;
    }
    return g_windows.empty() ? nullptr : g_windows.front();
}

// Events taken off the window system's queue while the frame wait slept, in the order they came;
// the next pump handles them before any newer ones.
std::deque<SDL_Event> g_heldEvents;

// How the frame wait sleeps on the current driver: until an event arrives, straight to the end (a
// driver without any input, whose keys can never be held), or a few milliseconds at a time.
enum class WaitKind { UntilEvent, ToTheEnd, InSteps };

WaitKind WaitKindOfDriver()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    const auto is = [driver](const char* name) { return driver && std::strcmp(driver, name) == 0; };
    if (is("x11") || is("wayland"))
        return WaitKind::UntilEvent;
    if (ShowsNothing(driver))
        return WaitKind::ToTheEnd;
    return WaitKind::InSteps;
}

bool NextEvent(SDL_Event& event)
{
    if (g_heldEvents.empty())
        return SDL_PollEvent(&event) != 0;
    event = g_heldEvents.front();
    g_heldEvents.pop_front();
    return true;
}

// A key pressed again while its message still waits adds none: however fast keys come, the waiting
// key messages are at most one per key.
void QueueKey(Window* window, uint64_t virtualKey)
{
    const auto waiting = std::find_if(g_input.begin(), g_input.end(), [&](const Message& message) {
        return message.window == window && message.wParam == virtualKey;
    });
    if (waiting == g_input.end())
        g_input.push_back({ window, WM_KEYDOWN, virtualKey, 0 });
}

// Moves the window system's events that the game handles into the queues and drops the rest.
void PumpEvents()
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return;
    SDL_Event event;
    while (NextEvent(event)) {
        switch (event.type) {
        case SDL_QUIT:
            if (Window* window = WindowOfId(0))
                PostMessage(window, WM_CLOSE, 0, 0);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event != SDL_WINDOWEVENT_CLOSE)
                break;
            if (Window* window = WindowOfId(event.window.windowID))
                PostMessage(window, WM_CLOSE, 0, 0);
            break;
        case SDL_KEYDOWN:
            if (Window* window = WindowOfId(event.key.windowID)) {
                if (!IsWindowModeKey(event.key))
                    QueueKey(window, VirtualKeyOfPress(event.key.keysym.sym));
                else if (!event.key.repeat)
                    SwitchWindowMode(window->sdlWindow, window->width, window->height);
            }
            break;
        default:
            HandlePadEvent(event);
            break;
        }
    }
}

}  // namespace

void WaitForInput(uint32_t milliseconds)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_Delay(milliseconds);
        return;
    }
    const WaitKind kind = WaitKindOfDriver();
    if (kind != WaitKind::UntilEvent) {
        SDL_Delay(kind == WaitKind::ToTheEnd ? milliseconds : std::min(milliseconds, kPolledWaitStep));
        SDL_PumpEvents();
        return;
    }
    if (SDL_WaitEventTimeout(nullptr, static_cast<int>(milliseconds)) == 0)
        return;
    // Whatever woke the wait is kept for the message loop, so the next wait sleeps again.
    SDL_Event event;
    while (SDL_PollEvent(&event))
        g_heldEvents.push_back(event);
}

SDL_Window* SdlWindowOf(const Window* window)
{
    return IsWindow(window) ? window->sdlWindow : nullptr;
}

bool CanReachWindowSystem()
{
    if (IsSet("SDL_VIDEODRIVER"))
        return true;
    if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY"))
        return false;
    // A display that cannot be opened makes SDL fall back to a driver that shows nothing. The open
    // one is kept for Startup: closing the only connection resets an X server, and a connection
    // made while it resets is dropped.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return false;
        g_videoOpenedByCheck = true;
    }
    if (ShowsNothing(SDL_GetCurrentVideoDriver())) {
        if (g_videoOpenedByCheck)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        g_videoOpenedByCheck = false;
        return false;
    }
    return true;
}

bool Startup()
{
    const bool opened = g_videoOpenedByCheck || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    g_videoOpenedByCheck = false;
    if (!opened)
        return false;
    // Nothing in the game takes typed text, so no input method may take the playing keys.
    SDL_StopTextInput();
    StartPads();
    return true;
}

void Shutdown()
{
    while (!g_windows.empty())
        DestroyWindow(g_windows.back());
    g_queue.clear();
    g_input.clear();
    g_heldEvents.clear();
    g_quitPending = false;
    StopPads();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Window* CreateGameWindow(const char* title, int32_t x, int32_t y, int32_t width, int32_t height,
                         WindowProc proc, void* userData)
{
    if (!proc || width < 1 || height < 1)
        return nullptr;
    SDL_Window* sdlWindow = CreateSdlWindow(title, x, y, width, height);
    if (!sdlWindow)
        return nullptr;
    Window* window = new Window { sdlWindow, proc, userData, width, height };
    g_windows.push_back(window);
    // A procedure that refuses its creation message (answers -1) refuses the window.
    if (proc(window, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(window);
        return nullptr;
    }
    return window;
}

void* GetWindowUserData(const Window* window)
{
    return IsWindow(window) ? window->userData : nullptr;
}

Rect GetWindowRect(const Window* window)
{
    if (!IsWindow(window))
        return {};
    return { 0, 0, window->width, window->height };
}

void ShowWindow(Window* window, bool show)
{
    if (!IsWindow(window))
        return;
    if (show)
        SDL_ShowWindow(window->sdlWindow);
    else
        SDL_HideWindow(window->sdlWindow);
}

void UpdateWindow(Window*)
{
    // The picture is shown by the display device; there is nothing of the window's own to paint.
}

bool IsWindow(const Window* window)
{
    return window && std::find(g_windows.begin(), g_windows.end(), window) != g_windows.end();
}

void DestroyWindow(Window* window)
{
    if (!IsWindow(window))
        return;
    window->proc(window, WM_DESTROY, 0, 0);
    g_windows.erase(std::find(g_windows.begin(), g_windows.end(), window));
    std::erase_if(g_queue, [window](const Message& message) { return message.window == window; });
    std::erase_if(g_input, [window](const Message& message) { return message.window == window; });
    if (SDL_Renderer* renderer = SDL_GetRenderer(window->sdlWindow))
        SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window->sdlWindow);
    delete window;
}

bool PeekMessage(Message& message)
{
    PumpEvents();
    if (!g_queue.empty()) {
        message = g_queue.front();
        g_queue.pop_front();
        return true;
    }
    // The quit message comes once everything posted before or after it has been taken, and before
    // the keys: a close request ends the game whatever is being pressed.
    if (g_quitPending) {
        g_quitPending = false;
        message = { nullptr, WM_QUIT, static_cast<uint64_t>(static_cast<uint32_t>(g_quitCode)), 0 };
        return true;
    }
    if (!g_input.empty()) {
        message = g_input.front();
        g_input.pop_front();
        return true;
    }
    return false;
}

void DispatchMessage(const Message& message)
{
    if (IsWindow(message.window))
        message.window->proc(message.window, message.message, message.wParam, message.lParam);
}

void PostMessage(Window* window, uint32_t message, uint64_t wParam, int64_t lParam)
{
    if (window && !IsWindow(window))
        return;
    g_queue.push_back({ window, message, wParam, lParam });
}

void PostQuitMessage(int32_t exitCode)
{
    g_quitPending = true;
    g_quitCode = exitCode;
}

int64_t DefWindowProc(Window*, uint32_t, uint64_t, int64_t)
{
    return 0;
}

}  // namespace platform
