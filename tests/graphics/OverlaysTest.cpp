#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "graphics/Texts.h"
#include "support/GameFixture.h"
#include "support/MoFile.h"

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
Box FindPixels(const Picture& surface, int32_t top, int32_t bottom, bool (*test)(uint32_t))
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

// The texts as GBK bytes: "Kabloom 开发组", three spaces, "游戏主循环花费时间：" (time taken by the main game
// loop), and "毫秒" (milliseconds); the results "红色宝贝赢，蓝色宝贝输" (red wins, blue loses), "蓝色宝贝赢，红色宝贝输"
// (blue wins, red loses) and "平局" (draw).
const std::string kCreditAndLabel =
    "Kabloom \xBF\xAA\xB7\xA2\xD7\xE9   \xD3\xCE\xCF\xB7\xD6\xF7\xD1\xAD\xBB\xB7\xBB\xA8\xB7\xD1\xCA\xB1\xBC\xE4\xA3\xBA";
const std::string kUnit = "\xBA\xC1\xC3\xEB";
const std::string kRedWins =
    "\xBA\xEC\xC9\xAB\xB1\xA6\xB1\xB4\xD3\xAE\xA3\xAC\xC0\xB6\xC9\xAB\xB1\xA6\xB1\xB4\xCA\xE4";
const std::string kBlueWins =
    "\xC0\xB6\xC9\xAB\xB1\xA6\xB1\xB4\xD3\xAE\xA3\xAC\xBA\xEC\xC9\xAB\xB1\xA6\xB1\xB4\xCA\xE4";
const std::string kDraw = "\xC6\xBD\xBE\xD6";

constexpr uint32_t kBackground = 0x5DAD;

// How many pixels of the rows [top, bottom) left of the panel differ between the two surfaces.
int DifferingPixels(const Picture& a, const Picture& b, int32_t top, int32_t bottom)
{
    int count = 0;
    for (int32_t y = top; y < bottom; ++y) {
        for (int32_t x = 0; x < 640; ++x)
            count += a.PixelAt(x, y) != b.PixelAt(x, y) ? 1 : 0;
    }
    return count;
}

class Overlays : public testsupport::GameFixture {
protected:
    // The maze lies between y 40 and 560: the texts lie above and below it.
    const Picture& Shown() const { return *session->Screen().Front(); }
    Box ResultPixels() const { return FindPixels(Shown(), 0, 40, IsResultRed); }
    Box StatusPixels() const { return FindPixels(Shown(), 560, 600, IsStatusWhite); }

    // A screen of the test's own in the game window, to draw on as the game's screen draws.
    std::unique_ptr<Screen> TestScreen() const
    {
        ScreenProblem problem = ScreenProblem::None;
        std::unique_ptr<Screen> screen = Screen::Open(window, 800, 600, 32, problem);
        EXPECT_TRUE(screen);
        return screen;
    }

    // The screen's background with only the text drawn on it, as the screen draws text.
    Picture Expected(Rgb colour, int32_t x, int32_t y, const std::string& text) const
    {
        const std::unique_ptr<Screen> screen = TestScreen();
        screen->Fill(kBackground);
        EXPECT_TRUE(screen->DrawText(x, y, text, colour));
        return screen->Back();
    }

    // The next frame's work takes `milliseconds` on the clock: the frame's second reading is its own
    // (see FrameTest), and the time has passed by the next one, whatever reads it.
    void FrameTaking(uint32_t milliseconds)
    {
        int reads = 0;
        clock.onRead = [&] {
            if (++reads == 3)
                clock.now += milliseconds;
        };
        Frame();
        clock.onRead = nullptr;
        EXPECT_GT(reads, 3);
    }
};

// The status line, in every frame and over a result as well: the credit, three spaces, the label, the
// frame's time and the unit, white at (40, 570).
TEST_F(Overlays, TheStatusLineShowsTheCreditTheLabelTheFrameTimeAndTheUnit)
{
    StartGame();
    StartPlaying();
    const uint32_t times[] = { 7, 12, 0 };
    for (uint32_t milliseconds : times) {
        SCOPED_TRACE(milliseconds);
        FrameTaking(milliseconds);
        const Picture expected = Expected(Rgb{ 255, 255, 255 }, 40, 570,
                                          kCreditAndLabel + std::to_string(milliseconds) + kUnit);
        ASSERT_GT(FindPixels(expected, 560, 600, IsStatusWhite).count, 50);
        EXPECT_EQ(DifferingPixels(Shown(), expected, 560, 600), 0);
        Green().hit = true;  // the later frames show a result
    }
    ASSERT_EQ(State().status, Status::Over);
    const auto lines = folder.LogMessages();
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "Text font not found"), lines.end());
}

struct ResultText {
    const char* name;
    bool redHit;
    bool greenHit;
    ::Result result;
    const std::string* bytes;
    const char* gameText;
};

[[maybe_unused]] void PrintTo(const ResultText& result, std::ostream* out)
{
    *out << result.name;
}

class ResultTexts : public Overlays, public testing::WithParamInterface<ResultText> {};

TEST_P(ResultTexts, AreDrawnByteForByteInRedAtTheTopLeft)
{
    const ResultText& result = GetParam();
    StartGame();
    StartPlaying();
    Green().square.row = 5;  // nothing else is drawn above the maze
    Red().hit = result.redHit;
    Green().hit = result.greenHit;
    Frame();
    EXPECT_EQ(State().result, result.result);
    EXPECT_EQ(result.gameText, *result.bytes);
    const Picture expected = Expected(Rgb{ 255, 0, 0 }, 40, 10, *result.bytes);
    ASSERT_GT(FindPixels(expected, 0, 40, IsResultRed).count, 10);
    EXPECT_EQ(DifferingPixels(Shown(), expected, 0, 40), 0);
}

INSTANTIATE_TEST_SUITE_P(Overlays, ResultTexts,
                         testing::Values(ResultText{ "RedWins", false, true, ::Result::RedWins, &kRedWins, kRedWinsText },
                                         ResultText{ "BlueWins", true, false, ::Result::BlueWins, &kBlueWins, kBlueWinsText },
                                         ResultText{ "Draw", true, true, ::Result::Draw, &kDraw, kDrawText }),
                         [](const testing::TestParamInfo<ResultText>& param) { return std::string(param.param.name); });

// With a catalogue the result and the status line are its texts, drawn where and as the texts as written
// are; what it does not translate stays as written.
TEST_F(Overlays, TheTextsOfTheCatalogueAreDrawnWhereTheTextsAsWrittenAre)
{
    folder.Write("texts.mo", testsupport::MakeMoFile({ { kBlueWinsText, "Green wins" }, { kStatusLabel, "Loop: " } }));
    std::string problem;
    texts = Texts::Load(folder.PathOf("texts.mo"), problem);
    ASSERT_EQ(problem, "");
    StartGame();
    StartPlaying();
    Green().square.row = 5;  // nothing else is drawn above the maze
    Red().hit = true;
    FrameTaking(7);
    ASSERT_EQ(State().result, ::Result::BlueWins);
    const Picture result = Expected(Rgb{ 255, 0, 0 }, 40, 10, "Green wins");
    ASSERT_GT(FindPixels(result, 0, 40, IsResultRed).count, 10);
    EXPECT_EQ(DifferingPixels(Shown(), result, 0, 40), 0);
    const Picture status = Expected(Rgb{ 255, 255, 255 }, 40, 570, "Loop: 7" + kUnit);
    EXPECT_EQ(DifferingPixels(Shown(), status, 560, 600), 0);
}

TEST_F(Overlays, TheResultShowsInRedFromTheDecisionUntilANewGame)
{
    StartGame();
    StartPlaying();
    Frame();
    EXPECT_EQ(ResultPixels().count, 0);

    Green().hit = true;
    Frame();
    ASSERT_EQ(State().result, ::Result::RedWins);
    const Box result = ResultPixels();
    EXPECT_GT(result.count, 30);
    EXPECT_GE(result.left, 40);
    EXPECT_LT(result.left, 50);
    EXPECT_GE(result.top, 10);
    EXPECT_LT(result.top, 20);
    EXPECT_GT(result.right - result.left, 120);  // eleven characters
    EXPECT_EQ(Shown().PixelAt(result.left + 1, 35), 0x5DADu);  // no background box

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
    Red().hit = true;
    Green().hit = true;
    Frame();
    ASSERT_EQ(State().result, ::Result::Draw);
    const Box result = ResultPixels();
    EXPECT_GT(result.count, 10);
    EXPECT_LT(result.right - result.left, 40);  // two characters
}

// Text reaching over an edge is cut off there: nothing comes out on the other side of the screen.
TEST_F(Overlays, TextIsClippedToTheScreen)
{
    StartGame();
    const std::unique_ptr<Screen> screen = TestScreen();
    const Picture& back = screen->Back();
    screen->Fill(kBackground);
    const struct {
        int32_t x;
        int32_t y;
    } places[] = { { 790, 100 }, { -12, 300 }, { 790, 592 }, { -12, -9 }, { 300, -9 }, { 300, 592 }, { 5000, -5000 } };
    for (const auto& place : places)
        EXPECT_TRUE(screen->DrawText(place.x, place.y, kDraw, Rgb{ 255, 255, 255 }));

    const auto changed = [&back](int32_t left, int32_t top, int32_t right, int32_t bottom) {
        int count = 0;
        for (int32_t y = top; y < bottom; ++y) {
            for (int32_t x = left; x < right; ++x)
                count += back.PixelAt(x, y) != kBackground ? 1 : 0;
        }
        return count;
    };
    EXPECT_GT(changed(790, 100, 800, 120), 0);
    EXPECT_GT(changed(0, 300, 10, 320), 0);
    EXPECT_GT(changed(0, 0, 10, 10), 0);
    EXPECT_EQ(changed(0, 95, 30, 130), 0);     // right of the text at (790, 100)
    EXPECT_EQ(changed(770, 290, 800, 330), 0);  // left of the text at (-12, 300)
    EXPECT_EQ(changed(0, 590, 20, 600), 0);     // right of the text at (790, 592)
    EXPECT_EQ(changed(770, 0, 800, 12), 0);     // left of the text at (-12, -9)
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
            if (!RunFrame())
                std::exit(2);
        }
        const auto lines = folder.LogMessages();
        const bool once = std::count(lines.begin(), lines.end(), "Text font not found") == 1;
        std::exit(once && StatusPixels().count == 0 ? 0 : 1);
    };
    EXPECT_EXIT(playWithoutFonts(), testing::ExitedWithCode(0), "");
}

}  // namespace

namespace {

// "红方赢得比赛" (red wins the match), "蓝方赢得比赛" (blue wins the match) and "剩余时间：" (time left:).
const std::string kRedWinsMatch = "\xBA\xEC\xB7\xBD\xD3\xAE\xB5\xC3\xB1\xC8\xC8\xFC";
const std::string kBlueWinsMatch = "\xC0\xB6\xB7\xBD\xD3\xAE\xB5\xC3\xB1\xC8\xC8\xFC";
const std::string kTimeLeft = "\xCA\xA3\xD3\xE0\xCA\xB1\xBC\xE4\xA3\xBA";

constexpr uint32_t kMarkWon = 0xF6C446;
constexpr uint32_t kMarkEmpty = 0x3A2E4A;

// The inside of a score mark of a match of two wins: `mark` of the side's heading in the panel (red's
// at y 264, green's at 396), the two marks 7 pixels wide, 9 apart, ending 148 pixels into the panel.
uint32_t MarkPixel(const Picture& shown, int side, int mark)
{
    return shown.PixelAt(645 + 148 - 16 + 9 * mark + 3, (side == 0 ? 264 : 396) + 7 + 3);
}

struct MatchEnd {
    const char* name;
    bool redHit;
    const std::string* bytes;
    const char* gameText;
    int winner;
};

[[maybe_unused]] void PrintTo(const MatchEnd& end, std::ostream* out)
{
    *out << end.name;
}

class MatchEnds : public Overlays, public testing::WithParamInterface<MatchEnd> {};

// A match of two wins, its first round already won by the side that wins the second.
TEST_P(MatchEnds, ShowTheMatchResultInPlaceOfTheRoundsAndTheScoreInThePanel)
{
    const MatchEnd& end = GetParam();
    StartGame();
    State().match.rules = MatchRules{ .wins = 2, .roundSeconds = 90 };
    StartPlaying();
    State().match.score[end.winner] = 1;
    Green().square.row = 5;  // nothing else is drawn above the maze
    Frame();
    const Picture& shown = Shown();
    for (int side = 0; side < 2; ++side) {
        EXPECT_EQ(MarkPixel(shown, side, 0), side == end.winner ? kMarkWon : kMarkEmpty) << side;
        EXPECT_EQ(MarkPixel(shown, side, 1), kMarkEmpty) << side;
        EXPECT_NE(MarkPixel(shown, side, 2), kMarkEmpty) << "a third mark for a match of two";
    }
    const Picture time = Expected(Rgb{ 255, 255, 255 }, 470, 570, kTimeLeft + "1:30");
    const Box drawn = FindPixels(time, 560, 600, IsStatusWhite);
    ASSERT_GT(drawn.count, 50);
    for (int32_t y = 560; y < 600; ++y) {
        for (int32_t x = 470; x < 640; ++x)
            ASSERT_EQ(shown.PixelAt(x, y), time.PixelAt(x, y)) << x << ", " << y;
    }

    Red().hit = end.redHit;
    Green().hit = !end.redHit;
    Frame();
    ASSERT_TRUE(State().match.over);
    EXPECT_EQ(end.gameText, *end.bytes);
    const Picture expected = Expected(Rgb{ 255, 0, 0 }, 40, 10, *end.bytes);
    EXPECT_EQ(DifferingPixels(Shown(), expected, 0, 40), 0);
    EXPECT_EQ(MarkPixel(Shown(), end.winner, 1), kMarkWon);
    EXPECT_EQ(MarkPixel(Shown(), 1 - end.winner, 1), kMarkEmpty);
}

INSTANTIATE_TEST_SUITE_P(Overlays, MatchEnds,
                         testing::Values(MatchEnd{ "RedWins", false, &kRedWinsMatch, kRedWinsMatchText, 0 },
                                         MatchEnd{ "BlueWins", true, &kBlueWinsMatch, kBlueWinsMatchText, 1 }),
                         [](const testing::TestParamInfo<MatchEnd>& param) { return std::string(param.param.name); });

}  // namespace
