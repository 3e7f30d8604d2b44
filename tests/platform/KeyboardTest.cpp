#include <gtest/gtest.h>

#include <SDL.h>

#include <set>

#include "platform/Keyboard.h"
#include "platform/Window.h"

namespace {

using namespace platform;

// Every key the game has by default, and the key of the keyboard that holds it.
TEST(DefaultKeys, EachIsHeldByItsOwnKeyOfTheKeyboard)
{
    const struct {
        int key;
        int scancode;
    } cases[] = {
        { VK_SPACE, SDL_SCANCODE_SPACE }, { VK_E, SDL_SCANCODE_E },         { VK_S, SDL_SCANCODE_S },
        { VK_D, SDL_SCANCODE_D },         { VK_F, SDL_SCANCODE_F },         { VK_LEFT, SDL_SCANCODE_LEFT },
        { VK_RIGHT, SDL_SCANCODE_RIGHT }, { VK_UP, SDL_SCANCODE_UP },       { VK_DOWN, SDL_SCANCODE_DOWN },
        { VK_RCONTROL, SDL_SCANCODE_RCTRL }, { VK_F1, SDL_SCANCODE_F1 },    { VK_F2, SDL_SCANCODE_F2 },
        { VK_F3, SDL_SCANCODE_F3 },       { VK_F4, SDL_SCANCODE_F4 },       { VK_ESCAPE, SDL_SCANCODE_ESCAPE },
        { VK_M, SDL_SCANCODE_M },         { 'A', SDL_SCANCODE_UNKNOWN },    { 0x74, SDL_SCANCODE_UNKNOWN },
        { 0, SDL_SCANCODE_UNKNOWN },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DefaultKeyOf(c.key), c.scancode) << c.key;
}

// Keys of the keyboard as the window system holds them: SDL's own keyboard state, as its key events
// leave it (the dummy video driver sends none, so the test holds them there itself).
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
    // A default key pressed by the script holds its key of the keyboard; a number that is none holds none.
    keys.Press(VK_SPACE);
    keys.Press('A');
    EXPECT_EQ(keys.heldKeys, (std::set<int> { SDL_SCANCODE_SPACE, SDL_SCANCODE_UNKNOWN }));
    EXPECT_TRUE(IsKeyDown(SDL_SCANCODE_SPACE));
    EXPECT_FALSE(IsKeyDown(SDL_SCANCODE_A));
    EXPECT_FALSE(IsKeyDown(SDL_SCANCODE_UNKNOWN));
    keys.Release(VK_SPACE);
    EXPECT_FALSE(IsKeyDown(SDL_SCANCODE_SPACE));
    UseScriptedKeyboard(nullptr);
}

}  // namespace
