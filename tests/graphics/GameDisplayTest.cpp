/*
 * Drives a Display through its whole life in a headless window: opening, clipping, filling,
 * drawing pictures, presenting and freeing. The fixture makes the window and a temporary
 * application folder, while each test decides when to call Init, so behaviour before it can be
 * tested as well. Drawing is checked by reading pixels from the back buffer, and presenting by
 * reading the front buffer and the window's own surface. Failures are also checked through the
 * lines left in the folder's log. Source pictures carry a pattern that encodes each pixel's
 * position, so one pixel read from the screen shows which source pixel landed there.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphics/Display.h"
#include "graphics/Pictures.h"
#include "platform/SdlWindow.h"
#include "platform/Window.h"
#include "support/GameData.h"
#include "support/HeadlessWindow.h"
#include "support/SdlShows.h"
#include "support/TempAppFolder.h"

namespace {

using platform::Picture;
using Lines = std::vector<std::string>;

// Every pixel tells where it came from; the pixels of the first column are black.
uint32_t PatternAt(int32_t x, int32_t y)
{
    // The row sits above bit 12, so it never mixes with a column below 4096: (1, 300) gives
    // 0x12C001. Column 0 is the exception, black in every row, which gives the colour key
    // something to leave out.
    return x == 0 ? 0u : (static_cast<uint32_t>(y) << 12) | static_cast<uint32_t>(x);
}

void Paint(Picture& picture)
{
    // Rows are packed with no padding between them, so a pixel's index is y * width + x.
    for (int32_t y = 0; y < picture.Height(); ++y) {
        for (int32_t x = 0; x < picture.Width(); ++x)
            picture.Pixels()[y * picture.Width() + x] = PatternAt(x, y);
    }
}

// A display for the game window in a temporary application folder; its set-up is left to the test.
class GameDisplayTest : public testing::Test {
protected:
    // A fatal failure here makes googletest skip the test body, so tests may use m_window without
    // checking it.
    void SetUp() override
    {
        m_headless.emplace();
        m_window = m_headless->Get();
        ASSERT_NE(m_window, nullptr);
    }

    // The display is released before the window it was opened on. This also runs after tests that
    // never opened m_display, so Free has to accept that state.
    void TearDown() override
    {
        m_display.Free();
        m_headless.reset();
    }

    // A log file that was never created reads as no lines, so comparing with an empty Lines covers
    // both cases.
    Lines LogLines() const { return m_folder.Exists("gamelog.txt") ? m_folder.LogMessages() : Lines{}; }

    static std::unique_ptr<Picture> PaintedPicture(int32_t width, int32_t height)
    {
        std::unique_ptr<Picture> picture = platform::MakePicture(width, height);
        if (picture)
            Paint(*picture);
        return picture;
    }

    // Only valid between a successful Init and Free: outside that span the display's back buffer
    // is null and this would dereference it.
    const Picture& Back() { return *m_display.Back(); }

    // Declared first and so destroyed last: the folder outlives the window and the display.
    testsupport::TempAppFolder m_folder;
    std::optional<testsupport::HeadlessWindow> m_headless;
    platform::Window* m_window = nullptr;
    Display m_display;
};

TEST_F(GameDisplayTest, InitOpensABlackScreenOfTwoBuffersThatClipsToItself)
{
    ASSERT_TRUE(m_display.Init(m_window, 800, 600));
    EXPECT_EQ(LogLines(), Lines{});
    EXPECT_TRUE(m_display.IsReady());
    ASSERT_NE(m_display.Front(), nullptr);
    ASSERT_NE(m_display.Back(), nullptr);
    EXPECT_NE(m_display.Front(), m_display.Back());
    EXPECT_EQ(m_display.Width(), 800);
    EXPECT_EQ(m_display.Height(), 600);
    EXPECT_EQ(Back().Width(), 800);
    EXPECT_EQ(Back().Height(), 600);
    EXPECT_EQ(Back().PixelAt(0, 0), 0u);
    EXPECT_EQ(Back().PixelAt(799, 599), 0u);
    EXPECT_EQ(m_display.Front()->PixelAt(799, 599), 0u);

    // A part over the edge keeps what lies on the screen, at either corner; the parts given are all
    // that is drawn on until Unclip.
    m_display.ClipTo({ platform::Rect{ -10, -10, 20, 20 }, platform::Rect{ 790, 590, 810, 610 } });
    // Clipped to the screen, the two parts become [0, 20) x [0, 20) and [790, 800) x [590, 600).
    // Right and bottom edges are exclusive, so (19, 19) is filled while (20, 20) and (789, 589)
    // stay black.
    m_display.Fill(0x123456);
    EXPECT_EQ(Back().PixelAt(0, 0), 0x123456u);
    EXPECT_EQ(Back().PixelAt(19, 19), 0x123456u);
    EXPECT_EQ(Back().PixelAt(20, 20), 0u);
    EXPECT_EQ(Back().PixelAt(799, 599), 0x123456u);
    EXPECT_EQ(Back().PixelAt(789, 589), 0u);
    m_display.Unclip();
    m_display.Fill(0x654321);
    EXPECT_EQ(Back().PixelAt(400, 300), 0x654321u);
    EXPECT_EQ(Back().PixelAt(799, 599), 0x654321u);
}

TEST_F(GameDisplayTest, FailedInitLogsItsStepAndHoldsNothing)
{
    // The window is checked before the size: the first case has a valid size and still fails at
    // the earlier step. Either dimension being zero fails the later one.
    const struct {
        bool window;
        int32_t width;
        int32_t height;
        const char* line;
    } cases[] = {
        { false, 800, 600, "SetCooperativeLevel Failed" },
        { true, 0, 600, "SetDisplayMode Failed" },
        { true, 800, 0, "SetDisplayMode Failed" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Each case starts with an empty log and a fresh display, so the one line expected can
        // only come from its own Init.
        m_folder.ClearLog();
        Display display;
        EXPECT_FALSE(display.Init(c.window ? m_window : nullptr, c.width, c.height));
        EXPECT_EQ(LogLines(), Lines{ c.line });
        EXPECT_FALSE(display.IsReady());
        EXPECT_EQ(display.Front(), nullptr);
        EXPECT_EQ(display.Back(), nullptr);
        EXPECT_FALSE(display.Present({ platform::Rect{ 0, 0, 800, 600 } }));
        EXPECT_FALSE(display.IsStale());

        // Free on a display that never opened changes nothing and adds no line to the log.
        display.Free();
        EXPECT_FALSE(display.IsReady());
        EXPECT_EQ(LogLines(), Lines{ c.line });
    }
}

// The pictures are the game's own and need no screen: they load before it opens and outlive it.
TEST_F(GameDisplayTest, PicturesLoadWithoutAScreenAndFreeLeavesNothing)
{
    testsupport::WriteGameData(m_folder);
    const Config config = LoadConfig(m_folder.Path());
    Pictures pictures;
    ASSERT_TRUE(pictures.LoadCells(config));
    pictures.LoadCharacters(config);
    pictures.LoadBombs(config);
    ASSERT_TRUE(pictures.LoadPanel(config));
    ASSERT_NE(pictures.Character(1, 7), nullptr);
    ASSERT_NE(pictures.Bomb(BombPicture::Act), nullptr);
    EXPECT_EQ(LogLines(), Lines{});

    // The screen opens only after all pictures are loaded, and is freed while they are still held.
    ASSERT_TRUE(m_display.Init(m_window, 800, 600));
    m_display.Free();
    EXPECT_FALSE(m_display.IsReady());
    EXPECT_EQ(m_display.Back(), nullptr);
    EXPECT_EQ(m_display.Front(), nullptr);
    EXPECT_EQ(pictures.Panel()->PixelAt(159, 599), testsupport::colours::Panel) << "the screen takes no picture along";

    pictures.Free();
    EXPECT_TRUE(pictures.Cells().empty());
    EXPECT_EQ(pictures.Character(0, 0), nullptr);
    EXPECT_EQ(pictures.Character(1, 7), nullptr);
    EXPECT_EQ(pictures.Bomb(BombPicture::Act), nullptr);
    EXPECT_EQ(pictures.Panel(), nullptr);
    EXPECT_EQ(LogLines(), Lines{});

    m_display.Free();  // a second release finds nothing to do
    pictures.Free();
    EXPECT_EQ(LogLines(), Lines{});
}

TEST_F(GameDisplayTest, DrawNeedsTheScreenAndKeysOutBlack)
{
    std::unique_ptr<Picture> picture = PaintedPicture(4, 2);
    ASSERT_TRUE(picture);
    EXPECT_FALSE(m_display.Draw(picture.get(), 0, 0, 4, 2, false)) << "no screen yet";
    EXPECT_FALSE(m_display.Text(0, 0, "x", platform::Rgb{ 255, 255, 255 })) << "no screen yet";
    m_display.Fill(1);  // nothing to fill
    ASSERT_TRUE(m_display.Init(m_window, 800, 600));

    // A fill that is not black, so that a pixel left out by the key can be told from a black one
    // copied.
    m_display.Fill(0x00ABCDEF);
    EXPECT_TRUE(m_display.Draw(picture.get(), 10, 10, 4, 2, true));
    EXPECT_EQ(Back().PixelAt(10, 10), 0x00ABCDEFu) << "a black source pixel is not drawn";
    // Screen (11, 11) is source (1, 1), which is 0x1001 and not black, so the key lets it through.
    EXPECT_EQ(Back().PixelAt(11, 11), PatternAt(1, 1));

    EXPECT_TRUE(m_display.Draw(picture.get(), 10, 10, 4, 2, false));
    EXPECT_EQ(Back().PixelAt(10, 10), 0u) << "without the key black is copied";
}

TEST_F(GameDisplayTest, DrawTakesTheTopLeftOfThePictureAndIsClippedToTheScreen)
{
    ASSERT_TRUE(m_display.Init(m_window, 800, 600));
    std::unique_ptr<Picture> panel = PaintedPicture(160, 600);
    m_display.Fill(0x5DAD);
    EXPECT_TRUE(m_display.Draw(panel.get(), 645, 0, 160, 600, false));
    EXPECT_EQ(Back().PixelAt(644, 300), 0x5DADu);
    EXPECT_EQ(Back().PixelAt(646, 300), PatternAt(1, 300));
    // Drawn at x 645, the 160 columns would reach 805. The screen ends at 800, so its last column
    // shows source column 799 - 645 = 154.
    EXPECT_EQ(Back().PixelAt(799, 599), PatternAt(154, 599));

    std::unique_ptr<Picture> tall = PaintedPicture(40, 80);
    EXPECT_TRUE(m_display.Draw(tall.get(), -5, -45, 40, 80, false));
    // Starting at (-5, -45) cuts off 5 columns and 45 rows, so the screen's corner shows source
    // (5, 45) rather than the picture's own corner.
    EXPECT_EQ(Back().PixelAt(0, 0), PatternAt(5, 45));
    EXPECT_TRUE(m_display.Draw(tall.get(), 100, 100, 40, 40, false));
    EXPECT_EQ(Back().PixelAt(139, 139), PatternAt(39, 39));
    EXPECT_EQ(Back().PixelAt(139, 140), 0x5DADu) << "only the top half of the picture";

    // Being clipped away entirely counts as success, whereas asking for 81 rows of an 80-row
    // picture or passing no picture is refused.
    EXPECT_TRUE(m_display.Draw(tall.get(), 900, 700, 40, 80, false)) << "wholly off the screen";
    EXPECT_FALSE(m_display.Draw(tall.get(), 0, 0, 40, 81, false)) << "more than the picture holds";
    EXPECT_FALSE(m_display.Draw(nullptr, 0, 0, 40, 40, false));
    EXPECT_EQ(Back().PixelAt(0, 0), PatternAt(5, 45)) << "a failed draw draws nothing";
}

// The window system resetting its render device loses only what the window showed: the frame is drawn
// as ever, the screen asks for the whole frame again, and the next present shows all of it, not only
// the part that changed.
TEST_F(GameDisplayTest, AfterARenderDeviceResetTheNextPresentSendsTheWholeFrame)
{
    ASSERT_TRUE(m_display.Init(m_window, 800, 600));
    std::unique_ptr<Picture> picture = PaintedPicture(40, 40);
    const std::vector<platform::Rect> whole = { platform::Rect{ 0, 0, 800, 600 } };
    // Two rounds of fill and present leave both buffers with the same colour, whether presenting
    // swaps or copies them.
    m_display.Fill(0x5DAD);
    ASSERT_TRUE(m_display.Present(whole));
    m_display.Fill(0x5DAD);
    ASSERT_TRUE(m_display.Present(whole));
    EXPECT_FALSE(m_display.IsStale());

    // The reset is simulated by queueing SDL's own event. SDL_PushEvent returns 1 when the event
    // was added, and IsStale must notice it without the test pumping events.
    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    ASSERT_EQ(SDL_PushEvent(&reset), 1);
    EXPECT_TRUE(m_display.IsStale());
    SDL_Surface* shown = SDL_GetWindowSurface(platform::SdlWindowOf(m_window));
    ASSERT_NE(shown, nullptr);
    // Written straight to the window's surface, past the display, in a colour the frame does not
    // contain: any area not sent again would keep it and fail the last comparison.
    SDL_FillRect(shown, nullptr, 0x00ABCDEF);  // what the window showed is gone

    m_display.Fill(0x5DAD);
    EXPECT_TRUE(m_display.Draw(picture.get(), 0, 0, 40, 40, false));
    EXPECT_EQ(Back().PixelAt(39, 39), PatternAt(39, 39));
    // Only 40 x 40 pixels are named here, yet the pending reset must widen this to the whole
    // screen. A successful present then clears the stale state.
    ASSERT_TRUE(m_display.Present({ platform::Rect{ 0, 0, 40, 40 } }));  // all that changed
    EXPECT_FALSE(m_display.IsStale());
    EXPECT_EQ(m_display.Front()->PixelAt(39, 39), PatternAt(39, 39));
    // Fetched anew because SDL may replace a window's surface, which would leave the earlier
    // pointer invalid.
    shown = SDL_GetWindowSurface(platform::SdlWindowOf(m_window));
    ASSERT_NE(shown, nullptr);
    // The expected pixels are built from the front buffer for the surface's actual size, which
    // need not be 800 x 600.
    EXPECT_EQ(testsupport::PixelsOf(*shown),
              testsupport::SdlShows(m_display.Front()->Pixels(), 800, 600, shown->w, shown->h))
        << "the parts that did not change are sent as well";
}

}  // namespace
