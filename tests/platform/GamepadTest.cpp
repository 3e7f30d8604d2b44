#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <set>

#include "platform/Gamepad.h"
#include "platform/Keyboard.h"
#include "platform/Window.h"
#include "support/VirtualPad.h"

namespace {

using namespace platform;
using testsupport::HeldGameKeys;
using testsupport::VirtualPad;

constexpr PadKeys kRedKeys { VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_RCONTROL };
constexpr PadKeys kGreenKeys { VK_E, VK_D, VK_S, VK_F, VK_SPACE };

class GamepadTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Startup()) << SDL_GetError();
        SetPadKeys(0, kRedKeys);
        SetPadKeys(1, kGreenKeys);
        SetPadStartKey(VK_F2);
    }

    void TearDown() override { Shutdown(); }
};

TEST_F(GamepadTest, ButtonsAndStickHoldTheKeysOfThePadsPlace)
{
    const struct {
        const char* name;
        SDL_GameControllerButton button;
        int16_t x;
        int16_t y;
        std::set<int> held;
    } cases[] = {
        { "nothing", SDL_CONTROLLER_BUTTON_INVALID, 0, 0, {} },
        { "D-pad up", SDL_CONTROLLER_BUTTON_DPAD_UP, 0, 0, { VK_UP } },
        { "D-pad down", SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0, 0, { VK_DOWN } },
        { "D-pad left", SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0, 0, { VK_LEFT } },
        { "D-pad right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0, 0, { VK_RIGHT } },
        { "south", SDL_CONTROLLER_BUTTON_A, 0, 0, { VK_RCONTROL } },
        { "back", SDL_CONTROLLER_BUTTON_BACK, 0, 0, { VK_F1 } },
        { "east", SDL_CONTROLLER_BUTTON_B, 0, 0, {} },
        { "guide", SDL_CONTROLLER_BUTTON_GUIDE, 0, 0, {} },
        { "stick up", SDL_CONTROLLER_BUTTON_INVALID, 0, -32768, { VK_UP } },
        { "stick down", SDL_CONTROLLER_BUTTON_INVALID, 0, 32767, { VK_DOWN } },
        { "stick left", SDL_CONTROLLER_BUTTON_INVALID, -20000, 0, { VK_LEFT } },
        { "stick right", SDL_CONTROLLER_BUTTON_INVALID, 10001, 0, { VK_RIGHT } },
        { "stick at the dead zone's edge", SDL_CONTROLLER_BUTTON_INVALID, 10000, -10000, {} },
        { "stick mostly right", SDL_CONTROLLER_BUTTON_INVALID, 20000, -19999, { VK_RIGHT } },
        { "stick mostly up", SDL_CONTROLLER_BUTTON_INVALID, -19999, -20000, { VK_UP } },
        { "stick and D-pad", SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0, 30000, { VK_LEFT, VK_DOWN } },
    };
    VirtualPad pad;
    ASSERT_TRUE(pad.IsPlugged()) << SDL_GetError();
    ASSERT_EQ(PadCount(), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pad.Stick(c.x, c.y);
        if (c.button != SDL_CONTROLLER_BUTTON_INVALID)
            pad.Press(c.button);
        EXPECT_EQ(HeldGameKeys(), c.held);
        if (c.button != SDL_CONTROLLER_BUTTON_INVALID)
            pad.Release(c.button);
    }
}

TEST_F(GamepadTest, NoButtonHoldsEscapeOrAKeyWithoutAPlace)
{
    VirtualPad pad;
    for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button)
        pad.Press(static_cast<SDL_GameControllerButton>(button));
    EXPECT_FALSE(IsKeyHeld(VK_ESCAPE));
    EXPECT_FALSE(IsKeyHeld(VK_F4));
    EXPECT_FALSE(IsKeyHeld(VK_SPACE));  // green's bomb, and the first pad drives red
    SetPadKeys(0, {});
    EXPECT_EQ(HeldGameKeys(), (std::set<int> { VK_F1, VK_F2 }));
}

TEST_F(GamepadTest, PadsKeepTheirPlacesWhileOthersComeAndGo)
{
    auto first = std::make_unique<VirtualPad>();
    VirtualPad second;
    ASSERT_EQ(PadCount(), 2);
    second.Press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(HeldGameKeys(), (std::set<int> { VK_SPACE }));

    first.reset();
    ASSERT_EQ(PadCount(), 1);
    EXPECT_EQ(HeldGameKeys(), (std::set<int> { VK_SPACE }));

    VirtualPad third;
    third.Press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(HeldGameKeys(), (std::set<int> { VK_SPACE, VK_RCONTROL }));

    // A pad beyond the players' places only starts and renews games, even once a place is free.
    VirtualPad fourth;
    fourth.Press(SDL_CONTROLLER_BUTTON_A);
    fourth.Press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    fourth.Press(SDL_CONTROLLER_BUTTON_BACK);
    EXPECT_EQ(HeldGameKeys(), (std::set<int> { VK_SPACE, VK_RCONTROL, VK_F1 }));
    second.Unplug();
    EXPECT_EQ(HeldGameKeys(), (std::set<int> { VK_RCONTROL, VK_F1 }));
}

TEST_F(GamepadTest, StartHoldsTheStartKeyOfTheMomentItWentDown)
{
    VirtualPad pad;
    pad.Press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(HeldGameKeys(), (std::set<int> { VK_F2 }));
    SetPadStartKey(VK_F3);
    testsupport::RefreshInput();
    EXPECT_EQ(HeldGameKeys(), (std::set<int> { VK_F2 }));
    pad.Release(SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(HeldGameKeys(), (std::set<int> {}));
    pad.Press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(HeldGameKeys(), (std::set<int> { VK_F3 }));
}

TEST_F(GamepadTest, PulledOutPadHoldsNothing)
{
    VirtualPad pad;
    pad.Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    pad.Press(SDL_CONTROLLER_BUTTON_START);
    ASSERT_EQ(HeldGameKeys(), (std::set<int> { VK_UP, VK_F2 }));
    pad.Unplug();
    EXPECT_EQ(PadCount(), 0);
    EXPECT_EQ(HeldGameKeys(), (std::set<int> {}));
}

}  // namespace

namespace {

using namespace platform;
using testsupport::VirtualPad;

// The pads as the game's new face reads them: the buttons held in each place.
class PadButtonsTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Startup()) << SDL_GetError(); }
    void TearDown() override { Shutdown(); }
};

PadButtons Held(bool PadButtons::*button)
{
    PadButtons buttons;
    buttons.*button = true;
    return buttons;
}

TEST_F(PadButtonsTest, ButtonsAndStickAreReportedForThePadsPlace)
{
    PadButtons leftAndDown;
    leftAndDown.left = true;
    leftAndDown.down = true;
    const struct {
        const char* name;
        SDL_GameControllerButton button;
        int16_t x;
        int16_t y;
        PadButtons held;
    } cases[] = {
        { "nothing", SDL_CONTROLLER_BUTTON_INVALID, 0, 0, {} },
        { "D-pad up", SDL_CONTROLLER_BUTTON_DPAD_UP, 0, 0, Held(&PadButtons::up) },
        { "D-pad down", SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0, 0, Held(&PadButtons::down) },
        { "D-pad left", SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0, 0, Held(&PadButtons::left) },
        { "D-pad right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0, 0, Held(&PadButtons::right) },
        { "south", SDL_CONTROLLER_BUTTON_A, 0, 0, Held(&PadButtons::south) },
        { "start", SDL_CONTROLLER_BUTTON_START, 0, 0, Held(&PadButtons::start) },
        { "back", SDL_CONTROLLER_BUTTON_BACK, 0, 0, Held(&PadButtons::back) },
        { "east", SDL_CONTROLLER_BUTTON_B, 0, 0, {} },
        { "guide", SDL_CONTROLLER_BUTTON_GUIDE, 0, 0, {} },
        { "stick up", SDL_CONTROLLER_BUTTON_INVALID, 0, -32768, Held(&PadButtons::up) },
        { "stick down", SDL_CONTROLLER_BUTTON_INVALID, 0, 32767, Held(&PadButtons::down) },
        { "stick left", SDL_CONTROLLER_BUTTON_INVALID, -20000, 0, Held(&PadButtons::left) },
        { "stick right", SDL_CONTROLLER_BUTTON_INVALID, 10001, 0, Held(&PadButtons::right) },
        { "stick at the dead zone's edge", SDL_CONTROLLER_BUTTON_INVALID, 10000, -10000, {} },
        { "stick mostly right", SDL_CONTROLLER_BUTTON_INVALID, 20000, -19999, Held(&PadButtons::right) },
        { "stick mostly up", SDL_CONTROLLER_BUTTON_INVALID, -19999, -20000, Held(&PadButtons::up) },
        { "stick and D-pad", SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0, 30000, leftAndDown },
    };
    VirtualPad pad;
    ASSERT_TRUE(pad.IsPlugged()) << SDL_GetError();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pad.Stick(c.x, c.y);
        if (c.button != SDL_CONTROLLER_BUTTON_INVALID)
            pad.Press(c.button);
        EXPECT_EQ(HeldPadButtons(), std::vector<PadButtons> { c.held });
        if (c.button != SDL_CONTROLLER_BUTTON_INVALID)
            pad.Release(c.button);
    }
}

TEST_F(PadButtonsTest, PadsKeepTheirPlacesWhileOthersComeAndGo)
{
    const PadButtons south = Held(&PadButtons::south);
    EXPECT_TRUE(HeldPadButtons().empty());
    auto first = std::make_unique<VirtualPad>();
    VirtualPad second;
    second.Press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(HeldPadButtons(), (std::vector<PadButtons> { {}, south }));

    first.reset();
    EXPECT_EQ(HeldPadButtons(), (std::vector<PadButtons> { {}, south }));

    VirtualPad third;
    VirtualPad fourth;
    fourth.Press(SDL_CONTROLLER_BUTTON_BACK);
    EXPECT_EQ(HeldPadButtons(), (std::vector<PadButtons> { {}, south, Held(&PadButtons::back) }));
    second.Unplug();
    third.Unplug();
    EXPECT_EQ(HeldPadButtons(), (std::vector<PadButtons> { {}, {}, Held(&PadButtons::back) }));
    fourth.Unplug();
    EXPECT_EQ(PadCount(), 0);
    EXPECT_TRUE(HeldPadButtons().empty());
}

}  // namespace
