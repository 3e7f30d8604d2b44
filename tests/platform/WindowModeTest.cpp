#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "platform/Keyboard.h"
#include "platform/SdlWindow.h"
#include "platform/Window.h"

namespace {

using namespace platform;

std::vector<uint64_t> g_keys;

int64_t RecordKeys(Window* window, uint32_t message, uint64_t wParam, int64_t lParam)
{
    if (message == WM_KEYDOWN)
        g_keys.push_back(wParam);
    return DefWindowProc(window, message, wParam, lParam);
}

bool IsFullScreen(SDL_Window* window)
{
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
    void SetUp() override
    {
        ASSERT_TRUE(Startup()) << SDL_GetError();
        g_keys.clear();
    }

    void TearDown() override
    {
        DestroyWindow(window);
        SetStartWindowed(false);
        Shutdown();
    }

    void Open(bool windowed)
    {
        SetStartWindowed(windowed);
        window = CreateGameWindow("Kabloom", 0, 0, 800, 600, &RecordKeys, nullptr);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        sdlWindow = SdlWindowOf(window);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    // Sends a key press through the window system and hands every message to the window.
    void Press(SDL_Keycode key, uint16_t mod = KMOD_NONE, bool repeat = false)
    {
        SDL_Event event {};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.repeat = repeat ? 1 : 0;
        event.key.keysym.sym = key;
        event.key.keysym.mod = mod;
        event.key.windowID = SDL_GetWindowID(sdlWindow);
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        Message message;
        while (PeekMessage(message))
            DispatchMessage(message);
    }

    Window* window = nullptr;
    SDL_Window* sdlWindow = nullptr;
};

TEST_F(WindowModeTest, StartsCoveringTheDesktopUnlessAskedForAWindow)
{
    Open(false);
    EXPECT_TRUE(IsFullScreen(sdlWindow));
    DestroyWindow(window);

    Open(true);
    EXPECT_FALSE(IsFullScreen(sdlWindow));
    EXPECT_TRUE(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_RESIZABLE);
    EXPECT_EQ(SizeOf(sdlWindow), (Size { 800, 600 }));
    const Rect rect = GetWindowRect(window);
    EXPECT_EQ(rect.right - rect.left, 800);
    EXPECT_EQ(rect.bottom - rect.top, 600);
}

TEST_F(WindowModeTest, F11AndAltEnterSwitchWithoutAKeyMessage)
{
    const struct {
        SDL_Keycode key;
        uint16_t mod;
        bool repeat;
        bool switches;
    } cases[] = {
        { SDLK_F11, KMOD_NONE, false, true },     { SDLK_RETURN, KMOD_LALT, false, true },
        { SDLK_KP_ENTER, KMOD_RALT, false, true }, { SDLK_F11, KMOD_NONE, true, false },
        { SDLK_RETURN, KMOD_LALT, true, false },
    };
    Open(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " mod " << c.mod << " repeat " << c.repeat);
        const bool wasFullScreen = IsFullScreen(sdlWindow);
        Press(c.key, c.mod, c.repeat);
        EXPECT_EQ(IsFullScreen(sdlWindow), c.switches ? !wasFullScreen : wasFullScreen);
        EXPECT_TRUE(g_keys.empty());
    }
}

TEST_F(WindowModeTest, OtherKeysStillArriveAndSwitchNothing)
{
    Open(false);
    Press(SDLK_RETURN);
    Press(SDLK_F10);
    Press(SDLK_RETURN, KMOD_LCTRL);
    EXPECT_TRUE(IsFullScreen(sdlWindow));
    EXPECT_EQ(g_keys, (std::vector<uint64_t> { 0x0D, 0x79, 0x0D }));
}

TEST_F(WindowModeTest, LeavingFullScreenGivesTheWindowItsLastSize)
{
    Open(false);
    Press(SDLK_F11);
    EXPECT_FALSE(IsFullScreen(sdlWindow));
    EXPECT_EQ(SizeOf(sdlWindow), (Size { 800, 600 }));

    SDL_SetWindowSize(sdlWindow, 1000, 700);
    Press(SDLK_F11);
    EXPECT_TRUE(IsFullScreen(sdlWindow));
    Press(SDLK_F11);
    EXPECT_EQ(SizeOf(sdlWindow), (Size { 1000, 700 }));
    const Rect rect = GetWindowRect(window);
    EXPECT_EQ(rect.right - rect.left, 800);
    EXPECT_EQ(rect.bottom - rect.top, 600);
}

// The new face: a window opened without a procedure, its events polled once a frame. The window
// system's switches are counted as it reports them, and the count can make a press, or a close
// request, arrive while the window switches.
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
        SDL_DelEventWatch(&WindowSwitchStorm::Watch, this);
        SetStartWindowed(false);
        Shutdown();
    }

    static int Watch(void* self, SDL_Event* event)
    {
        auto& test = *static_cast<WindowSwitchStorm*>(self);
        if (event->type != SDL_WINDOWEVENT || IsFullScreen(test.sdlWindow) == test.wasFullScreen)
            return 0;
        test.wasFullScreen = !test.wasFullScreen;
        ++test.switches;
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

TEST(WindowSwitchKeys, EnterWithAltHoldsNoPlayersKey)
{
    ScriptedKeyboard keys;
    UseScriptedKeyboard(&keys);
    for (const SDL_Scancode enter : { SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER }) {
        UseKeyMap([enter](int virtualKey) { return virtualKey == VK_SPACE ? enter : DefaultKeyOf(virtualKey); });
        keys.PressKey(enter);
        EXPECT_TRUE(IsKeyHeld(VK_SPACE));
        for (const SDL_Scancode alt : { SDL_SCANCODE_LALT, SDL_SCANCODE_RALT }) {
            keys.PressKey(alt);
            EXPECT_FALSE(IsKeyHeld(VK_SPACE));
            keys.ReleaseKey(alt);
        }
        keys.ReleaseAll();
    }
    // Alt alone stays a key a player may have.
    UseKeyMap([](int virtualKey) { return virtualKey == VK_SPACE ? SDL_SCANCODE_LALT : DefaultKeyOf(virtualKey); });
    keys.PressKey(SDL_SCANCODE_LALT);
    keys.PressKey(SDL_SCANCODE_RETURN);
    EXPECT_TRUE(IsKeyHeld(VK_SPACE));
    UseKeyMap({});
    UseScriptedKeyboard(nullptr);
}

}  // namespace
