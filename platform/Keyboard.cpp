#include "platform/Keyboard.h"

#include <SDL.h>

#include <utility>

#include "platform/Gamepad.h"

namespace platform {

namespace {

ScriptedKeyboard* g_scriptedKeyboard = nullptr;
KeyMap g_keyMap;

SDL_Scancode ScancodeOf(int virtualKey)
{
    switch (virtualKey) {
    case VK_SPACE: return SDL_SCANCODE_SPACE;
    case VK_LEFT: return SDL_SCANCODE_LEFT;
    case VK_UP: return SDL_SCANCODE_UP;
    case VK_RIGHT: return SDL_SCANCODE_RIGHT;
    case VK_DOWN: return SDL_SCANCODE_DOWN;
    case VK_D: return SDL_SCANCODE_D;
    case VK_E: return SDL_SCANCODE_E;
    case VK_F: return SDL_SCANCODE_F;
    case VK_M: return SDL_SCANCODE_M;
    case VK_S: return SDL_SCANCODE_S;
    case VK_RCONTROL: return SDL_SCANCODE_RCTRL;
    case VK_ESCAPE: return SDL_SCANCODE_ESCAPE;
    case VK_F1: return SDL_SCANCODE_F1;
    case VK_F2: return SDL_SCANCODE_F2;
    case VK_F3: return SDL_SCANCODE_F3;
    case VK_F4: return SDL_SCANCODE_F4;
    default: return SDL_SCANCODE_UNKNOWN;
    }
}

int MappedKeyOf(int virtualKey)
{
    return g_keyMap ? g_keyMap(virtualKey) : DefaultKeyOf(virtualKey);
}

}  // namespace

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

bool IsKeyHeld(int virtualKey)
{
    if (IsPadKeyHeld(virtualKey))
        return true;
    if (g_scriptedKeyboard) {
        const std::set<int>& heldKeys = g_scriptedKeyboard->heldKeys;
        return g_scriptedKeyboard->held.count(virtualKey) != 0 ||
               HoldsKey(MappedKeyOf(virtualKey), [&heldKeys](int key) { return heldKeys.count(key) != 0; });
    }
    const int key = MappedKeyOf(virtualKey);
    if (key <= SDL_SCANCODE_UNKNOWN || key >= SDL_NUM_SCANCODES || !SDL_WasInit(SDL_INIT_VIDEO))
        return false;
    const Uint8* state = SDL_GetKeyboardState(nullptr);
    return HoldsKey(key, [state](int each) { return state[each] != 0; });
}

void UseScriptedKeyboard(ScriptedKeyboard* keyboard)
{
    g_scriptedKeyboard = keyboard;
}

}  // namespace platform
