/*
 * Runs the same drawing twice, once with the wide (AVX2) pixel paths switched off and once with
 * them on, and requires identical pixels. Copies, fills and the scaling of single rows are
 * covered, with sizes and positions that leave odd remainders or reach over the screen's edges.
 * The switch is shared by the whole process, so each pass sets it before drawing and the fixture
 * turns it back on. The last test checks that the key colour is still honoured when a picture
 * changes between two draws.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/Picture.h"
#include "platform/PixelRows.h"
#include "platform/Screen.h"
#include "support/HeadlessWindow.h"

namespace {

using namespace platform;

// A picture with black (key colour) pixels scattered through it, on runs of every length.
std::unique_ptr<Picture> ScatteredPicture(int32_t width, int32_t height)
{
    std::unique_ptr<Picture> picture = MakePicture(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // In row 0 this makes columns 0, 1, 6, 7 and 8 black and keeps 2 to 5, and other rows
            // shift the pattern.
            const bool key = (x * x + 3 * y) % 7 < 2;
            // Adding 1 to x keeps the low bits from being zero, so a pixel meant to be kept is
            // never black by accident.
            picture->Pixels()[y * width + x] = key ? 0 : 0x00010000u * static_cast<uint32_t>(y + 1) + static_cast<uint32_t>(x + 1);
        }
    }
    return picture;
}

// The game's 800 by 600 screen.
class PixelPathsTest : public testing::Test {
protected:
    void SetUp() override
    {
        headless.emplace();
        ASSERT_NE(headless->Get(), nullptr);
        ScreenProblem problem = ScreenProblem::None;
        screen = Screen::Open(headless->Get(), 800, 600, 32, problem);
        ASSERT_TRUE(screen);
    }
    void TearDown() override
    {
        // Turned back on here rather than in the tests, so it happens even when an assertion ends
        // one early.
        UseWidePixelPaths(true);
        screen.reset();
        headless.reset();
    }

    // Every pixel of the back buffer different from its neighbours.
    void Scramble()
    {
        // Multiplying by an odd number and keeping the low 24 bits gives a different value for
        // each i below 2^24, so all 480000 pixels differ. The result is the same on each call, so
        // both passes start from equal contents.
        for (int32_t i = 0; i < 800 * 600; ++i)
            screen->Back().Pixels()[i] = static_cast<uint32_t>(i) * 2654435761u & 0x00FFFFFFu;
    }

    std::vector<uint32_t> BackPixels() const { return { screen->Back().Pixels(), screen->Back().Pixels() + 800 * 600 }; }

    // Declared before the screen so that the window outlives the screen opened on it.
    std::optional<testsupport::HeadlessWindow> headless;
    std::unique_ptr<Screen> screen;
};

struct CopyCase {
    int32_t width, height;  // of the picture, drawn whole
    int32_t x, y;           // where its top left corner goes on the 800 by 600 screen
    bool keyed;
};

TEST_F(PixelPathsTest, WideAndPlainCopiesGiveTheSamePixels)
{
    // Without AVX2 there is no second path to compare with.
    if (!HasWidePixelPaths())
        GTEST_SKIP() << "this processor has no AVX2";
    // AVX2 handles eight pixels of 32 bits at a time, so the widths lie on, below and above
    // multiples of eight. Clipping changes them further: 17 wide at x = -3 leaves 14 columns, and
    // 33 by 33 at 799,599 leaves a single pixel.
    const CopyCase cases[] = {
        { 40, 40, 100, 100, true },  { 40, 80, 7, 3, true },     { 1, 1, 0, 0, true },      { 7, 5, 793, 595, true },
        { 8, 8, 792, 0, true },      { 9, 3, 400, 300, true },   { 17, 2, -3, 10, true },   { 40, 40, -15, -20, true },
        { 40, 40, 780, 590, true },  { 160, 600, 645, 0, true }, { 160, 600, 645, 0, false }, { 33, 33, 799, 599, true },
        { 800, 600, 0, 0, true },    { 63, 1, 1, 599, true },
    };
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.x << "," << c.y);
        const std::unique_ptr<Picture> picture = ScatteredPicture(c.width, c.height);
        std::vector<uint32_t> results[2];
        for (const bool wide : { false, true }) {
            UseWidePixelPaths(wide);
            Scramble();
            EXPECT_TRUE(screen->Draw(picture.get(), c.x, c.y, c.width, c.height, c.keyed));
            // The flag serves as the index: 0 for the plain result, 1 for the wide one.
            results[wide] = BackPixels();
        }
        EXPECT_EQ(results[0], results[1]);
    }
}

TEST(RowScalingTest, WideAndPlainRowScalingGiveTheSamePixels)
{
    if (!HasWidePixelPaths())
        GTEST_SKIP() << "this processor has no AVX2";
    std::vector<uint32_t> source(800);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<uint32_t>(i * 977);
    for (const size_t width : { 1u, 7u, 8u, 9u, 1440u, 1919u }) {
        std::vector<int32_t> columns(width);
        // Source column for each output pixel, always below 800: for width 1440 the last is 1439 *
        // 800 / 1440 = 799. Widths over 800 repeat columns, smaller ones skip some.
        for (size_t i = 0; i < width; ++i)
            columns[i] = static_cast<int32_t>(i * 800 / width);
        // One element more than the row needs. It must still hold 5 afterwards, which shows that
        // no write ran past the end.
        std::vector<uint32_t> plain(width + 1, 5);
        std::vector<uint32_t> wide(width + 1, 5);
        UseWidePixelPaths(false);
        ScaleRow(plain.data(), source.data(), columns.data(), width);
        UseWidePixelPaths(true);
        ScaleRow(wide.data(), source.data(), columns.data(), width);
        EXPECT_EQ(plain, wide) << width;
        EXPECT_EQ(wide[width], 5u) << width;
        // Equal results could both be wrong, so the last pixel is also checked against the column
        // map itself.
        EXPECT_EQ(wide[width - 1], source[static_cast<size_t>(columns[width - 1])]) << width;
    }
}

TEST_F(PixelPathsTest, WideAndPlainFillsGiveTheSamePixels)
{
    if (!HasWidePixelPaths())
        GTEST_SKIP() << "this processor has no AVX2";
    // Right and bottom are exclusive. The third rectangle is cut to 5 by 10 pixels at the screen's
    // corner, and the fourth loses the four columns left of the screen.
    for (const Rect rect : { Rect { 0, 0, 800, 600 }, Rect { 3, 5, 10, 6 }, Rect { 795, 590, 805, 610 }, Rect { -4, 100, 9, 117 } }) {
        std::vector<uint32_t> results[2];
        for (const bool wide : { false, true }) {
            UseWidePixelPaths(wide);
            Scramble();
            screen->Fill(0x00123456, rect);
            results[wide] = BackPixels();
        }
        EXPECT_EQ(results[0], results[1]) << rect.left << "," << rect.top;
    }
}

// A picture without a pixel of the key colour is copied as it is; once a key pixel is written into
// it, the key holds again.
TEST_F(PixelPathsTest, KeyDrawnIntoAPictureLaterStillLeavesItsPixelOut)
{
    std::unique_ptr<Picture> picture = MakePicture(8, 1);
    // The odd pixel is 7, almost black but not the key, so the first draw must copy it.
    for (uint32_t x = 0; x < 8; ++x)
        picture->Pixels()[x] = x == 5 ? 7 : 0x00FFFFFF;
    screen->Fill(0x00111111);
    ASSERT_TRUE(screen->Draw(picture.get(), 0, 0, 8, 1, true));
    EXPECT_EQ(screen->Back().PixelAt(5, 0), 7u);
    // Written straight into the pixels after a draw. Anything remembered from that draw about the
    // picture having no key pixel is out of date from here on.
    picture->Pixels()[5] = 0;
    screen->Fill(0x00111111);
    ASSERT_TRUE(screen->Draw(picture.get(), 0, 0, 8, 1, true));
    EXPECT_EQ(screen->Back().PixelAt(5, 0), 0x00111111u);
    EXPECT_EQ(screen->Back().PixelAt(4, 0), 0x00FFFFFFu);
}

}  // namespace
