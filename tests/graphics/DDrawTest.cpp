/*
 * Tests the game's drawing layer on a headless window: opening the screen, creating and releasing
 * pictures, filling and blitting. The fixture works on the one global game, which it renews around
 * each test, and a test calls DDraw_Init itself before it draws. Painted pictures carry their own
 * coordinates in their pixels, so a look at the back buffer tells which source pixel landed there.
 * Failures show in the return values and, for the start-up steps, in the log.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Window.h"
#include "play/Game.h"
#include "support/HeadlessWindow.h"
#include "support/TempAppFolder.h"

namespace {

using platform::Picture;
using Lines = std::vector<std::string>;

// Every pixel tells where it came from; the pixels of the first column are black.
uint32_t PatternAt(int32_t x, int32_t y)
{
    // Holds x in the low 12 bits and y above them, so coordinates do not mix while x is below
    // 4096: (1, 300) gives 0x12C001. The black column is there for the colour key.
    return x == 0 ? 0u : (static_cast<uint32_t>(y) << 12) | static_cast<uint32_t>(x);
}

void Paint(Picture& picture)
{
    for (int32_t y = 0; y < picture.Height(); ++y) {
        for (int32_t x = 0; x < picture.Width(); ++x)
            picture.Pixels()[y * picture.Width() + x] = PatternAt(x, y);
    }
}

// A fresh game with its window in a temporary application folder; the display is left to the test.
class DDrawTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_headless.emplace();
        m_window = m_headless->Get();
        ASSERT_NE(m_window, nullptr);
        RenewGame();
        // Set after RenewGame, since it is the fresh game that needs the window.
        Game().m_hWnd = m_window;
    }

    void TearDown() override
    {
        // The screen is released before the window it was opened on goes away, and the renewed
        // game leaves no state to the next test.
        Game().DDraw_Free();
        RenewGame();
        m_headless.reset();
    }

    // The leading colons are needed because this function hides the class of the same name.
    static ::Game& Game() { return TheGame(); }
    // No log file counts as no lines, so a test can compare with an empty list to show that
    // nothing was logged.
    Lines LogLines() const { return m_folder.Exists("gamelog.txt") ? m_folder.LogMessages() : Lines {}; }

    // Returns null when the surface cannot be created, so callers check it before use.
    std::unique_ptr<Picture> PaintedPicture(int32_t width, int32_t height)
    {
        std::unique_ptr<Picture> picture = Game().DDraw_CreateSurface(width, height);
        if (picture)
            Paint(*picture);
        return picture;
    }

    // Null until DDraw_Init has succeeded and again after DDraw_Free. Back() below has no such
    // answer and needs an open screen.
    platform::Screen* Screen() { return Game().m_screen.get(); }
    const Picture& Back() { return Game().m_screen->Back(); }

    // Declared before the window, so the folder exists before SetUp runs and is removed last.
    testsupport::TempAppFolder m_folder;
    std::optional<testsupport::HeadlessWindow> m_headless;
    platform::Window* m_window = nullptr;
};

TEST_F(DDrawTest, InitOpensABlackScreenThatClipsToItself)
{
    ASSERT_TRUE(Game().DDraw_Init());
    EXPECT_EQ(LogLines(), Lines {});
    ASSERT_TRUE(Game().m_screen);
    EXPECT_EQ(Back().Width(), 800);
    EXPECT_EQ(Back().Height(), 600);
    EXPECT_EQ(Back().PixelAt(0, 0), 0u);
    EXPECT_EQ(Back().PixelAt(799, 599), 0u);
    EXPECT_EQ(Game().m_screen->Front().PixelAt(799, 599), 0u);

    // A fill takes the part that lies on the screen.
    const platform::Rect overhanging { -10, -10, 20, 20 };
    // Right and bottom are exclusive: of the 30 by 30 rectangle, the pixels 0 to 19 each way lie
    // on the screen, and 20 stays black.
    EXPECT_TRUE(Game().DDraw_FillSurface(Screen(), 0x123456, &overhanging));
    EXPECT_EQ(Back().PixelAt(0, 0), 0x123456u);
    EXPECT_EQ(Back().PixelAt(19, 19), 0x123456u);
    EXPECT_EQ(Back().PixelAt(20, 20), 0u);
    EXPECT_TRUE(Game().DDraw_FillSurface(nullptr, 0x123456, nullptr)) << "no screen: nothing to fill";
}

// The steps run in a fixed order and stop at the first failure: with no window and 16 bits per
// pixel, both wrong, only the cooperative level is logged.
TEST_F(DDrawTest, FailedInitLogsItsStepAndHoldsNothing)
{
    const struct {
        bool window;
        int32_t width;
        int32_t bitsPerPixel;
        const char* line;
    } cases[] = {
        { false, 800, 32, "SetCooperativeLevel Failed" },
        { false, 800, 16, "SetCooperativeLevel Failed" },
        { true, 0, 32, "SetDisplayMode Failed" },
        { true, 800, 16, "SetDisplayMode Failed" },
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh game and an empty log, so no setting or line of the case
        // before can decide the result.
        RenewGame();
        m_folder.ClearLog();
        Game().m_hWnd = c.window ? m_window : nullptr;
        Game().m_nScreenWidth = c.width;
        Game().m_nBitsPerPixel = c.bitsPerPixel;
        EXPECT_FALSE(Game().DDraw_Init()) << c.line;
        EXPECT_EQ(LogLines(), Lines { c.line });
        EXPECT_FALSE(Game().m_screen) << c.line;
        EXPECT_TRUE(Game().DDraw_Free());
        // The same single line again: releasing after a failed start succeeds and logs nothing
        // more.
        EXPECT_EQ(LogLines(), Lines { c.line });
    }
}

TEST_F(DDrawTest, FreeReleasesEveryPictureAndTheScreen)
{
    ASSERT_TRUE(Game().DDraw_Init());
    Game().m_lpddsPlayer[RedSet][Up1] = Game().DDraw_CreateSurface(40, 80);
    Game().m_lpddsPlayer[GreenSet][Right2] = Game().DDraw_CreateSurface(40, 80);
    Game().m_lpddsBomb[BombAct] = Game().DDraw_CreateSurface(40, 80);
    Game().m_lpddsControlPanel = Game().DDraw_CreateSurface(160, 600);
    Game().m_GameMap.m_vtBitmap.emplace_back();
    Game().m_GameMap.m_vtBitmap.back().lpddsCell = Game().DDraw_CreateSurface(40, 40);

    EXPECT_TRUE(Game().DDraw_Free());
    EXPECT_EQ(LogLines(), Lines {});
    EXPECT_FALSE(Game().m_lpddsPlayer[RedSet][Up1]);
    EXPECT_FALSE(Game().m_lpddsPlayer[GreenSet][Right2]);
    EXPECT_FALSE(Game().m_lpddsBomb[BombAct]);
    EXPECT_FALSE(Game().m_lpddsControlPanel);
    // The map's entry itself must survive the release and lose only its picture; back() on an
    // emptied vector would be undefined.
    EXPECT_FALSE(Game().m_GameMap.m_vtBitmap.back().lpddsCell);
    EXPECT_FALSE(Game().m_screen);

    EXPECT_TRUE(Game().DDraw_Free()) << "a second release finds nothing to do";
}

TEST_F(DDrawTest, PicturesCarryTheBlackKey)
{
    ASSERT_TRUE(Game().DDraw_Init());
    EXPECT_FALSE(Game().DDraw_CreateSurface(0, 40));
    std::unique_ptr<Picture> picture = PaintedPicture(4, 2);
    ASSERT_TRUE(picture);

    Game().DDraw_FillSurface(Screen(), 0x00ABCDEF, nullptr);
    // The last argument switches the black key on. Source pixel (0, 0) is black and leaves the
    // fill showing, while (1, 1) is 0x1001 and is drawn.
    EXPECT_TRUE(Game().DDraw_Blit(picture.get(), 10, 10, 4, 2, Screen(), 1));
    EXPECT_EQ(Back().PixelAt(10, 10), 0x00ABCDEFu) << "a black source pixel is not drawn";
    EXPECT_EQ(Back().PixelAt(11, 11), PatternAt(1, 1));

    EXPECT_TRUE(Game().DDraw_Blit(picture.get(), 10, 10, 4, 2, Screen(), 0));
    EXPECT_EQ(Back().PixelAt(10, 10), 0u) << "without the key black is copied";
}

TEST_F(DDrawTest, BlitTakesTheTopLeftOfTheSourceAndIsClippedToTheScreen)
{
    ASSERT_TRUE(Game().DDraw_Init());
    std::unique_ptr<Picture> panel = PaintedPicture(160, 600);
    // As a pattern this colour would mean x = 3501, which no picture here is wide enough to hold,
    // so it marks untouched pixels.
    Game().DDraw_FillSurface(Screen(), 0x5DAD, nullptr);
    // The panel would reach to column 805, so its last five columns are cut off and screen column
    // 799 shows source column 799 - 645 = 154.
    EXPECT_TRUE(Game().DDraw_Blit(panel.get(), 645, 0, 160, 600, Screen(), 0));
    EXPECT_EQ(Back().PixelAt(644, 300), 0x5DADu);
    EXPECT_EQ(Back().PixelAt(646, 300), PatternAt(1, 300));
    EXPECT_EQ(Back().PixelAt(799, 599), PatternAt(154, 599));

    std::unique_ptr<Picture> tall = PaintedPicture(40, 80);
    // Clipping on the left and top must also move the source start: screen (0, 0) shows source (5,
    // 45).
    EXPECT_TRUE(Game().DDraw_Blit(tall.get(), -5, -45, 40, 80, Screen(), 0));
    EXPECT_EQ(Back().PixelAt(0, 0), PatternAt(5, 45));
    // A size smaller than the picture crops and does not scale: (139, 139) shows source row 39,
    // where a squeezed picture would show one near its bottom.
    EXPECT_TRUE(Game().DDraw_Blit(tall.get(), 100, 100, 40, 40, Screen(), 0));
    EXPECT_EQ(Back().PixelAt(139, 139), PatternAt(39, 39));
    EXPECT_EQ(Back().PixelAt(139, 140), 0x5DADu) << "only the top half of the picture";

    EXPECT_TRUE(Game().DDraw_Blit(tall.get(), 900, 700, 40, 80, Screen(), 0)) << "wholly off the screen";
    // Asking for 81 rows of an 80-row source is refused outright, unlike a target that overhangs
    // the screen, which is clipped and counts as success.
    EXPECT_FALSE(Game().DDraw_Blit(tall.get(), 0, 0, 40, 81, Screen(), 0)) << "more than the source holds";
    EXPECT_FALSE(Game().DDraw_Blit(nullptr, 0, 0, 40, 40, Screen(), 0));
    EXPECT_FALSE(Game().DDraw_Blit(tall.get(), 0, 0, 40, 40, nullptr, 0));
    // A blit to (0, 0) would have put the picture's black first pixel here.
    EXPECT_EQ(Back().PixelAt(0, 0), PatternAt(5, 45)) << "a failed blit draws nothing";
}

// The window system resetting its render device loses only what the window showed: the frame is
// drawn as ever and the next present shows it whole.
TEST_F(DDrawTest, BlitOntoALostDisplayDrawsAndThePresentRestoresIt)
{
    ASSERT_TRUE(Game().DDraw_Init());
    std::unique_ptr<Picture> picture = PaintedPicture(40, 40);
    SDL_Event reset {};
    reset.type = SDL_RENDER_DEVICE_RESET;
    ASSERT_EQ(SDL_PushEvent(&reset), 1);
    // The loss has to show at once, with no event poll between the push and this check.
    ASSERT_TRUE(Game().m_screen->IsLost());
    EXPECT_TRUE(Game().DDraw_Blit(picture.get(), 0, 0, 40, 40, Screen(), 0));
    EXPECT_EQ(Back().PixelAt(39, 39), PatternAt(39, 39));
    // One present is enough to end the lost state, and the front picture then holds what was drawn
    // while it lasted.
    EXPECT_TRUE(Game().m_screen->Present());
    EXPECT_FALSE(Game().m_screen->IsLost());
    EXPECT_EQ(Game().m_screen->Front().PixelAt(39, 39), PatternAt(39, 39));
}

}  // namespace
