/*
 * Checks that the game's fixed virtual keys are answered by whichever real keys the player has
 * bound, with a separate set of bindings for two players and for play against the computer. The
 * first tests ask the lookup functions directly: a virtual key and the mode go in, a key code
 * comes out, and 0 stands for no key. The BoundGame tests then press real keys by name, run frames
 * and look at bombs and squares, so a binding has to work all the way into play.
 */
#include <gtest/gtest.h>

#include "platform/Keyboard.h"
#include "shell/KeyBindings.h"
#include "support/GameFixture.h"

namespace {

using namespace platform;

const std::vector<int> kVirtualKeys { VK_SPACE, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, VK_D, VK_E, VK_F, VK_S,
                                      VK_RCONTROL, VK_ESCAPE, VK_F1, VK_F2, VK_F3, VK_F4 };

TEST(KeyBindings, DefaultsAnswerEveryVirtualKeyWithItsOwnKeyInBothModes)
{
    const KeyBindings defaults;
    for (const bool twoPlayers : { true, false })
        for (const int virtualKey : kVirtualKeys)
            EXPECT_EQ(BoundKeyOf(defaults, twoPlayers, virtualKey), DefaultKeyOf(virtualKey)) << virtualKey;
    // The loop would also pass if both sides were 0, so one key is checked to be a real one.
    EXPECT_NE(DefaultKeyOf(VK_RCONTROL), 0);
}

// Red's bomb in two-player mode is the virtual Right Ctrl and against the computer the virtual Space,
// which in two-player mode is green's: each answers from the binding of its mode.
TEST(KeyBindings, EachModeAnswersFromItsOwnSeats)
{
    KeyBindings keys;
    keys.twoPlayersRed[ActionBomb] = KeyFromName("Left Ctrl");
    keys.twoPlayersGreen[ActionBomb] = KeyFromName("Tab");
    keys.twoPlayersGreen[ActionUp] = KeyFromName("W");
    keys.computerRed[ActionBomb] = KeyFromName("Return");
    keys.computerRed[ActionUp] = KeyFromName("I");
    EXPECT_EQ(BoundKeyOf(keys, true, VK_RCONTROL), KeyFromName("Left Ctrl"));
    EXPECT_EQ(BoundKeyOf(keys, true, VK_SPACE), KeyFromName("Tab"));
    EXPECT_EQ(BoundKeyOf(keys, true, VK_E), KeyFromName("W"));
    // Only the computer-mode seat moved Up to I, so two-player mode still answers with the
    // default.
    EXPECT_EQ(BoundKeyOf(keys, true, VK_UP), KeyFromName("Up"));
    EXPECT_EQ(BoundKeyOf(keys, false, VK_SPACE), KeyFromName("Return"));
    EXPECT_EQ(BoundKeyOf(keys, false, VK_UP), KeyFromName("I"));
    // Red's bomb is on Space in this mode, so rebinding the two-player Right Ctrl must not show
    // here.
    EXPECT_EQ(BoundKeyOf(keys, false, VK_RCONTROL), KeyFromName("Right Ctrl"));
    EXPECT_EQ(BoundKeyOf(keys, false, VK_E), KeyFromName("E"));
    EXPECT_EQ(BoundKeyOf(keys, false, VK_F2), KeyFromName("F2"));
}

TEST(KeyBindings, KeyNamesAreSdlsWithoutRegardToCase)
{
    EXPECT_EQ(NameOfKey(KeyFromName("right ctrl")), "Right Ctrl");
    EXPECT_EQ(NameOfKey(KeyFromName("keypad 5")), "Keypad 5");
    EXPECT_EQ(KeyFromName("No Such Key"), 0);
    EXPECT_EQ(KeyFromName(""), 0);
    EXPECT_EQ(NameOfKey(0), "");
    // A number that is no key gives an empty name, just as 0 does.
    EXPECT_EQ(NameOfKey(100000), "");
}

// The whole game on the bound keys: each frame reads them as the entry does.
class BoundGame : public testsupport::GameFixture {
protected:
    void StartPlayingWith(const KeyBindings& keys)
    {
        StartGame();
        bindings = keys;
        StartPlaying();
    }
    size_t RedBombs() { return Red().bombs.bombs.size(); }
    // The key is down for exactly one frame; the next call's frame already finds it up.
    void HoldKeyForAFrame(const char* name)
    {
        keyboard.PressKey(KeyFromName(name));
        Frame();
        keyboard.ReleaseKey(KeyFromName(name));
    }
};

TEST_F(BoundGame, RedLaysBombsWithItsBoundKeyOfTheMode)
{
    KeyBindings keys;
    keys.twoPlayersRed[ActionBomb] = KeyFromName("Left Ctrl");
    keys.computerRed[ActionBomb] = KeyFromName("Return");
    StartPlayingWith(keys);

    HoldKeyForAFrame("Right Ctrl");
    EXPECT_EQ(RedBombs(), 0u) << "the old key lays nothing";
    HoldKeyForAFrame("Left Ctrl");
    EXPECT_EQ(RedBombs(), 1u);
    HoldKeyForAFrame("Space");
    EXPECT_EQ(Green().bombs.bombs.size(), 1u) << "green keeps its key";

    SwitchToOneHuman();
    StartPlaying();
    // Neither red's two-player key nor the default Space, replaced here by Return, may lay a bomb.
    // The count of 0 also needs red's earlier bomb to be gone after the switch.
    HoldKeyForAFrame("Left Ctrl");
    HoldKeyForAFrame("Space");
    EXPECT_EQ(RedBombs(), 0u) << "against the computer the two-player key lays nothing";
    HoldKeyForAFrame("Return");
    EXPECT_EQ(RedBombs(), 1u);
}

TEST_F(BoundGame, BoundMovementKeysWalk)
{
    KeyBindings keys;
    keys.twoPlayersGreen[ActionDown] = KeyFromName("K");
    keys.twoPlayersRed[ActionUp] = KeyFromName("I");
    StartPlayingWith(keys);
    // Rows grow downwards, so walking down raises the number and walking up lowers it.
    const int32_t greenRow = Green().square.row;
    const int32_t redRow = Red().square.row;
    keyboard.PressKey(KeyFromName("D"));
    keyboard.PressKey(KeyFromName("Up"));
    Frames(40);
    EXPECT_EQ(Green().square.row, greenRow);
    EXPECT_EQ(Red().square.row, redRow);
    // The replaced keys are let go first, so the movement that follows can come only from K and I.
    keyboard.ReleaseAll();
    keyboard.PressKey(KeyFromName("K"));
    keyboard.PressKey(KeyFromName("I"));
    Frames(40);
    EXPECT_GT(Green().square.row, greenRow);
    EXPECT_LT(Red().square.row, redRow);
}

}  // namespace
