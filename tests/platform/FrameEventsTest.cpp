/*
 * Feeds hand-made SDL events and raised signals to the platform layer and checks what one call of
 * PollEvents reports: the keys pressed and whether a close was asked for. Each test starts with
 * the layer running, an 800 by 600 window open and the event queue drained, then pushes, polls and
 * compares. A poll uses up what it reports, so several tests poll a second time and expect
 * nothing. The last test follows windows from opening to closing and through a shutdown.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <csignal>
#include <vector>

#include "platform/Keyboard.h"
#include "platform/SdlWindow.h"
#include "platform/Window.h"

namespace {

using namespace platform;

class FrameEventsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Startup()) << SDL_GetError();
        window = OpenGameWindow("Kabloom", 800, 600);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        // Opening the window queues events of its own. The flush and the extra poll clear them, so
        // a test sees only what it pushes.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        PollEvents();
    }

    void TearDown() override { Shutdown(); }

    Window* window = nullptr;
};

// A press as the window system sends it: with its key of the keyboard, or, made by hand, with only its
// key code.
void PushPress(SDL_Scancode key, SDL_Keycode code = SDLK_UNKNOWN, bool repeat = false)
{
    SDL_Event event {};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = key;
    event.key.keysym.sym = code;
    // SDL_PushEvent gives 1 when the event was queued, 0 when a filter dropped it and a negative
    // number on failure. A failed assertion here leaves only this helper; the test itself goes on.
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

void PushQuit()
{
    SDL_Event quit {};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
}

TEST_F(FrameEventsTest, KeysPressedArriveAsKeysOfTheKeyboard)
{
    // The first six rows carry both scancode and key code. The last two have no scancode, so the
    // key has to be found from the key code alone: SDLK_UP must still give "Up".
    const struct {
        SDL_Scancode scancode;
        SDL_Keycode code;
        const char* name;
    } cases[] = {
        { SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, "Escape" }, { SDL_SCANCODE_F1, SDLK_F1, "F1" },
        { SDL_SCANCODE_M, SDLK_m, "M" },                { SDL_SCANCODE_RCTRL, SDLK_RCTRL, "Right Ctrl" },
        { SDL_SCANCODE_KP_4, SDLK_KP_4, "Keypad 4" },   { SDL_SCANCODE_RETURN, SDLK_RETURN, "Return" },
        { SDL_SCANCODE_UNKNOWN, SDLK_UP, "Up" },        { SDL_SCANCODE_UNKNOWN, SDLK_e, "E" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PushPress(c.scancode, c.code);
        // Polled once for each press, so a key left over from the row before would make the list
        // longer than one.
        EXPECT_EQ(PollEvents().keysPressed, std::vector<int> { KeyFromName(c.name) });
    }
    // A press of no key, a repeat while a key is held and a release press nothing.
    PushPress(SDL_SCANCODE_UNKNOWN);
    // The repeat flag alone makes this press count for nothing; the same key without it would be
    // reported.
    PushPress(SDL_SCANCODE_SPACE, SDLK_SPACE, true);
    SDL_Event release {};
    release.type = SDL_KEYUP;
    release.key.keysym.scancode = SDL_SCANCODE_SPACE;
    ASSERT_EQ(SDL_PushEvent(&release), 1);
    EXPECT_TRUE(PollEvents().keysPressed.empty());
}

// A tap shorter than a frame is not lost, and however fast keys come, each is reported once.
TEST_F(FrameEventsTest, EachKeyPressedSinceTheLastPollComesOnceInTheOrderFirstPressed)
{
    // 2000 presses, with Up twice in each round, must come out as three keys: Up, E, F1.
    for (int round = 0; round < 500; ++round)
        for (const SDL_Scancode key : { SDL_SCANCODE_UP, SDL_SCANCODE_E, SDL_SCANCODE_F1, SDL_SCANCODE_UP })
            PushPress(key);
    EXPECT_EQ(PollEvents().keysPressed,
              (std::vector<int> { SDL_SCANCODE_UP, SDL_SCANCODE_E, SDL_SCANCODE_F1 }));
    EXPECT_TRUE(PollEvents().keysPressed.empty());
    // No release lies between this press and the earlier ones. A key is reported once per poll,
    // not once per hold.
    PushPress(SDL_SCANCODE_UP);
    EXPECT_EQ(PollEvents().keysPressed, std::vector<int> { SDL_SCANCODE_UP });
}

TEST_F(FrameEventsTest, DesktopCloseAndTheWindowsCloseAreCloseRequests)
{
    // An event that has nothing to do with closing shows that the flag is not set by just any
    // event.
    SDL_Event motion {};
    motion.type = SDL_MOUSEMOTION;
    ASSERT_EQ(SDL_PushEvent(&motion), 1);
    EXPECT_FALSE(PollEvents().closeRequested);

    PushQuit();
    EXPECT_TRUE(PollEvents().closeRequested);
    EXPECT_FALSE(PollEvents().closeRequested);

    SDL_Event close {};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    // A window event names its window by SDL's id, which is reached through the SDL window behind
    // the game window.
    close.window.windowID = SDL_GetWindowID(SdlWindowOf(window));
    ASSERT_EQ(SDL_PushEvent(&close), 1);
    EXPECT_TRUE(PollEvents().closeRequested);
}

// SIGTERM and SIGINT become close requests only when the poll takes in what the system has.
TEST_F(FrameEventsTest, ASignalToEndIsACloseRequestAtTheNextPoll)
{
    for (const int signal : { SIGTERM, SIGINT }) {
        SCOPED_TRACE(signal);
        // If no handler were installed for the signal, its default action would end the test
        // process here.
        ASSERT_EQ(std::raise(signal), 0);
        EXPECT_TRUE(PollEvents().closeRequested);
        EXPECT_FALSE(PollEvents().closeRequested);
    }
}

TEST_F(FrameEventsTest, CloseRequestInAStormOfKeysIsSeenAtTheFirstPoll)
{
    // 2100 presses are queued ahead of the quit, so the first poll sees the quit only if it works
    // through all of them. The same poll must still report the seven different keys.
    for (int round = 0; round < 300; ++round)
        for (const SDL_Scancode key : { SDL_SCANCODE_UP, SDL_SCANCODE_DOWN, SDL_SCANCODE_RCTRL, SDL_SCANCODE_E,
                                        SDL_SCANCODE_SPACE, SDL_SCANCODE_F1, SDL_SCANCODE_F4 })
            PushPress(key);
    PushQuit();
    const FrameEvents events = PollEvents();
    EXPECT_TRUE(events.closeRequested);
    EXPECT_EQ(events.keysPressed.size(), 7u);
}

TEST_F(FrameEventsTest, WindowsComeAndGo)
{
    EXPECT_TRUE(IsWindow(window));
    // A width of 0 is refused with a null window, and the window already open stays usable, as the
    // next steps show.
    EXPECT_EQ(OpenGameWindow("Kabloom", 0, 600), nullptr);
    HideGameWindow(window);
    // Checked before the close, because afterwards SdlWindowOf gives null for this window.
    EXPECT_TRUE(SDL_GetWindowFlags(SdlWindowOf(window)) & SDL_WINDOW_HIDDEN);
    CloseGameWindow(window);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(SdlWindowOf(window), nullptr);

    Window* const other = OpenGameWindow("Kabloom", 800, 600);
    ASSERT_NE(other, nullptr);
    // The window is left open on purpose: Shutdown alone must end it.
    Shutdown();
    EXPECT_FALSE(IsWindow(other));
    EXPECT_EQ(PollEvents(), FrameEvents {});  // without the window system nothing happens
    // Started again so that TearDown shuts down a running layer, as it does after the other tests.
    ASSERT_TRUE(Startup());
}

}  // namespace
