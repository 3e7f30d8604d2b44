/*
 * Checks how the game window changes between full screen and windowed when key events are pushed
 * into SDL's queue and taken in by PollEvents. One fixture looks at the window's mode and size
 * after a switch; the other counts switches through an SDL event watch, which can also push
 * presses or a quit event in the middle of one. Both set the start mode before opening the window
 * and put it back afterwards, so it does not reach the next test.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "platform/SdlWindow.h"
#include "platform/Window.h"

namespace {

using namespace platform;

bool IsFullScreen(SDL_Window* window)
{
    // The constant combines two bits, one of them shared with exclusive full screen, so the masked
    // value must equal all of it; a non-zero test would accept either kind.
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

Size SizeOf(SDL_Window* window)
{
    Size size;
    SDL_GetWindowSize(window, &size.width, &size.height);
    return size;
}

class WindowModeTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Startup()) << SDL_GetError(); }

    void TearDown() override
    {
        CloseGameWindow(window);
        SetStartWindowed(false);
        Shutdown();
    }

    void Open(bool windowed)
    {
        SetStartWindowed(windowed);
        window = OpenGameWindow("Kabloom", 800, 600);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        sdlWindow = SdlWindowOf(window);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    // Sends F11 through the window system and takes in what happened, as a frame does.
    void PressF11()
    {
        SDL_Event event {};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = SDLK_F11;
        event.key.windowID = SDL_GetWindowID(sdlWindow);
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        PollEvents();
    }

    Window* window = nullptr;
    SDL_Window* sdlWindow = nullptr;
};

TEST_F(WindowModeTest, StartsCoveringTheDesktopUnlessAskedForAWindow)
{
    Open(false);
    EXPECT_TRUE(IsFullScreen(sdlWindow));
    // Open overwrites the window pointer, so the first window is closed here; TearDown closes the
    // second.
    CloseGameWindow(window);

    Open(true);
    EXPECT_FALSE(IsFullScreen(sdlWindow));
    EXPECT_TRUE(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_RESIZABLE);
    EXPECT_EQ(SizeOf(sdlWindow), (Size { 800, 600 }));
}

TEST_F(WindowModeTest, LeavingFullScreenGivesTheWindowItsLastSize)
{
    Open(false);
    PressF11();
    EXPECT_FALSE(IsFullScreen(sdlWindow));
    EXPECT_EQ(SizeOf(sdlWindow), (Size { 800, 600 }));

    // Resized while windowed, then sent to full screen and back: 1000 by 700 must return, not the
    // 800 by 600 it was opened with.
    SDL_SetWindowSize(sdlWindow, 1000, 700);
    PressF11();
    EXPECT_TRUE(IsFullScreen(sdlWindow));
    PressF11();
    EXPECT_EQ(SizeOf(sdlWindow), (Size { 1000, 700 }));
}

// A storm of switches: the window system's switches are counted as it reports them, and the count
// can make a press, or a close request, arrive while the window switches.
class WindowSwitchStorm : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Startup()) << SDL_GetError();
        SetStartWindowed(true);
        window = OpenGameWindow("Kabloom", 800, 600);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        sdlWindow = SdlWindowOf(window);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        wasFullScreen = IsFullScreen(sdlWindow);
        SDL_AddEventWatch(&WindowSwitchStorm::Watch, this);
    }

    void TearDown() override
    {
        // The watch holds a pointer to this fixture and reads its window, so it is removed before
        // Shutdown.
        SDL_DelEventWatch(&WindowSwitchStorm::Watch, this);
        SetStartWindowed(false);
        Shutdown();
    }

    // SDL calls this as an event is added to the queue, before a poll returns it. One switch can
    // bring several window events; just the first that finds the mode different from wasFullScreen
    // is counted.
    static int Watch(void* self, SDL_Event* event)
    {
        auto& test = *static_cast<WindowSwitchStorm*>(self);
        if (event->type != SDL_WINDOWEVENT || IsFullScreen(test.sdlWindow) == test.wasFullScreen)
            return 0;
        test.wasFullScreen = !test.wasFullScreen;
        ++test.switches;
        // Pushing calls this watch again, but the nested call returns at the type check above. The
        // count runs down to zero, so later switches push nothing.
        for (; test.pressesDuringSwitch > 0; --test.pressesDuringSwitch)
            test.PushF11();
        if (test.closeDuringSwitch) {
            test.closeDuringSwitch = false;
            SDL_Event quit {};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
        return 0;
    }

    void PushF11() const
    {
        SDL_Event event {};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.scancode = SDL_SCANCODE_F11;
        event.key.keysym.sym = SDLK_F11;
        event.key.windowID = SDL_GetWindowID(sdlWindow);
        SDL_PushEvent(&event);
    }

    Window* window = nullptr;
    SDL_Window* sdlWindow = nullptr;
    bool wasFullScreen = false;
    int switches = 0;
    int pressesDuringSwitch = 0;
    bool closeDuringSwitch = false;
};

// A round starts in the mode the last one left. Even numbers of presses must not cancel out: one
// poll makes one switch and reports neither a key nor a close request.
TEST_F(WindowSwitchStorm, PressesWaitingTogetherMakeOneSwitch)
{
    for (const int presses : { 1, 2, 50 }) {
        SCOPED_TRACE(presses);
        switches = 0;
        for (int press = 0; press < presses; ++press)
            PushF11();
        EXPECT_EQ(PollEvents(), FrameEvents {});
        EXPECT_EQ(switches, 1);
    }
}

TEST_F(WindowSwitchStorm, PressesWhileTheWindowSwitchesArePartOfThatSwitch)
{
    PushF11();
    pressesDuringSwitch = 3;
    PollEvents();
    // The second poll would act on presses still queued from the switch, so the count of one
    // covers them too.
    PollEvents();
    EXPECT_EQ(switches, 1);
    EXPECT_TRUE(IsFullScreen(sdlWindow));
    PushF11();
    PollEvents();
    EXPECT_EQ(switches, 2);
    EXPECT_FALSE(IsFullScreen(sdlWindow));
}

// A close request waiting behind a storm of switches ends the game without a switch; one that comes
// while the window switches is seen by the same poll.
TEST_F(WindowSwitchStorm, CloseRequestIsSeenBetweenSwitches)
{
    for (int press = 0; press < 50; ++press)
        PushF11();
    SDL_Event quit {};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    // With presses on both sides of the quit event, the zero count shows that neither kind
    // switched the window.
    PushF11();
    EXPECT_TRUE(PollEvents().closeRequested);
    EXPECT_EQ(switches, 0);

    PushF11();
    closeDuringSwitch = true;
    EXPECT_TRUE(PollEvents().closeRequested);
    EXPECT_EQ(switches, 1);
}

TEST_F(WindowSwitchStorm, F11AndAltEnterSwitchWithoutAKeyPressed)
{
    // The window is not reset between rows, so a row is judged by its count of switches and not by
    // the mode. A repeat of a switching key neither switches nor is reported.
    const struct {
        SDL_Keycode key;
        uint16_t mod;
        bool repeat;
        bool switches;
        std::vector<int> pressed;
    } cases[] = {
        { SDLK_F11, KMOD_NONE, false, true, {} },
        { SDLK_RETURN, KMOD_LALT, false, true, {} },
        { SDLK_KP_ENTER, KMOD_RALT, false, true, {} },
        { SDLK_F11, KMOD_NONE, true, false, {} },
        { SDLK_RETURN, KMOD_LALT, true, false, {} },
        { SDLK_RETURN, KMOD_NONE, false, false, { SDL_SCANCODE_RETURN } },
        { SDLK_RETURN, KMOD_LCTRL, false, false, { SDL_SCANCODE_RETURN } },
        { SDLK_F10, KMOD_NONE, false, false, { SDL_SCANCODE_F10 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " mod " << c.mod << " repeat " << c.repeat);
        switches = 0;
        // The scancode stays unset, so the scancodes expected in keysPressed have to be worked out
        // from the key code.
        SDL_Event event {};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.repeat = c.repeat ? 1 : 0;
        event.key.keysym.sym = c.key;
        event.key.keysym.mod = c.mod;
        event.key.windowID = SDL_GetWindowID(sdlWindow);
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        EXPECT_EQ(PollEvents().keysPressed, c.pressed);
        EXPECT_EQ(switches, c.switches ? 1 : 0);
    }
}

}  // namespace
