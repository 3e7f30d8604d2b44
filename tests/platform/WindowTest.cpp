/*
 * Checks the window messages: that a window's procedure is called on creation, dispatch and
 * destruction, and that PeekMessage gives out one message at a time, whether made from an SDL
 * event or posted by the program. The fixture opens a headless window whose procedure records its
 * calls in a global list, then empties both queues so that a test starts with none waiting. Tests
 * push or post, then read back with PeekMessage or TakeAll. The last ones check message boxes,
 * with a recording hook and without one.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <optional>
#include <vector>

#include "platform/Keyboard.h"
#include "platform/Window.h"
#include "support/HeadlessWindow.h"
#include "support/TempAppFolder.h"

namespace {

using namespace platform;

struct Received {
    uint32_t message;
    uint64_t wParam;
    Rect rect;
};
// The window procedure is a plain function with no access to the fixture, so it records here.
// SetUp clears the list before opening the window, which leaves WM_CREATE as the first entry.
std::vector<Received> g_received;

int64_t RecordMessages(Window* window, uint32_t message, uint64_t wParam, int64_t lParam)
{
    // The rectangle is read during the call, so the entry shows the size the window had at that
    // moment.
    g_received.push_back({ message, wParam, GetWindowRect(window) });
    return DefWindowProc(window, message, wParam, lParam);
}

int64_t RefuseCreation(Window*, uint32_t message, uint64_t, int64_t)
{
    return message == WM_CREATE ? -1 : 0;
}

class WindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_received.clear();
        headless.emplace(&RecordMessages, &userData);
        window = headless->Get();
        ASSERT_NE(window, nullptr) << SDL_GetError();
        // SDL events go first, as PeekMessage would turn leftover key presses into messages; the
        // loop then drains the messages already queued.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        Message stale;
        while (PeekMessage(stale)) {
        }
    }

    void TearDown() override { headless.reset(); }

    std::vector<Message> TakeAll()
    {
        std::vector<Message> taken;
        Message message;
        while (PeekMessage(message))
            taken.push_back(message);
        return taken;
    }

    int userData = 0;
    std::optional<testsupport::HeadlessWindow> headless;
    Window* window = nullptr;
};

TEST_F(WindowTest, ProcedureGetsTheCreationMessageWithTheWindowSize)
{
    ASSERT_EQ(g_received.size(), 1u);
    EXPECT_EQ(g_received[0].message, WM_CREATE);
    EXPECT_EQ(g_received[0].rect.left, 0);
    EXPECT_EQ(g_received[0].rect.top, 0);
    EXPECT_EQ(g_received[0].rect.right, 800);
    EXPECT_EQ(g_received[0].rect.bottom, 600);
    EXPECT_EQ(GetWindowUserData(window), &userData);
    EXPECT_TRUE(IsWindow(window));
}

TEST_F(WindowTest, RefusedCreationGivesNoWindow)
{
    EXPECT_EQ(CreateGameWindow("Kabloom", 0, 0, 800, 600, &RefuseCreation, nullptr), nullptr);
}

TEST_F(WindowTest, MessagesComeOneAtATimeInPostOrderAndQuitLast)
{
    PostMessage(window, WM_KEYDOWN, 1, 0);
    PostMessage(window, WM_CLOSE, 0, 0);
    // Quit is posted third of four yet must come out last, with 7 in wParam, and just once: the
    // peek after it finds nothing.
    PostQuitMessage(7);
    PostMessage(window, WM_KEYDOWN, 2, 0);

    Message message;
    ASSERT_TRUE(PeekMessage(message));
    EXPECT_EQ(message.message, WM_KEYDOWN);
    EXPECT_EQ(message.wParam, 1u);
    EXPECT_EQ(message.window, window);
    ASSERT_TRUE(PeekMessage(message));
    EXPECT_EQ(message.message, WM_CLOSE);
    ASSERT_TRUE(PeekMessage(message));
    EXPECT_EQ(message.message, WM_KEYDOWN);
    EXPECT_EQ(message.wParam, 2u);
    ASSERT_TRUE(PeekMessage(message));
    EXPECT_EQ(message.message, WM_QUIT);
    EXPECT_EQ(message.wParam, 7u);
    EXPECT_FALSE(PeekMessage(message));
}

TEST_F(WindowTest, DispatchCallsTheProcedure)
{
    PostMessage(window, WM_KEYDOWN, VK_F2, 0);
    Message message;
    ASSERT_TRUE(PeekMessage(message));
    // Drops the WM_CREATE entry, so the single entry counted below comes from DispatchMessage.
    g_received.clear();
    DispatchMessage(message);
    ASSERT_EQ(g_received.size(), 1u);
    EXPECT_EQ(g_received[0].message, WM_KEYDOWN);
    EXPECT_EQ(g_received[0].wParam, static_cast<uint64_t>(VK_F2));
}

TEST_F(WindowTest, KeyPressesArriveAsVirtualKeys)
{
    // Letters arrive as capitals, so SDLK_e becomes 'E'. Ctrl, Alt and Shift give the code that
    // names no side, and the keypad 4 keeps its SDL value. The function keys run on without a gap:
    // F1 is 0x70, so F12 is 0x70 + 11 = 0x7B.
    const struct {
        SDL_Keycode key;
        uint64_t virtualKey;
    } cases[] = { { SDLK_ESCAPE, 0x1B }, { SDLK_F1, 0x70 }, { SDLK_F4, 0x73 }, { SDLK_e, 'E' },
                  { SDLK_LEFT, VK_LEFT }, { SDLK_DOWN, VK_DOWN }, { SDLK_SPACE, VK_SPACE }, { SDLK_z, 'Z' },
                  { SDLK_7, '7' },       { SDLK_F12, 0x7B },    { SDLK_RCTRL, 0x11 },  { SDLK_LALT, 0x12 },
                  { SDLK_RSHIFT, 0x10 }, { SDLK_BACKSPACE, 0x08 }, { SDLK_TAB, 0x09 },
                  { SDLK_KP_4, static_cast<uint64_t>(SDLK_KP_4) } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.virtualKey);
        // No windowID is set, yet the message must name the fixture's window.
        SDL_Event event {};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = c.key;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        const std::vector<Message> taken = TakeAll();
        ASSERT_EQ(taken.size(), 1u);
        EXPECT_EQ(taken[0].window, window);
        EXPECT_EQ(taken[0].message, WM_KEYDOWN);
        EXPECT_EQ(taken[0].wParam, c.virtualKey);
    }
}

void PushKey(SDL_Keycode key)
{
    SDL_Event event {};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

// However fast keys come, one message waits per key: repeats of a key whose message still waits add
// none, and a key pressed again after its message was taken queues again.
TEST_F(WindowTest, KeyPressedAgainWhileItsMessageWaitsAddsNone)
{
    // 2000 presses of three keys leave three messages, in the order of first press. Up comes twice
    // a round, so comparing a press with just the last message queued would not be enough.
    for (int round = 0; round < 500; ++round)
        for (const SDL_Keycode key : { SDLK_UP, SDLK_e, SDLK_F1, SDLK_UP })
            PushKey(key);
    std::vector<uint64_t> keys;
    for (const Message& message : TakeAll())
        keys.push_back(message.wParam);
    EXPECT_EQ(keys, (std::vector<uint64_t> { VK_UP, 'E', VK_F1 }));
    PushKey(SDLK_UP);
    const std::vector<Message> again = TakeAll();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].wParam, static_cast<uint64_t>(VK_UP));
}

// A close request during a storm of keys ends the loop at the next pass but one: the close message
// and then the quit message come before the keys that wait.
TEST_F(WindowTest, CloseRequestIsNotKeptWaitingByAStormOfKeys)
{
    for (int round = 0; round < 300; ++round)
        for (const SDL_Keycode key : { SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_RCTRL, SDLK_e, SDLK_d, SDLK_s,
                                       SDLK_f, SDLK_SPACE, SDLK_F1, SDLK_F4 })
            PushKey(key);
    SDL_Event quit {};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    // On pass 1 the peek gives WM_CLOSE and PostQuitMessage is called; on pass 2 it gives WM_QUIT.
    // So passes ends at 2, although 3600 presses were pushed before the request.
    int passes = 0;
    Message message;
    // The limit makes the test fail rather than hang if the quit message does not come.
    while (passes < 5000) {
        ++passes;
        for (const SDL_Keycode key : { SDLK_UP, SDLK_DOWN })
            PushKey(key);  // the storm goes on
        if (!PeekMessage(message))
            continue;
        if (message.message == WM_QUIT)
            break;
        if (message.message == WM_CLOSE)
            PostQuitMessage(0);
    }
    EXPECT_EQ(message.message, static_cast<uint32_t>(WM_QUIT));
    EXPECT_EQ(passes, 2);
}

TEST_F(WindowTest, DesktopCloseRequestArrivesAsCloseAndOtherEventsAreDropped)
{
    SDL_Event motion {};
    motion.type = SDL_MOUSEMOTION;
    ASSERT_EQ(SDL_PushEvent(&motion), 1);
    SDL_Event quit {};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    const std::vector<Message> taken = TakeAll();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].window, window);
    EXPECT_EQ(taken[0].message, WM_CLOSE);
}

TEST_F(WindowTest, DestroyedWindowIsGoneWithItsMessages)
{
    PostMessage(window, WM_KEYDOWN, 1, 0);
    g_received.clear();
    DestroyWindow(window);
    // WM_DESTROY reaches the procedure without a dispatch. The key posted earlier is dropped with
    // the window, and a message posted to it afterwards is not queued.
    ASSERT_EQ(g_received.size(), 1u);
    EXPECT_EQ(g_received[0].message, WM_DESTROY);
    EXPECT_FALSE(IsWindow(window));
    PostMessage(window, WM_CLOSE, 0, 0);
    Message message;
    EXPECT_FALSE(PeekMessage(message));
    window = nullptr;
}

TEST_F(WindowTest, ShutdownEndsWindowsAndMessages)
{
    PostMessage(window, WM_KEYDOWN, 1, 0);
    PostQuitMessage(0);
    Shutdown();
    EXPECT_FALSE(IsWindow(window));
    Message message;
    EXPECT_FALSE(PeekMessage(message));
    // Brings the platform up again before TearDown runs, and shows that a start after a shutdown
    // works.
    ASSERT_TRUE(Startup());
}

TEST(MessageBoxTest, HookGetsTextAndCaptionInsteadOfABox)
{
    // Empties the record, so boxes from earlier tests are not counted.
    testsupport::TakeMessageBoxes();
    MessageBox("Game init error", "Hint");
    const std::vector<testsupport::ShownMessageBox> shown = testsupport::TakeMessageBoxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Game init error");
    EXPECT_EQ(shown[0].caption, "Hint");
}

TEST(MessageBoxTest, BoxThatCannotBeShownGoesToStandardError)
{
    // An empty hook takes the recording one away, and the box then goes out as caption, colon and
    // text. QuietMessageBoxes puts the hook back once the output is read, for the tests that come
    // later.
    SetMessageBoxHook({});
    testing::internal::CaptureStderr();
    MessageBox("Config.xml is not exist,please check it!", "Hint");
    const std::string written = testing::internal::GetCapturedStderr();
    testsupport::QuietMessageBoxes().SetUp();
    EXPECT_EQ(written, "Hint: Config.xml is not exist,please check it!\n");
}

}  // namespace
