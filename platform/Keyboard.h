#pragma once

#include <set>

namespace platform {

// Keys are named by the virtual-key numbers the game has always used.
enum VirtualKey : int {
    VK_SPACE = 32,
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
    VK_D = 68,
    VK_E = 69,
    VK_F = 70,
    VK_S = 83,
    VK_RCONTROL = 163,
    VK_ESCAPE = 0x1B,
    VK_F1 = 0x70,
    VK_F2 = 0x71,
    VK_F3 = 0x72,
    VK_F4 = 0x73,
};

// Whether the key is held right now on the keyboard or by a pad, as of the last refresh of the window
// system's input (PeekMessage and IdleWait refresh it).
bool IsKeyHeld(int virtualKey);

// Tests press and release keys by hand: while a scripted keyboard is in use, IsKeyHeld answers from
// its set of held keys.
struct ScriptedKeyboard {
    std::set<int> held;
    void Press(int key) { held.insert(key); }
    void Release(int key) { held.erase(key); }
    void ReleaseAll() { held.clear(); }
};
void UseScriptedKeyboard(ScriptedKeyboard* keyboard);  // nullptr returns to the real keyboard

}  // namespace platform
