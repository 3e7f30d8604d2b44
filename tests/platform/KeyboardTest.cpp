#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/Keyboard.h"
#include "platform/Window.h"

namespace {

using namespace platform;

// Every key the game reads, and the key of the keyboard that holds it.
const struct GameKey {
    int key;
    SDL_Scancode scancode;
} kGameKeys[] = {
    { VK_SPACE, SDL_SCANCODE_SPACE }, { VK_E, SDL_SCANCODE_E },         { VK_S, SDL_SCANCODE_S },
    { VK_D, SDL_SCANCODE_D },         { VK_F, SDL_SCANCODE_F },         { VK_LEFT, SDL_SCANCODE_LEFT },
    { VK_RIGHT, SDL_SCANCODE_RIGHT }, { VK_UP, SDL_SCANCODE_UP },       { VK_DOWN, SDL_SCANCODE_DOWN },
    { VK_RCONTROL, SDL_SCANCODE_RCTRL }, { VK_F1, SDL_SCANCODE_F1 },    { VK_F2, SDL_SCANCODE_F2 },
    { VK_F3, SDL_SCANCODE_F3 },       { VK_F4, SDL_SCANCODE_F4 },       { VK_ESCAPE, SDL_SCANCODE_ESCAPE },
};

// The real keyboard: keys are held in SDL's own keyboard state, as the window system's key events leave
// it (the dummy video driver sends none, so the test holds them there itself).
class RealKeyboard : public testing::Test {
protected:
    void SetUp() override
    {
        UseScriptedKeyboard(nullptr);
        UseKeyMap({});  // the game's own keys
        ASSERT_TRUE(Startup()) << SDL_GetError();
    }
    void TearDown() override
    {
        SDL_ResetKeyboard();
        Shutdown();
    }

    static void Hold(SDL_Scancode scancode, bool held)
    {
        const_cast<Uint8*>(SDL_GetKeyboardState(nullptr))[scancode] = held ? 1 : 0;
    }
};

TEST_F(RealKeyboard, EachKeyTheGameReadsIsHeldWhileItsOwnKeyIsDown)
{
    for (const GameKey& down : kGameKeys) {
        SCOPED_TRACE(SDL_GetScancodeName(down.scancode));
        Hold(down.scancode, true);
        for (const GameKey& asked : kGameKeys)
            EXPECT_EQ(IsKeyHeld(asked.key), &asked == &down) << SDL_GetScancodeName(asked.scancode);
        Hold(down.scancode, false);
        EXPECT_FALSE(IsKeyHeld(down.key));
    }
}

TEST_F(RealKeyboard, KeysBesideThemHoldNone)
{
    for (SDL_Scancode scancode : { SDL_SCANCODE_LCTRL, SDL_SCANCODE_A, SDL_SCANCODE_W, SDL_SCANCODE_RETURN,
                                   SDL_SCANCODE_F5, SDL_SCANCODE_KP_4 }) {
        SCOPED_TRACE(SDL_GetScancodeName(scancode));
        Hold(scancode, true);
        for (const GameKey& asked : kGameKeys)
            EXPECT_FALSE(IsKeyHeld(asked.key)) << SDL_GetScancodeName(asked.scancode);
        Hold(scancode, false);
    }
}

TEST_F(RealKeyboard, WithoutTheWindowSystemNoKeyIsHeld)
{
    Hold(SDL_SCANCODE_SPACE, true);
    ASSERT_TRUE(IsKeyHeld(VK_SPACE));
    Shutdown();
    EXPECT_FALSE(IsKeyHeld(VK_SPACE));
    Hold(SDL_SCANCODE_SPACE, false);
    ASSERT_TRUE(Startup());
}

}  // namespace

namespace {

using namespace platform;

// Keys of the keyboard, as the game's new face reads them.
class KeysOfTheKeyboard : public testing::Test {
protected:
    void SetUp() override
    {
        UseScriptedKeyboard(nullptr);
        ASSERT_TRUE(Startup()) << SDL_GetError();
    }
    void TearDown() override
    {
        SDL_ResetKeyboard();
        Shutdown();
    }

    static void Hold(SDL_Scancode scancode, bool held)
    {
        const_cast<Uint8*>(SDL_GetKeyboardState(nullptr))[scancode] = held ? 1 : 0;
    }
};

TEST_F(KeysOfTheKeyboard, EachKeyIsDownWhileItIsHeldAndNoOtherIs)
{
    const char* const names[] = { "Up", "Right Ctrl", "Space", "E", "F4", "Escape", "Keypad 4", "Left Alt", "Return" };
    for (const char* held : names) {
        SCOPED_TRACE(held);
        const int key = KeyFromName(held);
        Hold(static_cast<SDL_Scancode>(key), true);
        for (const char* asked : names)
            EXPECT_EQ(IsKeyDown(KeyFromName(asked)), asked == held) << asked;
        Hold(static_cast<SDL_Scancode>(key), false);
        EXPECT_FALSE(IsKeyDown(key));
    }
    EXPECT_FALSE(IsKeyDown(0));
    EXPECT_FALSE(IsKeyDown(-1));
    EXPECT_FALSE(IsKeyDown(SDL_NUM_SCANCODES));
}

TEST_F(KeysOfTheKeyboard, WithoutTheWindowSystemNoKeyIsDown)
{
    Hold(SDL_SCANCODE_SPACE, true);
    ASSERT_TRUE(IsKeyDown(SDL_SCANCODE_SPACE));
    Shutdown();
    EXPECT_FALSE(IsKeyDown(SDL_SCANCODE_SPACE));
    Hold(SDL_SCANCODE_SPACE, false);
    ASSERT_TRUE(Startup());
}

// Enter pressed with Alt switches the window, so Enter is not down then; Alt stays a key of its own.
TEST(ScriptedKeysOfTheKeyboard, EnterWithAltIsNotDown)
{
    ScriptedKeyboard keys;
    UseScriptedKeyboard(&keys);
    for (const SDL_Scancode enter : { SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER }) {
        keys.PressKey(enter);
        EXPECT_TRUE(IsKeyDown(enter));
        for (const SDL_Scancode alt : { SDL_SCANCODE_LALT, SDL_SCANCODE_RALT }) {
            keys.PressKey(alt);
            EXPECT_FALSE(IsKeyDown(enter));
            EXPECT_TRUE(IsKeyDown(alt));
            keys.ReleaseKey(alt);
        }
        keys.ReleaseAll();
        EXPECT_FALSE(IsKeyDown(enter));
    }
    // Virtual keys held by the script are not keys of the keyboard.
    keys.Press(VK_SPACE);
    EXPECT_FALSE(IsKeyDown(SDL_SCANCODE_SPACE));
    UseScriptedKeyboard(nullptr);
}

}  // namespace
