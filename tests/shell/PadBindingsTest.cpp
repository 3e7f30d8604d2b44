#include <gtest/gtest.h>

#include <SDL.h>

#include <set>

#include "platform/Keyboard.h"
#include "platform/Window.h"
#include "play/Game.h"
#include "shell/PadBindings.h"
#include "support/VirtualPad.h"

namespace {

using namespace platform;
using testsupport::HeldGameKeys;
using testsupport::VirtualPad;

class PadBindingsTest : public testing::Test {
protected:
    void SetUp() override
    {
        RenewGame();
        ASSERT_TRUE(Startup()) << SDL_GetError();
    }

    void TearDown() override
    {
        Shutdown();
        RenewGame();
    }

    // Binds the pads to the game in the mode and status, then lets the pad press and lift the buttons.
    std::set<int> HeldWith(int twoPlayers, int status, VirtualPad& pad,
                           std::initializer_list<SDL_GameControllerButton> buttons)
    {
        TheGame().m_bTwoPlayer = twoPlayers;
        TheGame().m_nGameStatus = status;
        BindPads(TheGame());
        for (const SDL_GameControllerButton button : buttons)
            pad.Press(button);
        const std::set<int> held = HeldGameKeys();
        for (const SDL_GameControllerButton button : buttons)
            pad.Release(button);
        return held;
    }
};

TEST_F(PadBindingsTest, EachPadHoldsTheKeysOfItsPlayerInTheMode)
{
    VirtualPad first;
    VirtualPad second;
    const auto all = { SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT,
                       SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_A };
    EXPECT_EQ(HeldWith(1, Playing, first, all), (std::set<int> { VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_RCONTROL }));
    EXPECT_EQ(HeldWith(1, Playing, second, all), (std::set<int> { VK_E, VK_D, VK_S, VK_F, VK_SPACE }));
    EXPECT_EQ(HeldWith(0, Playing, first, all), (std::set<int> { VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_SPACE }));
    EXPECT_EQ(HeldWith(0, Playing, second, all), (std::set<int> {}));
}

TEST_F(PadBindingsTest, StartStartsAReadyGameAndPausesOrResumesARunningOne)
{
    const struct {
        int status;
        int key;
    } cases[] = { { Ready, VK_F2 }, { Playing, VK_F3 }, { Paused, VK_F3 }, { Over, VK_F2 } };
    VirtualPad first;
    VirtualPad second;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        for (const int twoPlayers : { 0, 1 }) {
            EXPECT_EQ(HeldWith(twoPlayers, c.status, first, { SDL_CONTROLLER_BUTTON_START }), (std::set<int> { c.key }));
            EXPECT_EQ(HeldWith(twoPlayers, c.status, second, { SDL_CONTROLLER_BUTTON_START }), (std::set<int> { c.key }));
        }
    }
    EXPECT_EQ(HeldWith(0, Over, second, { SDL_CONTROLLER_BUTTON_BACK }), (std::set<int> { VK_F1 }));
}

}  // namespace
