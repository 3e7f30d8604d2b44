#pragma once

#include <functional>
#include <set>
#include <string>

namespace platform {

// The keys of the keyboard are named as SDL names them ("Up", "Space", "Right Ctrl", "A") and numbered
// by SDL's scancodes; 0 is no key. Names are compared without regard to case.
int KeyFromName(const std::string& name);
std::string NameOfKey(int key);

// Whether the key of the keyboard is down, as of the last refresh of the window system's input
// (PollEvents and IdleWait refresh it). Enter pressed with Alt switches the window, so Enter is not
// down then. Without the window system no key is down.
bool IsKeyDown(int key);

// Tests press and release keys by hand: while a scripted keyboard is in use, IsKeyDown answers from
// its set of held keys of the keyboard (and IsKeyHeld from its held virtual keys too).
struct ScriptedKeyboard {
    std::set<int> held;  // virtual keys, for IsKeyHeld
    std::set<int> heldKeys;
    void Press(int virtualKey) { held.insert(virtualKey); }
    void Release(int virtualKey) { held.erase(virtualKey); }
    void PressKey(int key) { heldKeys.insert(key); }
    void ReleaseKey(int key) { heldKeys.erase(key); }
    void ReleaseAll()
    {
        held.clear();
        heldKeys.clear();
    }
};
void UseScriptedKeyboard(ScriptedKeyboard* keyboard);  // nullptr returns to the real keyboard

// ---------------------------------------------------------------------------------------------------
// What the game still uses until the shell moves over to IsKeyDown (see Window.h): virtual keys, held
// through a key map.

// Keys are named by the game's virtual-key numbers: a letter or a digit by its character in capitals,
// the function keys from 0x70 up.
enum VirtualKey : int {
    VK_SPACE = 32,
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
    VK_D = 68,
    VK_E = 69,
    VK_F = 70,
    VK_M = 77,
    VK_S = 83,
    VK_RCONTROL = 163,
    VK_ESCAPE = 0x1B,
    VK_F1 = 0x70,
    VK_F2 = 0x71,
    VK_F3 = 0x72,
    VK_F4 = 0x73,
    // Keys the game only ever receives as key presses, never asks whether they are held.
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12,
};

// The key of the keyboard that holds a virtual key while no key map says otherwise.
int DefaultKeyOf(int virtualKey);

// While a key map is in use, a virtual key is held when the key of the keyboard the map gives for it
// is held. An empty map returns every virtual key to its own key.
using KeyMap = std::function<int(int virtualKey)>;
void UseKeyMap(KeyMap map);

// Whether the key is held right now on the keyboard or by a pad, as of the last refresh of the window
// system's input (PeekMessage and IdleWait refresh it).
bool IsKeyHeld(int virtualKey);

// Whether a pad holds the virtual key, or the keyboard the key (a key of the keyboard, as KeyFromName
// numbers them), as of the last refresh of the window system's input.
bool IsKeyHeldAs(int virtualKey, int key);

}  // namespace platform
