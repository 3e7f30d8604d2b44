// What the game still uses until the shell moves over to the frame's events: the window procedure and
// its message queue, virtual keys held through a key map, and pads holding virtual keys. All of it
// stands on PollEvents, IsKeyDown and HeldPadButtons.

#include <SDL.h>

#include <algorithm>
#include <array>
#include <deque>
#include <utility>
#include <vector>

#include "platform/Gamepad.h"
#include "platform/Keyboard.h"
#include "platform/SdlKeys.h"
#include "platform/SdlWindow.h"
#include "platform/Window.h"

namespace platform {

namespace {

// A window made with a procedure, and the picture size it was made for.
struct Procedure {
    Window* window = nullptr;
    WindowProc proc = nullptr;
    void* userData = nullptr;
    int32_t width = 0;
    int32_t height = 0;
};

std::vector<Procedure> g_procedures;
std::deque<Message> g_queue;  // posted messages
std::deque<Message> g_input;  // key messages of the window system, one per key still waiting
bool g_quitPending = false;
int32_t g_quitCode = 0;

const Procedure* ProcedureOf(const Window* window)
{
    const auto found = std::find_if(g_procedures.begin(), g_procedures.end(),
                                    [window](const Procedure& each) { return each.window == window; });
    return found != g_procedures.end() && IsWindow(window) ? &*found : nullptr;
}

// The window the window system's close requests and key presses go to.
Window* FirstWindow()
{
    return g_procedures.empty() ? nullptr : g_procedures.front().window;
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

// Every key with a virtual-key number of its own: the key of the keyboard whose state holds it, and
// the key code its presses arrive with. The keys the game reads are held by their own key; the
// others arrive as presses only. Right Ctrl is held as itself but, like Left Ctrl, pressed as Ctrl.
struct KeyRow {
    int virtualKey;
    SDL_Scancode heldBy;
    SDL_Keycode pressedAs;
};
constexpr KeyRow kKeyTable[] = {
    { VK_SPACE, SDL_SCANCODE_SPACE, SDLK_SPACE },
    { VK_LEFT, SDL_SCANCODE_LEFT, SDLK_LEFT },
    { VK_UP, SDL_SCANCODE_UP, SDLK_UP },
    { VK_RIGHT, SDL_SCANCODE_RIGHT, SDLK_RIGHT },
    { VK_DOWN, SDL_SCANCODE_DOWN, SDLK_DOWN },
    { VK_D, SDL_SCANCODE_D, SDLK_d },
    { VK_E, SDL_SCANCODE_E, SDLK_e },
    { VK_F, SDL_SCANCODE_F, SDLK_f },
    { VK_M, SDL_SCANCODE_M, SDLK_m },
    { VK_S, SDL_SCANCODE_S, SDLK_s },
    { VK_RCONTROL, SDL_SCANCODE_RCTRL, SDLK_UNKNOWN },
    { VK_ESCAPE, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE },
    { VK_F1, SDL_SCANCODE_F1, SDLK_F1 },
    { VK_F2, SDL_SCANCODE_F2, SDLK_F2 },
    { VK_F3, SDL_SCANCODE_F3, SDLK_F3 },
    { VK_F4, SDL_SCANCODE_F4, SDLK_F4 },
    { VK_BACK, SDL_SCANCODE_UNKNOWN, SDLK_BACKSPACE },
    { VK_TAB, SDL_SCANCODE_UNKNOWN, SDLK_TAB },
    { VK_RETURN, SDL_SCANCODE_UNKNOWN, SDLK_RETURN },
    { VK_SHIFT, SDL_SCANCODE_UNKNOWN, SDLK_LSHIFT },
    { VK_SHIFT, SDL_SCANCODE_UNKNOWN, SDLK_RSHIFT },
    { VK_CONTROL, SDL_SCANCODE_UNKNOWN, SDLK_LCTRL },
    { VK_CONTROL, SDL_SCANCODE_UNKNOWN, SDLK_RCTRL },
    { VK_MENU, SDL_SCANCODE_UNKNOWN, SDLK_LALT },
    { VK_MENU, SDL_SCANCODE_UNKNOWN, SDLK_RALT },
};

KeyMap g_keyMap;

int MappedKeyOf(int virtualKey)
{
    return g_keyMap ? g_keyMap(virtualKey) : DefaultKeyOf(virtualKey);
}

std::array<PadKeys, kPadPlaces> g_placeKeys {};
int g_startKey = 0;
// For each place, the start key as it was when the pad's start went down, and whether it was down at
// the last poll.
std::vector<int> g_startKeyOfPlace;
std::vector<bool> g_startWasDown;

void LatchPadStartKeys()
{
    const std::vector<PadButtons> places = HeldPadButtons();
    const size_t count = std::max(places.size(), g_startWasDown.size());
    g_startKeyOfPlace.resize(count, 0);
    g_startWasDown.resize(count, false);
    for (size_t place = 0; place < count; ++place) {
        const bool down = place < places.size() && places[place].start;
        if (down && !g_startWasDown[place])
            g_startKeyOfPlace[place] = g_startKey;
        g_startWasDown[place] = down;
    }
}

bool Holds(const PadButtons& buttons, size_t place, int virtualKey)
{
    if (virtualKey == VK_F1 && buttons.back)
        return true;
    if (buttons.start && place < g_startKeyOfPlace.size() && virtualKey == g_startKeyOfPlace[place])
        return true;
    if (place >= static_cast<size_t>(kPadPlaces))
        return false;
    const PadKeys& keys = g_placeKeys[place];
    return (virtualKey == keys.up && buttons.up) || (virtualKey == keys.down && buttons.down) ||
           (virtualKey == keys.left && buttons.left) || (virtualKey == keys.right && buttons.right) ||
           (virtualKey == keys.bomb && buttons.south);
}

}  // namespace

void ForgetGameMessages()
{
    for (const Procedure& each : std::vector<Procedure>(g_procedures))
        DestroyWindow(each.window);
    g_queue.clear();
    g_input.clear();
    g_quitPending = false;
    g_placeKeys = {};
    g_startKey = 0;
    g_startKeyOfPlace.clear();
    g_startWasDown.clear();
}

Window* CreateGameWindow(const char* title, int32_t x, int32_t y, int32_t width, int32_t height,
                         WindowProc proc, void* userData)
{
    if (!proc)
        return nullptr;
    Window* const window = OpenGameWindowAt(title, x, y, width, height);
    if (!window)
        return nullptr;
    g_procedures.push_back({ window, proc, userData, width, height });
    // A procedure that refuses its creation message (answers -1) refuses the window.
    if (proc(window, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(window);
        return nullptr;
    }
    return window;
}

void* GetWindowUserData(const Window* window)
{
    const Procedure* procedure = ProcedureOf(window);
    return procedure ? procedure->userData : nullptr;
}

Rect GetWindowRect(const Window* window)
{
    const Procedure* procedure = ProcedureOf(window);
    if (!procedure)
        return {};
    return { 0, 0, procedure->width, procedure->height };
}

void ShowWindow(Window* window, bool show)
{
    if (!show)
        HideGameWindow(window);
    else if (SDL_Window* sdlWindow = SdlWindowOf(window))
        SDL_ShowWindow(sdlWindow);
}

void UpdateWindow(Window*)
{
    // The picture is shown by the display device; there is nothing of the window's own to paint.
}

void DestroyWindow(Window* window)
{
    if (!IsWindow(window))
        return;
    if (const Procedure* procedure = ProcedureOf(window))
        procedure->proc(window, WM_DESTROY, 0, 0);
    std::erase_if(g_procedures, [window](const Procedure& each) { return each.window == window; });
    std::erase_if(g_queue, [window](const Message& message) { return message.window == window; });
    std::erase_if(g_input, [window](const Message& message) { return message.window == window; });
    CloseGameWindow(window);
}

bool PeekMessage(Message& message)
{
    const FrameEvents events = PollEvents();
    LatchPadStartKeys();
    if (Window* const window = FirstWindow()) {
        if (events.closeRequested)
            PostMessage(window, WM_CLOSE, 0, 0);
        for (const int key : events.keysPressed)
            QueueKey(window, VirtualKeyOfPress(SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(key))));
    }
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
    if (const Procedure* procedure = ProcedureOf(message.window))
        procedure->proc(message.window, message.message, message.wParam, message.lParam);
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

uint64_t VirtualKeyOfPress(SDL_Keycode key)
{
    if (key != SDLK_UNKNOWN) {
        for (const KeyRow& row : kKeyTable) {
            if (row.pressedAs == key)
                return static_cast<uint64_t>(row.virtualKey);
        }
    }
    // Letters, digits and function keys beyond the table keep their order.
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<uint64_t>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<uint64_t>('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<uint64_t>(VK_F1 + (key - SDLK_F1));
    return static_cast<uint32_t>(key);
}

int DefaultKeyOf(int virtualKey)
{
    for (const KeyRow& row : kKeyTable) {
        if (row.virtualKey == virtualKey)
            return row.heldBy;
    }
    return SDL_SCANCODE_UNKNOWN;
}

void UseKeyMap(KeyMap map)
{
    g_keyMap = std::move(map);
}

bool IsKeyHeldAs(int virtualKey, int key)
{
    if (IsPadKeyHeld(virtualKey))
        return true;
    const ScriptedKeyboard* scripted = ScriptedKeyboardInUse();
    if (scripted && scripted->held.count(virtualKey) != 0)
        return true;
    return IsKeyDown(key);
}

bool IsKeyHeld(int virtualKey)
{
    return IsKeyHeldAs(virtualKey, MappedKeyOf(virtualKey));
}

void SetPadKeys(int place, const PadKeys& keys)
{
    if (place >= 0 && place < kPadPlaces)
        g_placeKeys[static_cast<size_t>(place)] = keys;
}

void SetPadStartKey(int virtualKey)
{
    g_startKey = virtualKey;
}

bool IsPadKeyHeld(int virtualKey)
{
    if (virtualKey == 0)
        return false;
    const std::vector<PadButtons> places = HeldPadButtons();
    for (size_t place = 0; place < places.size(); ++place) {
        if (Holds(places[place], place, virtualKey))
            return true;
    }
    return false;
}

}  // namespace platform
