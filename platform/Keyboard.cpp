#include "platform/Keyboard.h"

#include <SDL.h>

#include <utility>

#include "platform/Gamepad.h"
#include "platform/SdlKeys.h"

namespace platform {

namespace {

ScriptedKeyboard* g_scriptedKeyboard = nullptr;
KeyMap g_keyMap;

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

SDL_Scancode ScancodeOf(int virtualKey)
{
    for (const KeyRow& row : kKeyTable) {
        if (row.virtualKey == virtualKey)
            return row.heldBy;
    }
    return SDL_SCANCODE_UNKNOWN;
}

int MappedKeyOf(int virtualKey)
{
    return g_keyMap ? g_keyMap(virtualKey) : DefaultKeyOf(virtualKey);
}

}  // namespace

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

int KeyFromName(const std::string& name)
{
    if (name.empty())
        return SDL_SCANCODE_UNKNOWN;
    return SDL_GetScancodeFromName(name.c_str());
}

std::string NameOfKey(int key)
{
    if (key <= SDL_SCANCODE_UNKNOWN || key >= SDL_NUM_SCANCODES)
        return {};
    return SDL_GetScancodeName(static_cast<SDL_Scancode>(key));
}

int DefaultKeyOf(int virtualKey)
{
    return ScancodeOf(virtualKey);
}

void UseKeyMap(KeyMap map)
{
    g_keyMap = std::move(map);
}

namespace {

// Enter pressed with Alt switches the window mode, so a player's key on Enter is not held then.
template <class IsDown>
bool HoldsKey(int key, IsDown isDown)
{
    const bool enter = key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER;
    if (enter && (isDown(SDL_SCANCODE_LALT) || isDown(SDL_SCANCODE_RALT)))
        return false;
    return isDown(key);
}

}  // namespace

bool IsKeyHeldAs(int virtualKey, int key)
{
    if (IsPadKeyHeld(virtualKey))
        return true;
    if (g_scriptedKeyboard) {
        const std::set<int>& heldKeys = g_scriptedKeyboard->heldKeys;
        return g_scriptedKeyboard->held.count(virtualKey) != 0 ||
               HoldsKey(key, [&heldKeys](int each) { return heldKeys.count(each) != 0; });
    }
    if (key <= SDL_SCANCODE_UNKNOWN || key >= SDL_NUM_SCANCODES || !SDL_WasInit(SDL_INIT_VIDEO))
        return false;
    const Uint8* state = SDL_GetKeyboardState(nullptr);
    return HoldsKey(key, [state](int each) { return state[each] != 0; });
}

bool IsKeyHeld(int virtualKey)
{
    return IsKeyHeldAs(virtualKey, MappedKeyOf(virtualKey));
}

void UseScriptedKeyboard(ScriptedKeyboard* keyboard)
{
    g_scriptedKeyboard = keyboard;
}

}  // namespace platform
