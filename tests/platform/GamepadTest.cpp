/*
 * Plugs virtual pads into SDL and checks the list HeldPadButtons returns, which has one entry for
 * each place a pad can be found at. The first test runs one pad through a table of buttons and
 * stick positions. The second plugs and unplugs several pads and checks that those remaining keep
 * their index in the list.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <vector>

#include "platform/Gamepad.h"
#include "platform/Window.h"
#include "support/VirtualPad.h"

namespace {

using namespace platform;
using testsupport::VirtualPad;

// The buttons held on the pad in each place.
class PadButtonsTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Startup()) << SDL_GetError(); }
    void TearDown() override { Shutdown(); }
};

// The button is chosen by pointer to member, so a table row can state its expected result in one
// expression. The others keep their default.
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
    // Stick values follow SDL: -32768 to 32767, with y growing downwards, so a negative y is up.
    // An axis at 10000 is still in the dead zone and 10001 is out of it. Of two axes only the
    // stronger counts: 20000 against -19999 gives right alone. The D-pad adds to the stick, so
    // left on one and down on the other are both held.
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
    // One pad serves all rows, so each row sets both axes anew and lets go of its button at the
    // end.
    VirtualPad pad;
    ASSERT_TRUE(pad.IsPlugged()) << SDL_GetError();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pad.Stick(c.x, c.y);
        // The invalid button marks rows that move only the stick.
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
    // Held by pointer so that it can be unplugged midway by destroying it.
    auto first = std::make_unique<VirtualPad>();
    VirtualPad second;
    second.Press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(HeldPadButtons(), (std::vector<PadButtons> { {}, south }));

    first.reset();
    // The first place stays in the list as an empty entry; dropping it would move the second pad
    // to index 0.
    EXPECT_EQ(HeldPadButtons(), (std::vector<PadButtons> { {}, south }));

    // The third pad takes the free place 0, where it holds nothing, and the fourth gets a new
    // place, index 2.
    VirtualPad third;
    VirtualPad fourth;
    fourth.Press(SDL_CONTROLLER_BUTTON_BACK);
    EXPECT_EQ(HeldPadButtons(), (std::vector<PadButtons> { {}, south, Held(&PadButtons::back) }));
    second.Unplug();
    third.Unplug();
    // The second pad was unplugged with its button still pressed, yet its place now reports
    // nothing held.
    EXPECT_EQ(HeldPadButtons(), (std::vector<PadButtons> { {}, {}, Held(&PadButtons::back) }));
    fourth.Unplug();
    EXPECT_EQ(PadCount(), 0);
    // With the last pad gone the places go too, and the list is empty again.
    EXPECT_TRUE(HeldPadButtons().empty());
}

}  // namespace
