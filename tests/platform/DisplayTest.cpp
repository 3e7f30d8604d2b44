/*
 * Checks the screen's drawing, filling, clipping and presenting by comparing its buffers pixel by
 * pixel with values the tests work out themselves. The fixture opens a headless window and then an
 * 800 by 600 Screen in it; a test draws into the back buffer, reads it through Back(), and calls
 * Present when it wants the front or the window's surface to change. Pictures are filled by
 * PatternAt, so the expected pixel can be computed for any clipped or shifted draw. The tests
 * outside the fixture cover picture sizes, failures to open and a screen whose window closes
 * first.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Picture.h"
#include "platform/Screen.h"
#include "platform/SdlWindow.h"
#include "platform/Window.h"
#include "support/HeadlessWindow.h"
#include "support/SdlShows.h"

namespace {

using namespace platform;

// No pattern pixel has this value: its low 12 bits are 3501, which would need x 3500, far beyond
// the 800 columns. A background pixel is therefore never mistaken for a drawn one.
constexpr uint32_t kBackground = 0x00005DAD;

// A pattern whose every pixel tells where it came from; some pixels are black (the key colour).
uint32_t PatternAt(int32_t x, int32_t y)
{
    // Along a row this makes one pixel in five black, so keyed and unkeyed draws of a pattern give
    // different results.
    if ((x * 7 + y * 13) % 5 == 0)
        return 0;
    // The column goes in the low 12 bits and the row above them: (2, 0) gives 0x1003. Adding 1 to
    // both keeps these pixels from being 0, so black comes from the rule above alone. Columns must
    // stay below 4095, or they would run into the row's bits.
    return (static_cast<uint32_t>(y + 1) << 12) | static_cast<uint32_t>(x + 1);
}

// The picture is filled without a check for null, so callers must ask for sizes that MakePicture
// accepts, 1 to 8192 each way. Rows lie one after another with no gap, hence the index y * width +
// x.
std::unique_ptr<Picture> MakePattern(int32_t width, int32_t height)
{
    std::unique_ptr<Picture> picture = MakePicture(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x)
            picture->Pixels()[y * width + x] = PatternAt(x, y);
    }
    return picture;
}

// The game's screen: 800 by 600 in its window.
class DisplayTest : public testing::Test {
protected:
    // A failed ASSERT here returns at once, and GoogleTest then skips the test's body, so the
    // tests use window and screen without checking them.
    void SetUp() override
    {
        headless.emplace();
        window = headless->Get();
        ASSERT_NE(window, nullptr) << SDL_GetError();
        ScreenProblem problem = ScreenProblem::None;
        screen = Screen::Open(window, 800, 600, 32, problem);
        ASSERT_TRUE(screen) << SDL_GetError();
        EXPECT_EQ(problem, ScreenProblem::None);
    }

    // The screen goes before the window it presents in. This runs after a failed SetUp too, where
    // resetting an empty member does nothing.
    void TearDown() override
    {
        screen.reset();
        headless.reset();
    }

    const Picture& Back() const { return screen->Back(); }

    // Optional, so that the window is made in SetUp and closed in TearDown, at a chosen point
    // rather than with the fixture object.
    std::optional<testsupport::HeadlessWindow> headless;
    // Borrowed from headless, not owned.
    Window* window = nullptr;
    std::unique_ptr<Screen> screen;
};

// A draw that is wholly off the screen succeeds with an empty `where`; `drawn` is false only for a
// size that is negative or larger than the picture, even if no pixel of it would be visible.
struct DrawCase {
    const char* name;
    int32_t pictureWidth, pictureHeight;
    int32_t x, y, width, height;
    bool keyed;
    bool drawn;             // the draw's result
    Rect where;             // where pixels may change on the back buffer
    int32_t fromX, fromY;   // the picture's pixel drawn at the top left corner of `where`
};

TEST_F(DisplayTest, DrawOntoTheScreenDrawsOnlyItsVisiblePart)
{
    // In "negative x", 40 columns from x -15 leave screen columns 0 to 24, so `where` ends at 25
    // and the first pixel shown is the picture's column 15. At the far end of the numbers, x plus
    // the width does not fit in an int32_t, so clipping by a plain 32-bit sum would overflow.
    const DrawCase cases[] = {
        { "inside", 40, 40, 100, 100, 40, 40, true, true, { 100, 100, 140, 140 }, 0, 0 },
        { "negative x", 40, 40, -15, 200, 40, 40, true, true, { 0, 200, 25, 240 }, 15, 0 },
        { "negative y", 40, 80, 300, -25, 40, 80, true, true, { 300, 0, 340, 55 }, 0, 25 },
        { "negative x and y", 40, 40, -5, -7, 40, 40, false, true, { 0, 0, 35, 33 }, 5, 7 },
        { "control panel over the right edge", 160, 600, 645, 0, 160, 600, false, true, { 645, 0, 800, 600 }, 0, 0 },
        { "over the bottom right corner", 40, 40, 780, 590, 40, 40, true, true, { 780, 590, 800, 600 }, 0, 0 },
        { "top half of a taller picture", 40, 80, 200, 300, 40, 40, true, true, { 200, 300, 240, 340 }, 0, 0 },
        { "player picture of its exact size", 40, 80, 40, 0, 40, 80, true, true, { 40, 0, 80, 80 }, 0, 0 },
        { "wholly right of the screen", 40, 40, 800, 10, 40, 40, true, true, {}, 0, 0 },
        { "wholly above the screen", 40, 40, 10, -40, 40, 40, false, true, {}, 0, 0 },
        { "far away", 40, 40, 5000, -5000, 40, 40, true, true, {}, 0, 0 },
        { "at the far end of the numbers", 40, 40, 2147483647, -2147483647 - 1, 40, 40, true, true, {}, 0, 0 },
        { "nothing of it", 40, 40, 100, 100, 0, 0, true, true, {}, 0, 0 },
        { "more rows than the picture holds", 40, 40, 100, 100, 40, 80, true, false, {}, 0, 0 },
        { "more columns, wholly off the screen", 40, 40, 900, 100, 41, 40, false, false, {}, 0, 0 },
        { "a negative width", 40, 40, 100, 100, -1, 40, false, false, {}, 0, 0 },
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        screen->Fill(kBackground);
        const std::unique_ptr<Picture> picture = MakePattern(c.pictureWidth, c.pictureHeight);
        EXPECT_EQ(screen->Draw(picture.get(), c.x, c.y, c.width, c.height, c.keyed), c.drawn);

        // Counts all wrong pixels but reports the first three, as a broken draw could otherwise
        // print up to 480000 messages.
        int wrong = 0;
        for (int32_t y = 0; y < 600; ++y) {
            for (int32_t x = 0; x < 800; ++x) {
                // Right and bottom are exclusive, here and in the other rectangles of these tests.
                const bool inside = x >= c.where.left && x < c.where.right && y >= c.where.top && y < c.where.bottom;
                // Maps a screen pixel back to the picture's: in "negative x", (2, 200) comes from
                // column 17 of row 0, which is 0x1012.
                const uint32_t pattern = inside ? PatternAt(x - c.where.left + c.fromX, y - c.where.top + c.fromY) : 0;
                // The conditional binds last: background if the pixel is outside, or is black in a
                // keyed draw, else the pattern.
                const uint32_t expected = !inside || (c.keyed && pattern == 0) ? kBackground : pattern;
                if (Back().PixelAt(x, y) != expected && ++wrong <= 3)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << Back().PixelAt(x, y) << ", expected " << expected;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(DisplayTest, DrawFromNoPictureFailsAndDrawsNothing)
{
    screen->Fill(kBackground);
    EXPECT_FALSE(screen->Draw(nullptr, 0, 0, 40, 40, false));
    // An empty size does not excuse the missing picture, though the same size drawn from a real
    // picture succeeds.
    EXPECT_FALSE(screen->Draw(nullptr, 0, 0, 0, 0, true));
    EXPECT_EQ(Back().PixelAt(1, 0), kBackground);
}

TEST_F(DisplayTest, KeyedDrawLeavesOutPureBlackOnly)
{
    std::unique_ptr<Picture> picture = MakePicture(3, 1);
    picture->Pixels()[0] = 0x00123456;
    picture->Pixels()[1] = 0;
    // One step from black, yet it must be drawn: only exactly 0 is left out.
    picture->Pixels()[2] = 0x00000001;
    screen->Fill(0x00ABCDEF);
    ASSERT_TRUE(screen->Draw(picture.get(), 0, 0, 3, 1, true));
    EXPECT_EQ(Back().PixelAt(0, 0), 0x00123456u);
    EXPECT_EQ(Back().PixelAt(1, 0), 0x00ABCDEFu);
    EXPECT_EQ(Back().PixelAt(2, 0), 0x00000001u);
    ASSERT_TRUE(screen->Draw(picture.get(), 0, 0, 3, 1, false));
    // Without the key, black is a colour like the others and covers the background.
    EXPECT_EQ(Back().PixelAt(1, 0), 0u);
}

TEST_F(DisplayTest, BackBufferDrawnOntoItselfOverOverlappingRows)
{
    for (int32_t y = 0; y < 600; ++y) {
        for (int32_t x = 0; x < 800; ++x)
            screen->Back().Pixels()[y * 800 + x] = PatternAt(x, y);
    }
    // Rows 0 to 5 go to rows 2 to 7, so rows 2 to 5 are both read and written. Copied from the top
    // down, row 2 would already hold row 0 when it is read for row 4; the expected result is that
    // of a copy taken beforehand.
    ASSERT_TRUE(screen->Draw(&screen->Back(), 0, 2, 4, 6, false));
    for (int32_t y = 2; y < 8; ++y) {
        for (int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(Back().PixelAt(x, y), PatternAt(x, y - 2)) << x << ", " << y;
    }
    // The neighbours just right of and just below the target must keep their own pixels.
    EXPECT_EQ(Back().PixelAt(4, 2), PatternAt(4, 2));
    EXPECT_EQ(Back().PixelAt(0, 8), PatternAt(0, 8));
}

// `whole` picks the Fill without a rectangle, and `rect` is then not used. An empty `filled` means
// that no pixel may change.
struct FillCase {
    const char* name;
    bool whole;
    Rect rect;
    Rect filled;
};

TEST_F(DisplayTest, FillTouchesOnlyTheClippedRectangle)
{
    const FillCase cases[] = {
        { "whole back buffer", true, {}, { 0, 0, 800, 600 } },
        { "inside", false, { 10, 20, 30, 25 }, { 10, 20, 30, 25 } },
        { "over the bottom right corner", false, { 780, 590, 820, 640 }, { 780, 590, 800, 600 } },
        { "from negative corner", false, { -10, -10, 5, 3 }, { 0, 0, 5, 3 } },
        { "wholly outside", false, { 800, 0, 900, 600 }, {} },
        { "right before left", false, { 30, 20, 10, 25 }, {} },
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A colour other than the background, so that pixels the second fill leaves alone can be
        // told from those it touches.
        screen->Fill(1);
        if (c.whole)
            screen->Fill(kBackground);
        else
            screen->Fill(kBackground, c.rect);
        int wrong = 0;
        for (int32_t y = 0; y < 600; ++y) {
            for (int32_t x = 0; x < 800; ++x) {
                const bool inside = x >= c.filled.left && x < c.filled.right && y >= c.filled.top && y < c.filled.bottom;
                wrong += Back().PixelAt(x, y) != (inside ? kBackground : 1u);
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

// Drawn through clip parts, every pixel inside a part comes out as the same drawing without them
// gives, every pixel outside keeps what it had: text whose letters cross the seam of two parts is laid
// once on each pixel, never twice over the edge.
TEST_F(DisplayTest, ClippedDrawingIsTheWholeDrawingInsideThePartsAndNothingOutside)
{
    // Drawn at (25, 5) it covers x 25 to 184 and y 5 to 84, across the edges at x 80 and y 40
    // where parts meet.
    const std::unique_ptr<Picture> picture = MakePattern(160, 80);
    // "Kabloom" and a draw, in GBK, large enough to cross several parts.
    const std::string text = "Kabloom \xC6\xBD\xBE\xD6 Kabloom";
    // The lambdas capture nothing, so they convert to plain function pointers; the picture and the
    // text have to come in as arguments.
    const struct {
        const char* name;
        void (*draw)(Screen& on, const Picture& picture, const std::string& text);
    } drawings[] = {
        { "fill", [](Screen& on, const Picture&, const std::string&) { on.Fill(0x00C0FFEE); } },
        { "fill of a rectangle",
          [](Screen& on, const Picture&, const std::string&) { on.Fill(0x00C0FFEE, Rect{ 30, 10, 130, 70 }); } },
        { "draw", [](Screen& on, const Picture& p, const std::string&) { on.Draw(&p, 25, 5, 160, 80, false); } },
        { "keyed draw", [](Screen& on, const Picture& p, const std::string&) { on.Draw(&p, 25, 5, 160, 80, true); } },
        { "text", [](Screen& on, const Picture&, const std::string& t) { on.DrawText(28, 30, t, Rgb{ 255, 255, 255 }); } },
    };
    // The parts as the painter gives them: squares of 40 pixels run together along a row, two rows of
    // them meeting under the text, and a part hanging over the screen's corner.
    const struct {
        const char* name;
        std::vector<Rect> parts;
    } clips[] = {
        { "two side by side", { Rect{ 0, 0, 80, 40 }, Rect{ 80, 0, 200, 40 } } },
        { "two rows", { Rect{ 0, 0, 200, 40 }, Rect{ 0, 40, 200, 80 } } },
        { "squares", { Rect{ 40, 0, 80, 40 }, Rect{ 120, 0, 160, 40 }, Rect{ 0, 40, 40, 80 }, Rect{ 80, 40, 200, 80 } } },
        { "over the corner", { Rect{ -40, -40, 60, 30 } } },
        { "none", {} },
    };
    // Repaints only the 240 by 120 pixels that are compared; what a whole fill leaves beyond them
    // is not looked at. The ground varies from pixel to pixel, so one copied from a neighbour is
    // likely to show. It writes the pixels directly, without the drawing calls.
    const auto paint = [](Screen& target) {
        for (int32_t y = 0; y < 120; ++y) {
            for (int32_t x = 0; x < 240; ++x)
                target.Back().Pixels()[y * 800 + x] = 0x00203040u + static_cast<uint32_t>(x % 7 + y % 5);
        }
    };
    for (const auto& drawing : drawings) {
        paint(*screen);
        drawing.draw(*screen, *picture, text);
        // A copy, not a reference: the back buffer is painted over for each clip. It starts from
        // the same ground as the clipped drawing, so a result that depends on what lies beneath is
        // still comparable.
        const Picture whole = Back();
        for (const auto& clip : clips) {
            SCOPED_TRACE(std::string(drawing.name) + ", " + clip.name);
            paint(*screen);
            const Picture before = Back();
            screen->ClipTo(clip.parts);
            drawing.draw(*screen, *picture, text);
            // Clipping lasts until it is lifted, and the next drawing's reference has to be made
            // without it. An empty list of parts is not the same as no clipping: under "none",
            // nothing at all may be drawn.
            screen->Unclip();
            int wrong = 0;
            for (int32_t y = 0; y < 120; ++y) {
                for (int32_t x = 0; x < 240; ++x) {
                    bool inside = false;
                    for (const Rect& part : clip.parts)
                        inside = inside || (x >= part.left && x < part.right && y >= part.top && y < part.bottom);
                    // Inside any of the parts the pixel is that of the whole drawing, elsewhere
                    // that of the ground.
                    const uint32_t expected = inside ? whole.PixelAt(x, y) : before.PixelAt(x, y);
                    if (Back().PixelAt(x, y) != expected && ++wrong <= 3)
                        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << Back().PixelAt(x, y) << ", expected "
                                      << expected;
                }
            }
            EXPECT_EQ(wrong, 0);
        }
    }
    // The text did land on the parts' seams: it reaches over x 80 and y 40.
    paint(*screen);
    // The text case above says something about seams only if letters really lie across them, which
    // is checked here against the bare ground.
    const Picture plain = Back();
    screen->DrawText(28, 30, text, Rgb{ 255, 255, 255 });
    int acrossColumns = 0;
    int acrossRows = 0;
    // Column 79 is the last of one part and 80 the first of the next; a row counts when the text
    // changed both.
    for (int32_t y = 0; y < 120; ++y)
        acrossColumns += Back().PixelAt(79, y) != plain.PixelAt(79, y) && Back().PixelAt(80, y) != plain.PixelAt(80, y);
    // The same for rows 39 and 40, one column at a time.
    for (int32_t x = 0; x < 240; ++x)
        acrossRows += Back().PixelAt(x, 39) != plain.PixelAt(x, 39) && Back().PixelAt(x, 40) != plain.PixelAt(x, 40);
    EXPECT_GT(acrossColumns, 0);
    EXPECT_GT(acrossRows, 0);
}

// 8192 is the largest side allowed and 8193 is refused. For 100000 by 100000 the pixel count,
// 10,000,000,000, would not even fit in 32 bits.
TEST(PictureTest, PictureNeedsASizeOfAtLeastOne)
{
    const struct {
        int32_t width, height;
        bool made;
    } cases[] = { { 0, 10, false }, { 10, 0, false }, { 0, 0, false }, { -1, 5, false }, { 1, 1, true },
                  { 160, 600, true }, { 8192, 1, true }, { 8193, 1, false }, { 100000, 100000, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const std::unique_ptr<Picture> picture = MakePicture(c.width, c.height);
        // Must stop on a mismatch rather than go on, and a refused size gives a null pointer.
        ASSERT_EQ(static_cast<bool>(picture), c.made);
        if (picture) {
            EXPECT_EQ(picture->Width(), c.width);
            EXPECT_EQ(picture->Height(), c.height);
            EXPECT_EQ(picture->PixelAt(c.width - 1, c.height - 1), 0u) << "a picture starts black";
        }
    }
}

TEST_F(DisplayTest, PresentSwapsTheBuffersAndShowsTheFront)
{
    EXPECT_EQ(screen->Front().PixelAt(799, 599), 0u) << "both buffers start black";
    EXPECT_EQ(Back().PixelAt(799, 599), 0u);
    screen->Fill(0x00111111);
    ASSERT_TRUE(screen->Present());
    for (int32_t y = 0; y < 600; ++y) {
        for (int32_t x = 0; x < 800; ++x)
            screen->Back().Pixels()[y * 800 + x] = PatternAt(x, y);
    }
    ASSERT_TRUE(screen->Present());
    EXPECT_EQ(screen->Front().PixelAt(799, 599), PatternAt(799, 599));
    // The first frame is back in the back buffer, so Present swaps and does not copy. Whoever
    // draws after a present finds the frame before the one now shown, not the latest.
    EXPECT_EQ(Back().PixelAt(799, 599), 0x00111111u);
    // The swapped buffers, like every picture, start on a cache line, where the wide copies run fastest.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(screen->Front().Pixels()) % 64, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(Back().Pixels()) % 64, 0u);
    for (const int32_t width : { 1, 3, 5, 37 })
        EXPECT_EQ(reinterpret_cast<uintptr_t>(MakePattern(width, 1)->Pixels()) % 64, 0u) << width;

    // The window shows the front as SDL's renderer would, scaled by nearest pixels to the screen
    // (pixel for pixel on an 800 by 600 screen). The headless runs present through the window's surface.
    SDL_Surface* shown = SDL_GetWindowSurface(SdlWindowOf(window));
    ASSERT_NE(shown, nullptr);
    // The surface's own size is used for the expected picture, so the check also holds if the
    // window is not 800 by 600.
    EXPECT_EQ(testsupport::PixelsOf(*shown), testsupport::SdlShows(screen->Front().Pixels(), 800, 600, shown->w, shown->h));
}

TEST_F(DisplayTest, ResetOfTheRenderDeviceKeepsEveryPixelAndThePresentShowsTheWholeFrame)
{
    const std::unique_ptr<Picture> picture = MakePattern(40, 40);
    SDL_Surface* shown = SDL_GetWindowSurface(SdlWindowOf(window));
    ASSERT_NE(shown, nullptr);
    // SDL reports a lost device and lost render targets by separate events; either one must mark
    // the screen as lost.
    for (const uint32_t reset : { SDL_RENDER_DEVICE_RESET, SDL_RENDER_TARGETS_RESET }) {
        SCOPED_TRACE(reset);
        screen->Fill(kBackground);
        ASSERT_TRUE(screen->Present());
        // The present swapped the buffers, so the new back buffer has to be filled too before its
        // pixels can be checked against the background.
        screen->Fill(kBackground);
        SDL_Event event {};
        event.type = reset;
        // A result of 1 means the event was queued; 0 would mean that a filter dropped it. The
        // test pumps no events itself before it asks IsLost.
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        EXPECT_TRUE(screen->IsLost());
        // With the window's content overwritten, a present that updated only the changed pixels
        // would leave this colour showing.
        SDL_FillRect(shown, nullptr, 0x00ABCDEF);  // what the window showed is gone

        // Drawing goes on while the screen is lost, as the pictures and buffers keep their pixels.
        EXPECT_TRUE(screen->Draw(picture.get(), 0, 0, 40, 40, false));
        // This pattern pixel is black, since 39 * 7 + 39 * 13 is 780, a multiple of 5. The draw is
        // not keyed, so black must have replaced the background.
        EXPECT_EQ(Back().PixelAt(39, 39), PatternAt(39, 39));
        EXPECT_EQ(Back().PixelAt(40, 40), kBackground);
        EXPECT_EQ(picture->PixelAt(39, 39), PatternAt(39, 39));
        ASSERT_TRUE(screen->Present());
        // A successful present is what ends the loss.
        EXPECT_FALSE(screen->IsLost());
        // Asked for again after the present instead of trusting the earlier pointer; the next
        // round overwrites this surface.
        shown = SDL_GetWindowSurface(SdlWindowOf(window));
        EXPECT_EQ(testsupport::PixelsOf(*shown), testsupport::SdlShows(screen->Front().Pixels(), 800, 600, shown->w, shown->h));
    }
}

// A picture owns its pixels and does not need the screen. TearDown later resets the screen a
// second time, which does nothing.
TEST_F(DisplayTest, PictureOutlivesTheScreen)
{
    std::unique_ptr<Picture> picture = MakePattern(4, 4);
    screen.reset();
    EXPECT_EQ(picture->PixelAt(1, 1), PatternAt(1, 1));
}

// The window is checked before the mode: with no window and 16 bits, the problem named is the
// window.
TEST(ScreenOpenTest, ScreenNeedsAWindowAndAModeOfThirtyTwoBits)
{
    testsupport::HeadlessWindow headless;
    ASSERT_NE(headless.Get(), nullptr);
    const struct {
        const char* name;
        bool window;
        int32_t width, height, bitsPerPixel;
        ScreenProblem problem;
    } cases[] = {
        { "no window", false, 800, 600, 32, ScreenProblem::NoWindow },
        { "no window and 16 bits", false, 800, 600, 16, ScreenProblem::NoWindow },
        { "no width", true, 0, 600, 32, ScreenProblem::UnsupportedMode },
        { "too tall", true, 800, 8193, 32, ScreenProblem::UnsupportedMode },
        { "16 bits", true, 800, 600, 16, ScreenProblem::UnsupportedMode },
        { "the game's", true, 800, 600, 32, ScreenProblem::None },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at a value that no case expects, so Open has to set the problem itself, even to
        // None on success.
        ScreenProblem problem = ScreenProblem::NoPresentation;
        const std::unique_ptr<Screen> screen =
            Screen::Open(c.window ? headless.Get() : nullptr, c.width, c.height, c.bitsPerPixel, problem);
        EXPECT_EQ(problem, c.problem);
        EXPECT_EQ(static_cast<bool>(screen), c.problem == ScreenProblem::None);
    }
}

// Closes the window first and frees the screen last, the reverse of the fixture's order.
TEST(ScreenOpenTest, ScreenOutlivingItsWindowStopsShowingAndFreesSafely)
{
    testsupport::HeadlessWindow headless;
    Window* window = headless.Get();
    ASSERT_NE(window, nullptr);
    ScreenProblem problem = ScreenProblem::None;
    std::unique_ptr<Screen> screen = Screen::Open(window, 800, 600, 32, problem);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->Present());

    CloseGameWindow(window);
    // The back buffer is still there to draw into without a window.
    screen->Fill(5);
    EXPECT_FALSE(screen->Present());
    EXPECT_EQ(screen->Back().PixelAt(0, 0), 5u) << "a failed present leaves the frame where it was drawn";
    // No swap happened: the front is still the black frame of the present that succeeded.
    EXPECT_EQ(screen->Front().PixelAt(0, 0), 0u);
    SDL_Event event {};
    event.type = SDL_RENDER_DEVICE_RESET;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    EXPECT_FALSE(screen->Present()) << "nothing to remake the presentation in";
    // The loss stays until a present succeeds, and without a window none can.
    EXPECT_TRUE(screen->IsLost());
    Shutdown();
    // Freed only after Shutdown, so freeing the screen must not depend on the window or on what
    // Shutdown ended.
    screen.reset();
}

}  // namespace
