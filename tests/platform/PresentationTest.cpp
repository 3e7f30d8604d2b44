/*
 * Checks how a finished 800 by 600 frame reaches the window. The lower parts come first: nearest
 * scaling, compared with what SDL itself shows, and the search for the bands of a frame that
 * changed. Then whole frames are presented, through the window's surface and through a texture. To
 * see what a present really draws, the tests paint the window's surface with a marker colour
 * beforehand: where the marker survives, nothing was sent.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <vector>

#include "platform/NearestScale.h"
#include "platform/PixelRows.h"
#include "platform/Presenter.h"
#include "platform/Screen.h"
#include "platform/SdlWindow.h"
#include "platform/Window.h"
#include "support/SdlShows.h"

namespace {

using namespace platform;
using testsupport::PixelsOf;
using testsupport::SdlShows;

constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;
// No coordinate picture made with salt 0 holds this value, the largest there being 0x0025731F at
// (799, 599), so a marked pixel cannot pass for a drawn one.
constexpr uint32_t kGarbage = 0x00ABCDEF;

// Every pixel of the picture tells where it lies.
std::vector<uint32_t> CoordinatePicture(int32_t width, int32_t height, uint32_t salt = 0)
{
    std::vector<uint32_t> picture(static_cast<size_t>(width) * height);
    for (int32_t y = 0; y < height; ++y) {
        // The row lies above bit 12 and the column in the low 12 bits: (300, 200) becomes
        // 0x000C812C. The scaling test takes pixels apart again the same way, which holds for
        // widths up to 4096.
        for (int32_t x = 0; x < width; ++x)
            picture[static_cast<size_t>(y) * width + x] = ((static_cast<uint32_t>(y) << 12) | static_cast<uint32_t>(x)) ^ salt;
    }
    return picture;
}

bool Inside(const Rect& rect, int32_t x, int32_t y)
{
    // Left and top are inside, right and bottom are not, so { 5, 7, 6, 8 } is one pixel.
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

// Counts the output pixels that differ from `expected` inside `rect` or from kGarbage outside it.
int WrongPixels(const std::vector<uint32_t>& output, const std::vector<uint32_t>& expected, int32_t width,
                const Rect& rect)
{
    // Marker pixels outside the rectangle count as right, so this finds drawing that went too far
    // as well as wrong pixels within.
    int wrong = 0;
    for (size_t i = 0; i < output.size(); ++i) {
        const int32_t x = static_cast<int32_t>(i % width);
        const int32_t y = static_cast<int32_t>(i / width);
        wrong += output[i] != (Inside(rect, x, y) ? expected[i] : kGarbage);
    }
    return wrong;
}

// Runs each test with the plain paths (false) and the wide ones (true). A skip in SetUp keeps the
// test body from running, but TearDown still sets the shared switch back.
class WidePaths : public testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        if (GetParam() && !HasWidePixelPaths())
            GTEST_SKIP() << "this processor has no AVX2";
        UseWidePixelPaths(GetParam());
    }
    void TearDown() override { UseWidePixelPaths(true); }
};

using NearestScaleTest = WidePaths;

TEST_P(NearestScaleTest, ScaledPictureAndItsPartsAreWhatSdlShows)
{
    const struct {
        int32_t width, height;
    } outputs[] = {
        { 800, 600 }, { 1024, 768 }, { 1920, 1080 }, { 2560, 1440 }, { 1366, 768 }, { 1280, 1024 },
        { 1001, 703 }, { 801, 601 }, { 640, 480 }, { 799, 1200 }, { 333, 999 }, { 3840, 2160 },
    };
    const std::vector<uint32_t> picture = CoordinatePicture(kWidth, kHeight);
    for (const auto& size : outputs) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        // SDL's own scaling is the standard here, so the scaler must round to the same source
        // pixel as SDL at each size.
        const std::vector<uint32_t> reference = SdlShows(picture.data(), kWidth, kHeight, size.width, size.height);
        const NearestScale scale = MakeNearestScale(kWidth, kHeight, size.width, size.height);

        std::vector<uint32_t> output(reference.size(), 0);
        ScalePart(scale, picture.data(), { 0, 0, kWidth, kHeight }, output.data(), size.width);
        EXPECT_EQ(output, reference);

        // A band is drawn where the whole picture shows it, and nowhere else.
        for (const Rect part : { Rect { 101, 37, 333, 90 }, Rect { 0, 599, 800, 600 }, Rect { 799, 0, 800, 1 } }) {
            std::vector<uint32_t> partial(reference.size(), kGarbage);
            // The returned rectangle is in output pixels. When the picture shrinks, a part one
            // pixel wide can fall between two output pixels; the rectangle must then be empty and
            // the loops below check nothing.
            const Rect drawn = ScalePart(scale, picture.data(), part, partial.data(), size.width);
            EXPECT_EQ(WrongPixels(partial, reference, size.width, drawn), 0) << part.left << "," << part.top;
            for (int32_t y = drawn.top; y < drawn.bottom; ++y) {
                for (int32_t x = drawn.left; x < drawn.right; ++x) {
                    const uint32_t pixel = partial[static_cast<size_t>(y) * size.width + x];
                    // The colour gives back the source pixel it came from, which must lie in the
                    // part asked for. The marker fails this too: its row would be 2748.
                    ASSERT_TRUE(Inside(part, static_cast<int32_t>(pixel & 0xFFF), static_cast<int32_t>(pixel >> 12)));
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PlainAndWide, NearestScaleTest, testing::Bool());

TEST(ChangedBandsTest, RunsOfChangedRowsAsWideAsTheirChanges)
{
    // Each case changes a few pixels of this picture and states the rectangles to send. Changed
    // rows up to eight apart share a band: 100 and 108 give 100 to 109, while 100 and 109 stay
    // apart. Within a band, columns up to 32 apart join. Separate column parts each take the
    // band's full height, so changes in rows 100 and 105 give two rectangles, both from 100 to
    // 106.
    const std::vector<uint32_t> before = CoordinatePicture(kWidth, kHeight);
    const struct {
        const char* name;
        std::vector<std::pair<int32_t, int32_t>> changed;  // pixels, as (x, y)
        std::vector<Rect> bands;
    } cases[] = {
        { "none", {}, {} },
        { "one pixel", { { 5, 7 } }, { { 5, 7, 6, 8 } } },
        { "the corners", { { 0, 0 }, { 799, 599 } }, { { 0, 0, 1, 1 }, { 799, 599, 800, 600 } } },
        { "rows eight apart join", { { 10, 100 }, { 12, 108 } }, { { 10, 100, 13, 109 } } },
        { "rows nine apart do not", { { 10, 100 }, { 12, 109 } }, { { 10, 100, 11, 101 }, { 12, 109, 13, 110 } } },
        { "columns 32 apart join", { { 0, 50 }, { 32, 50 } }, { { 0, 50, 33, 51 } } },
        { "columns 33 apart do not", { { 0, 50 }, { 33, 50 } }, { { 0, 50, 1, 51 }, { 33, 50, 34, 51 } } },
        { "a row's first and last", { { 0, 50 }, { 799, 50 } }, { { 0, 50, 1, 51 }, { 799, 50, 800, 51 } } },
        { "two parts of joined rows", { { 10, 100 }, { 300, 105 } }, { { 10, 100, 11, 106 }, { 300, 100, 301, 106 } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> now = before;
        // An exclusive or with a number other than zero always changes the pixel, whatever it
        // held.
        for (const auto& [x, y] : c.changed)
            now[static_cast<size_t>(y) * kWidth + x] ^= 0x10101;
        const std::vector<Rect> bands = ChangedBands(now.data(), before.data(), kWidth, kHeight, 8);
        // Stops the test on a wrong count, so the loop cannot index past the shorter list. The
        // order counts too: from top to bottom, then left to right.
        ASSERT_EQ(bands.size(), c.bands.size());
        for (size_t i = 0; i < bands.size(); ++i) {
            EXPECT_EQ(bands[i].left, c.bands[i].left);
            EXPECT_EQ(bands[i].top, c.bands[i].top);
            EXPECT_EQ(bands[i].right, c.bands[i].right);
            EXPECT_EQ(bands[i].bottom, c.bands[i].bottom);
        }
    }
}

// A game window of the mode's size on the headless driver.
class HeadlessWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Startup()) << SDL_GetError();
        // Set before the window is opened so that it opens windowed, and set back in TearDown
        // because it outlasts the window.
        SetStartWindowed(true);
        window = OpenGameWindow("Kabloom", kWidth, kHeight);
        ASSERT_NE(window, nullptr) << SDL_GetError();
    }

    void TearDown() override
    {
        CloseGameWindow(window);
        SetStartWindowed(false);
        Shutdown();
    }

    Window* window = nullptr;
};

// The game's display on a window of the headless driver, which presents through the window's surface.
class PresentationTest : public HeadlessWindowTest {
protected:
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function. Without this check
        // the code would go on with a null window.
        if (HasFatalFailure())
            return;
        ScreenProblem problem = ScreenProblem::None;
        screen = Screen::Open(window, kWidth, kHeight, 32, problem);
        ASSERT_TRUE(screen) << SDL_GetError();
        if (!SDL_GetWindowSurface(SdlWindowOf(window)))
            GTEST_SKIP() << "this driver gives the window no surface";
    }

    void TearDown() override
    {
        // The screen goes before the window it presents to.
        screen.reset();
        HeadlessWindowTest::TearDown();
    }

    // Draws the picture into the back buffer and presents it.
    void Show(const std::vector<uint32_t>& picture)
    {
        // The picture must have exactly the back buffer's 800 by 600 pixels, since the copy checks
        // no length.
        std::copy(picture.begin(), picture.end(), screen->Back().Pixels());
        ASSERT_TRUE(screen->Present());
    }

    // Asked for anew each time, because SDL replaces the surface when the window is resized and a
    // kept reference would then dangle.
    SDL_Surface& WindowSurface() { return *SDL_GetWindowSurface(SdlWindowOf(window)); }

    void Scribble()
    {
        SDL_FillRect(&WindowSurface(), nullptr, kGarbage);
    }

    std::vector<uint32_t> Reference(const std::vector<uint32_t>& picture)
    {
        // Takes the surface's present size, so after a resize the expected picture is scaled to
        // the new one.
        return SdlShows(picture.data(), kWidth, kHeight, WindowSurface().w, WindowSurface().h);
    }

    void SendWindowEvent(uint8_t what)
    {
        SDL_Event event {};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        event.window.windowID = SDL_GetWindowID(SdlWindowOf(window));
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    std::unique_ptr<Screen> screen;
};

TEST_F(PresentationTest, SameFrameIsNotSentAgainAndAChangeSendsOnlyItsPart)
{
    const std::vector<uint32_t> first = CoordinatePicture(kWidth, kHeight);
    Show(first);
    EXPECT_EQ(PixelsOf(WindowSurface()), Reference(first));

    // The window's surface is drawn on behind the presentation's back: what it shows now is only
    // what the presentation draws from here on.
    Scribble();
    // Neither of these equal frames may touch the surface, so the marker must survive everywhere.
    Show(first);
    Show(first);
    EXPECT_EQ(PixelsOf(WindowSurface()), std::vector<uint32_t>(PixelsOf(WindowSurface()).size(), kGarbage));

    std::vector<uint32_t> second = first;
    // Forty pixels of row 200 turn red. Only their place in the window may be redrawn, with the
    // marker left all around it.
    for (int32_t x = 300; x < 340; ++x)
        second[static_cast<size_t>(200) * kWidth + x] = 0x00FF0000;
    Show(second);
    const NearestScale scale = MakeNearestScale(kWidth, kHeight, WindowSurface().w, WindowSurface().h);
    EXPECT_EQ(WrongPixels(PixelsOf(WindowSurface()), Reference(second), WindowSurface().w,
                          OutputRectOf(scale, { 300, 200, 340, 201 })),
              0);
}

TEST_F(PresentationTest, StaleWindowGetsTheWholeFrameAgain)
{
    const std::vector<uint32_t> picture = CoordinatePicture(kWidth, kHeight);
    // Each of these events means the window may no longer show what was last sent. The frame
    // itself does not change, so without the event the second Show would leave the marker
    // standing, as the test before this one shows.
    for (const uint8_t event : { SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_RESTORED,
                                 SDL_WINDOWEVENT_MAXIMIZED, SDL_WINDOWEVENT_SIZE_CHANGED, SDL_WINDOWEVENT_RESIZED }) {
        SCOPED_TRACE(static_cast<int>(event));
        Show(picture);
        Scribble();
        SendWindowEvent(event);
        Show(picture);
        EXPECT_EQ(PixelsOf(WindowSurface()), Reference(picture));
    }

    // A render device reset, after which the presentation is made anew.
    Scribble();
    // Pushed after the marker, so a right picture afterwards can only come from drawing the whole
    // frame again.
    SDL_Event reset {};
    reset.type = SDL_RENDER_DEVICE_RESET;
    ASSERT_EQ(SDL_PushEvent(&reset), 1);
    Show(picture);
    EXPECT_EQ(PixelsOf(WindowSurface()), Reference(picture));
}

TEST_F(PresentationTest, ResizedWindowShowsTheFrameScaledToItsNewSize)
{
    const std::vector<uint32_t> picture = CoordinatePicture(kWidth, kHeight);
    Show(picture);
    for (const auto& [width, height] : { std::pair { 1000, 700 }, std::pair { 1920, 1080 }, std::pair { 640, 900 }, std::pair { 640, 500 } }) {
        // No window event is pushed by hand here; the presentation has to notice the new size from
        // the resize itself.
        SDL_SetWindowSize(SdlWindowOf(window), width, height);
        Show(picture);
        // Reference follows the surface's size, so a resize that did nothing would pass the
        // comparison below. These two checks rule that out.
        ASSERT_EQ(WindowSurface().w, width);
        ASSERT_EQ(WindowSurface().h, height);
        EXPECT_EQ(PixelsOf(WindowSurface()), Reference(picture)) << width << "x" << height;
    }
}

// The texture path, as a graphics card's renderer takes it, here through SDL's software renderer,
// which draws into the window's surface on every present.
class TexturePresentationTest : public HeadlessWindowTest {
protected:
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        // The route is forced, since on this driver the window's surface might be used instead;
        // the check after Create makes sure it was not.
        presenter = std::make_unique<Presenter>(window, kWidth, kHeight, lost, Presenter::Route::Texture);
        ASSERT_TRUE(presenter->Create()) << SDL_GetError();
        ASSERT_FALSE(presenter->UsesWindowSurface());
        // Kept for the whole test, which works because nothing here resizes the window.
        shown = SDL_GetWindowSurface(SdlWindowOf(window));
        ASSERT_NE(shown, nullptr);
    }

    void TearDown() override
    {
        presenter.reset();
        HeadlessWindowTest::TearDown();
    }

    std::vector<uint32_t> Reference(const std::vector<uint32_t>& picture) const
    {
        return SdlShows(picture.data(), kWidth, kHeight, shown->w, shown->h);
    }

    bool lost = false;
    std::unique_ptr<Presenter> presenter;
    SDL_Surface* shown = nullptr;
};

TEST_F(TexturePresentationTest, SameFrameIsNotPresentedAgainAndAChangedOneIsPresentedWhole)
{
    const std::vector<uint32_t> first = CoordinatePicture(kWidth, kHeight);
    // Null stands for no earlier frame, so everything is sent.
    ASSERT_TRUE(presenter->Show(first.data(), nullptr));
    EXPECT_EQ(PixelsOf(*shown), Reference(first));

    SDL_FillRect(shown, nullptr, kGarbage);
    // The same pixels given as new and as earlier frame leave no difference, and the marker stays.
    ASSERT_TRUE(presenter->Show(first.data(), first.data()));
    EXPECT_EQ(PixelsOf(*shown), std::vector<uint32_t>(PixelsOf(*shown).size(), kGarbage));

    // Only the changed rows reach the texture, and the whole texture reaches the window.
    std::vector<uint32_t> second = first;
    for (int32_t x = 300; x < 340; ++x)
        second[static_cast<size_t>(200) * kWidth + x] = 0x00FF0000;
    // The window still holds the marker, so comparing the whole surface proves that the unchanged
    // rows were presented along with row 200.
    ASSERT_TRUE(presenter->Show(second.data(), first.data()));
    EXPECT_EQ(PixelsOf(*shown), Reference(second));

    // After an expose the same frame is presented again, whole.
    SDL_FillRect(shown, nullptr, kGarbage);
    SDL_Event expose {};
    expose.type = SDL_WINDOWEVENT;
    expose.window.event = SDL_WINDOWEVENT_EXPOSED;
    expose.window.windowID = SDL_GetWindowID(SdlWindowOf(window));
    ASSERT_EQ(SDL_PushEvent(&expose), 1);
    // True with no poll in between: the presenter learns of the expose while it is still waiting
    // in the queue.
    EXPECT_TRUE(presenter->IsStale());
    ASSERT_TRUE(presenter->Show(second.data(), second.data()));
    EXPECT_EQ(PixelsOf(*shown), Reference(second));
    // Presenting the frame whole has settled the expose, so the next equal frame could be left out
    // again.
    EXPECT_FALSE(presenter->IsStale());
}

}  // namespace
