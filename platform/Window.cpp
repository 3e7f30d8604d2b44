#include "platform/Window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <vector>

#include "platform/Gamepad.h"
#include "platform/SdlGamepad.h"
#include "platform/SdlWindow.h"

namespace platform {

class Window {
public:
    SDL_Window* sdlWindow = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    ::Display* xDisplay = nullptr;  // the X connection of the window, where it is an X window
};

namespace {

// Where the driver cannot sleep until an event arrives, the wait looks at the input this often (ms).
constexpr uint32_t kPolledWaitStep = 4;

std::vector<Window*> g_windows;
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
// the next poll handles them before any newer ones.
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

// The first request the X connection had not sent when it was last flushed.
unsigned long g_sentBefore = 0;
// When SDL last took in what the window system has (SDL's own clock, ms).
uint32_t g_lastPumpTick = 0;
// The longest the poll of a frame leaves SDL without a look, for pads plugged in and signals (ms).
constexpr uint32_t kLongestWithoutPump = 100;

// SDL takes in what the window system has, sending the requests made before; where the window is an
// X window, what the connection has sent is noted.
void PumpEvents()
{
    SDL_PumpEvents();
    g_lastPumpTick = SDL_GetTicks();
    if (!g_windows.empty() && g_windows.front()->xDisplay)
        g_sentBefore = XNextRequest(g_windows.front()->xDisplay);
}

// Whether neither Xlib's queue nor SDL's holds an event already taken in from the X connection.
bool NothingHeld(::Display* display)
{
    return XEventsQueued(display, QueuedAlready) == 0 &&
           SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 0;
}

// Whether SDL could find nothing new on the X connection: nothing to read on it and nothing held.
bool NothingCameOnX(::Display* display)
{
    if (!NothingHeld(display))
        return false;
    pollfd connection { ConnectionNumber(display), POLLIN, 0 };
    return poll(&connection, 1, 0) == 0;
}

// SDL takes in what came, unless nothing can have come: an X window with no pad open, nothing new on
// its connection, and SDL looked not long ago. The requests made are sent before the next sleep.
void PumpIfAnythingCame()
{
    ::Display* const display = g_windows.empty() ? nullptr : g_windows.front()->xDisplay;
    if (display && PadCount() == 0 && SDL_GetTicks() - g_lastPumpTick < kLongestWithoutPump && NothingCameOnX(display))
        return;
    PumpEvents();
}

// Takes the next event of those held and those already in SDL's queue; the window system is not
// asked for more.
bool NextEvent(SDL_Event& event)
{
    if (g_heldEvents.empty())
        return SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1;
    event = g_heldEvents.front();
    g_heldEvents.pop_front();
    return true;
}

// Whatever SDL has taken in is kept for the next poll, so that the next wait sleeps again.
void HoldQueuedEvents()
{
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1)
        g_heldEvents.push_back(event);
}

timespec TimespecOf(int64_t nanoseconds)
{
    constexpr int64_t kNanosecondsPerSecond = 1000000000;
    return timespec { static_cast<time_t>(nanoseconds / kNanosecondsPerSecond),
                      static_cast<long>(nanoseconds % kNanosecondsPerSecond) };
}

// A signal does not end the sleep early: only its time does.
void SleepUntilTicksPass(uint32_t milliseconds)
{
    timespec left = TimespecOf(NanosecondsUntilTicksPass(milliseconds));
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

::Display* XDisplayOf(SDL_Window* window)
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0)
        return nullptr;
    SDL_SysWMinfo info {};
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return nullptr;
    return info.info.x11.display;
}

// Sleeps on the X connection itself until the server sends something or the time is up, then lets
// SDL take in what came. SDL's own wait would look at its queues, and at the connection several
// times over, before and after each sleep.
void WaitOnX(::Display* display, uint32_t milliseconds)
{
    if (XNextRequest(display) != g_sentBefore) {
        // Requests made since the last look at the connection reach the server before the sleep.
        XFlush(display);
        g_sentBefore = XNextRequest(display);
    }
    if (NothingHeld(display)) {
        pollfd connection { ConnectionNumber(display), POLLIN, 0 };
        const timespec timeout = TimespecOf(NanosecondsUntilTicksPass(milliseconds));
        if (ppoll(&connection, 1, &timeout, nullptr) == 0)
            return;
    }
    // Input came, or a signal (a close request) woke the sleep.
    PumpEvents();
    HoldQueuedEvents();
}

// The key of the keyboard a press is of. A press made by hand may carry only its key code.
int KeyOfPress(const SDL_Keysym& keysym)
{
    if (keysym.scancode != SDL_SCANCODE_UNKNOWN)
        return keysym.scancode;
    return SDL_GetScancodeFromKey(keysym.sym);
}

void NotePress(FrameEvents& events, const SDL_KeyboardEvent& key)
{
    const int pressed = KeyOfPress(key.keysym);
    if (key.repeat || pressed == SDL_SCANCODE_UNKNOWN)
        return;
    if (std::find(events.keysPressed.begin(), events.keysPressed.end(), pressed) == events.keysPressed.end())
        events.keysPressed.push_back(pressed);
}

// Takes in every event waiting, in the order they came. A press of the window switch is only noted:
// the window it names is returned, to be switched once the queue is empty. Switching takes the window
// system a good part of a second; made at each press, a storm of presses would keep the game and a
// close request waiting for many seconds.
Window* TakeEvents(FrameEvents& events)
{
    Window* toSwitch = nullptr;
    PumpIfAnythingCame();
    SDL_Event event;
    while (NextEvent(event)) {
        switch (event.type) {
        case SDL_QUIT:
            events.closeRequested = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                events.closeRequested = true;
            break;
        case SDL_KEYDOWN:
            if (!IsWindowModeKey(event.key))
                NotePress(events, event.key);
            else if (!event.key.repeat)
                toSwitch = WindowOfId(event.key.windowID);
            break;
        default:
            HandlePadEvent(event);
            break;
        }
    }
    return toSwitch;
}

}  // namespace

void WaitForInput(uint32_t milliseconds)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_Delay(milliseconds);
        return;
    }
    if (!g_windows.empty() && g_windows.front()->xDisplay) {
        WaitOnX(g_windows.front()->xDisplay, milliseconds);
        return;
    }
    switch (WaitKindOfDriver()) {
    case WaitKind::ToTheEnd:
        // Without any input there is nothing to take in before the next poll.
        SleepUntilTicksPass(milliseconds);
        return;
    case WaitKind::InSteps:
        SDL_Delay(std::min(milliseconds, kPolledWaitStep));
        SDL_PumpEvents();
        return;
    case WaitKind::UntilEvent:
        break;
    }
    if (SDL_WaitEventTimeout(nullptr, static_cast<int>(milliseconds)) != 0)
        HoldQueuedEvents();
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
        CloseGameWindow(g_windows.back());
    g_heldEvents.clear();
    StopPads();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Window* OpenGameWindow(const char* title, int32_t width, int32_t height)
{
    if (width < 1 || height < 1)
        return nullptr;
    SDL_Window* sdlWindow = CreateSdlWindow(title, width, height);
    if (!sdlWindow)
        return nullptr;
    Window* window = new Window { sdlWindow, width, height, XDisplayOf(sdlWindow) };
    g_windows.push_back(window);
    return window;
}

void HideGameWindow(Window* window)
{
    if (IsWindow(window))
        SDL_HideWindow(window->sdlWindow);
}

bool IsWindow(const Window* window)
{
    return window && std::find(g_windows.begin(), g_windows.end(), window) != g_windows.end();
}

void CloseGameWindow(Window* window)
{
    if (!IsWindow(window))
        return;
    g_windows.erase(std::find(g_windows.begin(), g_windows.end(), window));
    if (SDL_Renderer* renderer = SDL_GetRenderer(window->sdlWindow))
        SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window->sdlWindow);
    delete window;
}

FrameEvents PollEvents()
{
    FrameEvents events;
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return events;
    Window* const toSwitch = TakeEvents(events);
    if (!toSwitch || events.closeRequested)
        return events;
    SwitchWindowMode(toSwitch->sdlWindow, toSwitch->width, toSwitch->height);
    // What came while the window switched belongs to this poll; presses of the switch among it are
    // part of the switch just made.
    TakeEvents(events);
    return events;
}

}  // namespace platform
