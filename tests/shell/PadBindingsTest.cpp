#include <gtest/gtest.h>

#include <SDL.h>

#include <set>

#include "platform/Keyboard.h"
#include "platform/Window.h"
#include "play/GameState.h"
#include "shell/PadBindings.h"
#include "support/VirtualPad.h"

namespace {

using namespace platform;
using testsupport::HeldGameKeys;
using testsupport::VirtualPad;

class PadBindingsTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Startup()) << SDL_GetError(); }
    void TearDown() override { Shutdown(); }

    // Binds the pads to the game in the mode and status, then lets the pad press and lift the buttons.
    static std::set<int> HeldWith(Mode mode, Status status, VirtualPad& pad,
                                  std::initializer_list<SDL_GameControllerButton> buttons)
    {
        GameState state;
        state.mode = mode;
        state.status = status;
        BindPads(state);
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
    EXPECT_EQ(HeldWith(Mode::TwoPlayers, Status::Playing, first, all), (std::set<int> { VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_RCONTROL }));
    EXPECT_EQ(HeldWith(Mode::TwoPlayers, Status::Playing, second, all), (std::set<int> { VK_E, VK_D, VK_S, VK_F, VK_SPACE }));
    EXPECT_EQ(HeldWith(Mode::AgainstComputer, Status::Playing, first, all), (std::set<int> { VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_SPACE }));
    EXPECT_EQ(HeldWith(Mode::AgainstComputer, Status::Playing, second, all), (std::set<int> {}));
}

TEST_F(PadBindingsTest, StartStartsAReadyGameAndPausesOrResumesARunningOne)
{
    const struct {
        Status status;
        int key;
    } cases[] = { { Status::Ready, VK_F2 }, { Status::Playing, VK_F3 }, { Status::Paused, VK_F3 }, { Status::Over, VK_F2 } };
    VirtualPad first;
    VirtualPad second;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.status));
        for (const Mode mode : { Mode::AgainstComputer, Mode::TwoPlayers }) {
            EXPECT_EQ(HeldWith(mode, c.status, first, { SDL_CONTROLLER_BUTTON_START }), (std::set<int> { c.key }));
            EXPECT_EQ(HeldWith(mode, c.status, second, { SDL_CONTROLLER_BUTTON_START }), (std::set<int> { c.key }));
        }
    }
    EXPECT_EQ(HeldWith(Mode::AgainstComputer, Status::Over, second, { SDL_CONTROLLER_BUTTON_BACK }), (std::set<int> { VK_F1 }));
}

}  // namespace
