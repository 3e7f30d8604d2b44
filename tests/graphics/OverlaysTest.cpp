#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "play/ResultTexts.h"
#include "support/GameFixture.h"

namespace {

using namespace platform;

bool IsResultRed(uint32_t pixel)
{
    return (pixel >> 16 & 0xFF) >= 0xC0 && (pixel >> 8 & 0xFF) < 0x40 && (pixel & 0xFF) < 0x40;
}

bool IsStatusWhite(uint32_t pixel)
{
    return (pixel >> 16 & 0xFF) >= 0xE0 && (pixel >> 8 & 0xFF) >= 0xE0 && (pixel & 0xFF) >= 0xE0;
}

struct Box {
    int32_t left = 1 << 30;
    int32_t top = 1 << 30;
    int32_t right = -1;
    int32_t bottom = -1;
    int count = 0;
};

// Where the pixels that pass the test lie within the band of rows [top, bottom) left of the panel.
Box FindPixels(const Surface& surface, int32_t top, int32_t bottom, bool (*test)(uint32_t))
{
    Box box;
    for (int32_t y = top; y < bottom; ++y) {
        for (int32_t x = 0; x < 640; ++x) {
            if (!test(surface.PixelAt(x, y)))
                continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
            ++box.count;
        }
    }
    return box;
}

class Overlays : public testsupport::GameFixture {
protected:
    // The maze lies between y 40 and 560: the texts lie above and below it.
    Box ResultPixels() const { return FindPixels(*G().m_lpddsprimary.Get(), 0, 40, IsResultRed); }
    Box StatusPixels() const { return FindPixels(*G().m_lpddsprimary.Get(), 560, 600, IsStatusWhite); }
};

TEST_F(Overlays, TheStatusLineIsWhiteAtTheBottomLeftInEveryFrame)
{
    StartGame();
    for (int frame = 0; frame < 3; ++frame) {
        Frame();
        const Box status = StatusPixels();
        EXPECT_GT(status.count, 50);
        EXPECT_GE(status.left, 40);
        EXPECT_LT(status.left, 50);
        EXPECT_GE(status.top, 570);
        EXPECT_LT(status.top, 580);
        EXPECT_GT(status.right, 200);  // credit, label, number and unit
        EXPECT_EQ(G().m_lpddsprimary->PixelAt(39, 580), 0x5DADu);
    }
    const auto lines = folder.LogMessages();
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "Text font not found"), lines.end());
}

TEST_F(Overlays, TheResultShowsInRedFromTheDecisionUntilANewGame)
{
    StartGame();
    StartPlaying();
    Frame();
    EXPECT_EQ(ResultPixels().count, 0);

    Green().m_bHit = 1;
    Frame();
    ASSERT_EQ(G().m_strResult, kRedWinsText);
    const Box result = ResultPixels();
    EXPECT_GT(result.count, 30);
    EXPECT_GE(result.left, 40);
    EXPECT_LT(result.left, 50);
    EXPECT_GE(result.top, 10);
    EXPECT_LT(result.top, 20);
    EXPECT_GT(result.right - result.left, 120);  // eleven characters
    EXPECT_EQ(G().m_lpddsprimary->PixelAt(result.left + 1, 35), 0x5DADu);  // no background box

    Frames(20);
    EXPECT_GT(ResultPixels().count, 30);

    PassKeyGate();
    Tap(VK_F1);
    EXPECT_EQ(ResultPixels().count, 0);
    EXPECT_GT(StatusPixels().count, 50);
}

TEST_F(Overlays, ADrawShowsTheShortText)
{
    StartGame();
    StartPlaying();
    Red().m_bHit = 1;
    Green().m_bHit = 1;
    Frame();
    ASSERT_EQ(G().m_strResult, kDrawText);
    const Box result = ResultPixels();
    EXPECT_GT(result.count, 10);
    EXPECT_LT(result.right - result.left, 40);  // two characters
}

TEST_F(Overlays, TextIsClippedToTheSurface)
{
    StartGame();
    Surface& back = *G().m_lpddsback.Get();
    TextContext context(&back);
    context.SetTextColor(Rgb{ 255, 255, 255 });
    context.SetBkMode(TRANSPARENT);
    EXPECT_TRUE(context.TextOut(790, 592, kDrawText, 4));
    EXPECT_TRUE(context.TextOut(-12, -9, kBlueWinsText, static_cast<int32_t>(sizeof kBlueWinsText - 1)));
    EXPECT_TRUE(context.TextOut(5000, -5000, kDrawText, 4));
    EXPECT_GT(FindPixels(back, 0, 10, IsStatusWhite).count, 0);
}

// Runs in a process of its own, so that the font is looked up there for the first time.
TEST_F(Overlays, WithoutAFontTheGameLogsThatOnceAndGoesOnWithoutText)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto playWithoutFonts = [this] {
        folder.Write("fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
        setenv("FONTCONFIG_FILE", folder.PathOf("fonts.conf").c_str(), 1);
        StartGame();
        for (int frame = 0; frame < 3; ++frame) {
            if (!G().Game_Frame())
                std::exit(2);
        }
        const auto lines = folder.LogMessages();
        const bool once = std::count(lines.begin(), lines.end(), "Text font not found") == 1;
        std::exit(once && StatusPixels().count == 0 ? 0 : 1);
    };
    EXPECT_EXIT(playWithoutFonts(), testing::ExitedWithCode(0), "");
}

}  // namespace
