#include <gtest/gtest.h>

#include <SDL.h>

#include <utility>
#include <vector>

#include "platform/Gamepad.h"
#include "platform/Window.h"
#include "play/GameState.h"
#include "play/Intents.h"
#include "shell/PadBindings.h"
#include "support/VirtualPad.h"

namespace {

using platform::PadButtons;

PadButtons Walking()
{
    PadButtons buttons;
    buttons.up = buttons.down = buttons.left = buttons.right = buttons.south = true;
    return buttons;
}

PadButtons Start()
{
    PadButtons buttons;
    buttons.start = true;
    return buttons;
}

PadButtons Back()
{
    PadButtons buttons;
    buttons.back = true;
    return buttons;
}

GameState StateOf(Mode mode, Status status)
{
    GameState state;
    state.mode = mode;
    state.status = status;
    return state;
}

// What the pads ask for in one frame, bound afresh.
Intents AskedBy(const std::vector<PadButtons>& pads, Mode mode, Status status)
{
    Intents intents;
    PadBindings().AddTo(intents, pads, StateOf(mode, status));
    return intents;
}

SeatIntents AllOfASeat()
{
    return { true, true, true, true, true };
}

TEST(PadBindingsTest, EachPadWalksAndBombsForItsPlayerInTheMode)
{
    const struct {
        const char* name;
        Mode mode;
        size_t place;
        bool drives;
        Seat seat;
    } cases[] = {
        { "first of two players", Mode::TwoPlayers, 0, true, Seat::TwoPlayersRed },
        { "second of two players", Mode::TwoPlayers, 1, true, Seat::TwoPlayersGreen },
        { "third of two players", Mode::TwoPlayers, 2, false, Seat::TwoPlayersRed },
        { "first against the computer", Mode::AgainstComputer, 0, true, Seat::AgainstComputerRed },
        { "second against the computer", Mode::AgainstComputer, 1, false, Seat::AgainstComputerRed },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<PadButtons> pads(c.place + 1);
        pads[c.place] = Walking();
        Intents expected;
        if (c.drives)
            expected.Of(c.seat) = AllOfASeat();
        EXPECT_EQ(AskedBy(pads, c.mode, Status::Playing), expected);
    }
}

// Every button of a pad held at once: the pad walks, lays a bomb, renews and pauses, and asks for
// nothing else (no pad button quits, switches the mode or mutes).
TEST(PadBindingsTest, NoButtonQuitsSwitchesTheModeOrMutes)
{
    PadButtons every = Walking();
    every.start = every.back = true;
    Intents expected;
    expected.Of(Seat::TwoPlayersRed) = AllOfASeat();
    expected.newMap = true;
    expected.pause = true;
    EXPECT_EQ(AskedBy({ every }, Mode::TwoPlayers, Status::Playing), expected);
}

TEST(PadBindingsTest, OnAnyPadStartStartsOrPausesByTheStatusAndBackRenews)
{
    const struct {
        Status status;
        bool pauses;
    } cases[] = { { Status::Ready, false }, { Status::Playing, true }, { Status::Paused, true }, { Status::Over, false } };
    for (const auto& c : cases) {
        for (const Mode mode : { Mode::TwoPlayers, Mode::AgainstComputer }) {
            for (const size_t place : { 0u, 1u, 2u }) {
                SCOPED_TRACE(testing::Message() << "status " << static_cast<int>(c.status) << " mode "
                                                << static_cast<int>(mode) << " place " << place);
                std::vector<PadButtons> pads(place + 1);
                pads[place] = Start();
                Intents expected;
                expected.pause = c.pauses;
                expected.start = !c.pauses;
                EXPECT_EQ(AskedBy(pads, mode, c.status), expected);

                pads[place] = Back();
                Intents renew;
                renew.newMap = true;
                EXPECT_EQ(AskedBy(pads, mode, c.status), renew);
            }
        }
    }
}

// Start held from a game not yet played goes on starting once the game runs, and pauses only when it
// goes down again; each pad's Start keeps its own meaning, and a pad pulled out lets go of it.
TEST(PadBindingsTest, StartMeansWhatItMeantWhenItWentDown)
{
    PadBindings pads;
    const auto ask = [&pads](const std::vector<PadButtons>& buttons, Status status) {
        Intents intents;
        pads.AddTo(intents, buttons, StateOf(Mode::TwoPlayers, status));
        return std::pair { intents.start, intents.pause };
    };
    using Asked = std::pair<bool, bool>;  // start, pause
    EXPECT_EQ(ask({ Start() }, Status::Ready), (Asked { true, false }));
    EXPECT_EQ(ask({ Start() }, Status::Playing), (Asked { true, false }));
    EXPECT_EQ(ask({ Start(), Start() }, Status::Playing), (Asked { true, true }));
    EXPECT_EQ(ask({ {}, Start() }, Status::Ready), (Asked { false, true }));
    EXPECT_EQ(ask({ {}, {} }, Status::Ready), (Asked { false, false }));
    EXPECT_EQ(ask({ Start() }, Status::Playing), (Asked { false, true }));
    EXPECT_EQ(ask({ Start() }, Status::Over), (Asked { false, true }));

    EXPECT_EQ(ask({}, Status::Over), (Asked { false, false }));  // pulled out while held
    EXPECT_EQ(ask({ Start() }, Status::Over), (Asked { true, false }));
}

// A real pad's stick, read by the window system: it walks once it is pushed about a third of the way,
// and then only along the axis it is pushed furthest.
TEST(PadBindingsTest, StickWalksFromAThirdOfTheWayAlongTheAxisPushedFurthest)
{
    ASSERT_TRUE(platform::Startup()) << SDL_GetError();
    {
        const struct {
            const char* name;
            int16_t x;
            int16_t y;
            SeatIntents walks;
        } cases[] = {
            { "up", 0, -32768, { true, false, false, false, false } },
            { "down", 0, 32767, { false, true, false, false, false } },
            { "just past the dead zone", 10001, 0, { false, false, false, true, false } },
            { "at the dead zone's edge", 10000, -10000, {} },
            { "mostly right", 20000, -19999, { false, false, false, true, false } },
            { "mostly up", -19999, -20000, { true, false, false, false, false } },
        };
        testsupport::VirtualPad pad;
        ASSERT_TRUE(pad.IsPlugged()) << SDL_GetError();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            pad.Stick(c.x, c.y);
            Intents expected;
            expected.Of(Seat::TwoPlayersRed) = c.walks;
            EXPECT_EQ(AskedBy(platform::HeldPadButtons(), Mode::TwoPlayers, Status::Playing), expected);
        }
    }
    platform::Shutdown();
}

}  // namespace
