/*
 * Tells whether a key is held, asking the scripted keyboard while one is set and SDL's keyboard
 * state otherwise, and translates between key names, scancodes and virtual-key numbers. Both
 * sources pass through HoldsKey, so the rule for Enter with Alt is the same in tests and in play.
 * The scripted keyboard is only pointed to, so it must live until another pointer or nullptr
 * replaces it.
 */
#include "platform/Keyboard.h"

#include <SDL.h>

namespace platform {

namespace {

ScriptedKeyboard* g_scriptedKeyboard = nullptr;

struct DefaultKey {
    int virtualKey;
    SDL_Scancode key;
};
constexpr DefaultKey kDefaultKeys[] = {
    { VK_SPACE, SDL_SCANCODE_SPACE }, { VK_LEFT, SDL_SCANCODE_LEFT },     { VK_UP, SDL_SCANCODE_UP },
    { VK_RIGHT, SDL_SCANCODE_RIGHT }, { VK_DOWN, SDL_SCANCODE_DOWN },     { VK_D, SDL_SCANCODE_D },
    { VK_E, SDL_SCANCODE_E },         { VK_F, SDL_SCANCODE_F },           { VK_M, SDL_SCANCODE_M },
    { VK_S, SDL_SCANCODE_S },         { VK_RCONTROL, SDL_SCANCODE_RCTRL }, { VK_ESCAPE, SDL_SCANCODE_ESCAPE },
    { VK_F1, SDL_SCANCODE_F1 },       { VK_F2, SDL_SCANCODE_F2 },         { VK_F3, SDL_SCANCODE_F3 },
    { VK_F4, SDL_SCANCODE_F4 },
};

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
    // The number indexes SDL's state array below, so it must stay under SDL_NUM_SCANCODES. The
    // check also covers the 0 that ScriptedKeyboard::Press stores for a virtual key without a
    // default: it never counts as held.
    if (key <= SDL_SCANCODE_UNKNOWN || key >= SDL_NUM_SCANCODES)
        return false;
    if (g_scriptedKeyboard) {
        const std::set<int>& heldKeys = g_scriptedKeyboard->heldKeys;
        return HoldsKey(key, [&heldKeys](int each) { return heldKeys.count(each) != 0; });
    }
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return false;
    // SDL owns this array, so it is not freed here.
    const Uint8* state = SDL_GetKeyboardState(nullptr);
    return HoldsKey(key, [state](int each) { return state[each] != 0; });
}

int DefaultKeyOf(int virtualKey)
{
    for (const DefaultKey& each : kDefaultKeys) {
        if (each.virtualKey == virtualKey)
            return each.key;
    }
    return SDL_SCANCODE_UNKNOWN;
}

void UseScriptedKeyboard(ScriptedKeyboard* keyboard)
{
    g_scriptedKeyboard = keyboard;
}

}  // namespace platform
