#pragma once

#include <set>
#include <string>

namespace platform {

// The keys of the keyboard are named as SDL names them ("Up", "Space", "Right Ctrl", "A") and numbered
// by SDL's scancodes; 0 is no key. Names are compared without regard to case.
int KeyFromName(const std::string& name);
std::string NameOfKey(int key);

// Whether the key of the keyboard is down, as of the last refresh of the window system's input
// (PollEvents refreshes it, and IdleWait when input wakes it). Enter pressed with Alt switches the
// window, so Enter is not down then. Without the window system no key is down.
bool IsKeyDown(int key);

// The keys the game has by default, named by the game's virtual-key numbers: a letter by its
// character in capitals, the function keys from 0x70 up.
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
};

// The key of the keyboard that holds each of the game's default keys; 0 for any other number.
int DefaultKeyOf(int virtualKey);

// Tests press and release keys by hand: while a scripted keyboard is in use, IsKeyDown answers from
// its set of held keys of the keyboard. Press and Release hold and let go the key of the keyboard
// that holds the virtual key by default.
struct ScriptedKeyboard {
    std::set<int> heldKeys;
    void Press(int virtualKey) { heldKeys.insert(DefaultKeyOf(virtualKey)); }
    void Release(int virtualKey) { heldKeys.erase(DefaultKeyOf(virtualKey)); }
    void PressKey(int key) { heldKeys.insert(key); }
    void ReleaseKey(int key) { heldKeys.erase(key); }
    void ReleaseAll() { heldKeys.clear(); }
};
void UseScriptedKeyboard(ScriptedKeyboard* keyboard);  // nullptr returns to the real keyboard

}  // namespace platform
