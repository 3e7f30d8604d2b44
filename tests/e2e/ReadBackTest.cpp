// The picture an X server shows of the game window, read back after every present of a scripted game,
// equals the back buffer scaled as SDL's renderer would: no stale band, ever. Run under Xvfb by
// read_back.sh, with SDL_VIDEODRIVER=x11 and the build folder (with the shipped data) as argument.

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "config/Config.h"
#include "platform/Clock.h"
#include "platform/Keyboard.h"
#include "platform/SdlWindow.h"
#include "platform/Window.h"
#include "shell/Input.h"
#include "shell/KeyBindings.h"
#include "shell/Session.h"
#include "support/SdlShows.h"
#include "support/TempAppFolder.h"

// After the game's headers: X11's macros (None, Window, Status) would clash with their names; and its
// Display is called XDisplay here, since the game has a Display of its own.
#define Display XDisplay
#include <SDL_syswm.h>
#include <X11/Xutil.h>
#undef Display

namespace {

std::string g_dataFolder;

constexpr int kFrames = 320;
constexpr int kCoverFrame = 140;

// The window as the X server shows it, as 0x00RRGGBB pixels.
std::vector<uint32_t> ShownByTheServer(const SDL_SysWMinfo& info, int width, int height)
{
    XImage* image = XGetImage(info.info.x11.display, info.info.x11.window, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    if (!image)
        return pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            pixels[static_cast<size_t>(y) * width + x] = static_cast<uint32_t>(XGetPixel(image, x, y)) & 0x00FFFFFFu;
    }
    XDestroyImage(image);
    return pixels;
}

// The keys held in each frame: one player against the computer, walking, laying bombs, pausing and
// starting over.
void HoldKeysOf(int frame, platform::ScriptedKeyboard& keys)
{
    keys.ReleaseAll();
    if (frame == 3)
        keys.Press(platform::VK_F4);
    if (frame == 25 || frame == 280)
        keys.Press(platform::VK_F2);
    if (frame == 200 || frame == 230)
        keys.Press(platform::VK_F3);
    if (frame == 260)
        keys.Press(platform::VK_F1);
    static const int walk[] = { platform::VK_UP, platform::VK_RIGHT, platform::VK_DOWN, platform::VK_LEFT };
    if (frame > 25)
        keys.Press(walk[(frame / 15) % 4]);
    if (frame % 20 == 0)
        keys.Press(platform::VK_SPACE);
}

TEST(ReadBackTest, ScreenEqualsTheBackBufferScaledAfterEveryPresent)
{
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    if (!driver || std::string(driver) != "x11")
        GTEST_SKIP() << "needs an X server (SDL_VIDEODRIVER=x11)";
    testsupport::TempAppFolder folder;
    for (const char* item : { "Config.xml", "map", "Image" })
        std::filesystem::copy(std::filesystem::path(g_dataFolder) / item, std::filesystem::path(folder.Path()) / item,
                              std::filesystem::copy_options::recursive);
    platform::ScriptedClock clock;
    clock.now = 100000;
    platform::ScriptedKeyboard keys;
    platform::UseScriptedClock(&clock);
    platform::UseScriptedKeyboard(&keys);
    ASSERT_TRUE(platform::Startup()) << SDL_GetError();
    platform::Window* const gameWindow =
        platform::OpenGameWindow("Kabloom", 800, 600);
    ASSERT_NE(gameWindow, nullptr);
    std::optional<Session> session;
    session.emplace(gameWindow, 800, 600, LoadConfig(folder.Path()), std::string {});
    ASSERT_TRUE(session->Init());
    Input input { KeyBindings {} };

    SDL_Window* window = platform::SdlWindowOf(gameWindow);
    SDL_SysWMinfo info {};
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info));
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
    XDisplay* display = info.info.x11.display;
    Window cover = 0;

    int comparedFrames = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        HoldKeysOf(frame, keys);
        // A window laid over the game and taken away again leaves part of it to be drawn anew.
        if (frame == kCoverFrame) {
            XSetWindowAttributes attributes {};
            attributes.override_redirect = True;
            attributes.background_pixel = 0x00FF00FF;
            cover = XCreateWindow(display, DefaultRootWindow(display), 100, 80, 500, 300, 0, CopyFromParent, InputOutput,
                                  CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
            XMapRaised(display, cover);
            XSync(display, False);
        }
        if (frame == kCoverFrame + 1) {
            XDestroyWindow(display, cover);
            XSync(display, False);
        }
        const platform::FrameEvents events = platform::PollEvents();
        ASSERT_TRUE(session->Frame(input.Read(events, session->State()))) << "frame " << frame;
        if (frame == kCoverFrame)
            continue;  // the cover lies over the game now

        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window, &width, &height);
        const std::vector<uint32_t> shown = ShownByTheServer(info, width, height);
        const platform::Picture& primary = *session->Screen().Front();
        const std::vector<uint32_t> expected = testsupport::SdlShows(primary.Pixels(), 800, 600, width, height);
        size_t wrong = 0;
        size_t firstWrong = 0;
        for (size_t i = 0; i < shown.size(); ++i) {
            if (shown[i] != expected[i] && wrong++ == 0)
                firstWrong = i;
        }
        ASSERT_EQ(wrong, 0u) << "frame " << frame << ": first wrong pixel at (" << firstWrong % width << ", "
                             << firstWrong / width << ") of " << width << "x" << height;
        ++comparedFrames;
    }
    EXPECT_EQ(comparedFrames, kFrames - 1);
    EXPECT_NE(folder.Log().find("Game Start"), std::string::npos);

    session.reset();
    platform::CloseGameWindow(gameWindow);
    platform::Shutdown();
    platform::UseScriptedKeyboard(nullptr);
    platform::UseScriptedClock(nullptr);
}

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: test_read_back BUILD_FOLDER\n");
        return 2;
    }
    g_dataFolder = argv[1];
    testing::AddGlobalTestEnvironment(new testsupport::QuietMessageBoxes);
    return RUN_ALL_TESTS();
}
