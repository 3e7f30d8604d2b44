#include "platform/Keyboard.h"

#include <SDL.h>

#include "platform/SdlKeys.h"

namespace platform {

namespace {

ScriptedKeyboard* g_scriptedKeyboard = nullptr;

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

bool IsKeyDown(int key)
{
    if (g_scriptedKeyboard) {
        const std::set<int>& heldKeys = g_scriptedKeyboard->heldKeys;
        return HoldsKey(key, [&heldKeys](int each) { return heldKeys.count(each) != 0; });
    }
    if (key <= SDL_SCANCODE_UNKNOWN || key >= SDL_NUM_SCANCODES || !SDL_WasInit(SDL_INIT_VIDEO))
        return false;
    const Uint8* state = SDL_GetKeyboardState(nullptr);
    return HoldsKey(key, [state](int each) { return state[each] != 0; });
}

void UseScriptedKeyboard(ScriptedKeyboard* keyboard)
{
    g_scriptedKeyboard = keyboard;
}

const ScriptedKeyboard* ScriptedKeyboardInUse()
{
    return g_scriptedKeyboard;
}

}  // namespace platform
