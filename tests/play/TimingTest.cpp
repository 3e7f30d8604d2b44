#include <gtest/gtest.h>

#include "support/PlayFixture.h"

// Every timing of play exactly at its edge: the scripted clock starts each frame on the tick the test
// names, so nothing depends on the 30 ms a frame lasts.

namespace {

using namespace playtest;

// Ticks at which the timings start: far from the wrap, with the edge's last tick just before the wrap
// (the next one is 0), and with the wrap between the start and the edge.
struct EdgeCase {
    const char* name;
    uint32_t start;
};

[[maybe_unused]] void PrintTo(const EdgeCase& edge, std::ostream* out)
{
    *out << edge.name;
}

const EdgeCase kEdgeCases[] = {
    { "FarFromTheWrap", 200000u },
    { "EdgeJustBeforeTheWrap", 0xFFFFFFFFu - 500u },
    { "WrapBeforeTheEdge", 0xFFFFFF00u },
};

std::string EdgeName(const testing::TestParamInfo<EdgeCase>& param)
{
    return param.param.name;
}

class Edges : public PlayFixture, public testing::WithParamInterface<EdgeCase> {};

// F4 held alone toggles the mode once, and again only when the gate has opened: 500 ms after the
// accepted key nothing passes, 501 ms after it the key does.
TEST_P(Edges, TheKeyGateOpensOnlyMoreThan500MillisecondsAfterTheLastKey)
{
    const uint32_t start = GetParam().start;
    const Intents switchMode = FunctionKey(&Intents::switchMode);
    NewGame();
    FrameAt(start, switchMode);
    ASSERT_EQ(state.mode, Mode::AgainstComputer);
    ASSERT_EQ(state.lastKeyTick, start);
    FrameAt(start + 30, switchMode);
    FrameAt(start + 500, switchMode);
    EXPECT_EQ(state.mode, Mode::AgainstComputer);
    FrameAt(start + 501, switchMode);
    EXPECT_EQ(state.mode, Mode::TwoPlayers);
    EXPECT_EQ(state.lastKeyTick, start + 501);
}

// A player steps again as soon as its interval has passed since its last step with a key held.
TEST_P(Edges, APlayerStepsAgainWhenItsIntervalHasPassed)
{
    const uint32_t start = GetParam().start;
    NewGame();
    StartPlaying();
    const Intents up = Keys(Red(), keys::Up);
    FrameAt(start, up);
    ASSERT_EQ(Red().square.row, 11);
    FrameAt(start + 499, up);
    EXPECT_EQ(Red().square.row, 11);
    FrameAt(start + 500, up);
    EXPECT_EQ(Red().square.row, 10);
}

// The opponent decides once every two step intervals, exactly.
TEST_P(Edges, TheOpponentDecidesEveryTwoStepIntervals)
{
    const uint32_t start = GetParam().start;
    NewGame();
    SwitchToOneHuman();
    StartPlaying();
    FrameAt(start);
    ASSERT_EQ(Opponent().lastStep, start);
    FrameAt(start + 999);
    EXPECT_EQ(Opponent().lastStep, start);
    EXPECT_FALSE(last.chaserMaze.has_value());
    FrameAt(start + 1000);
    EXPECT_EQ(Opponent().lastStep, start + 1000);
    EXPECT_TRUE(last.chaserMaze.has_value());
}

// Bombs are laid at most once per step interval: one more bomb comes only after more than that.
TEST_P(Edges, BombsAreLaidMoreThanAStepIntervalApart)
{
    const uint32_t start = GetParam().start;
    NewGame();
    StartPlaying();
    Red().bombs.maxBombs = 2;
    const Intents bomb = Keys(Red(), keys::Bomb);
    FrameAt(start, bomb);
    ASSERT_EQ(Red().bombs.bombs.size(), 1u);
    FrameAt(start + 500, bomb);
    EXPECT_EQ(Red().bombs.bombs.size(), 1u);
    FrameAt(start + 501, bomb);
    EXPECT_EQ(Red().bombs.bombs.size(), 2u);
}

// What the bomb's square shows in the frame that starts the given time after the laying: the laying
// frame shows Start, the next one Act and swaps at once; a swap comes only more than the swap interval
// after the last; the bomb lies until its fuse has run exactly, blasts until the blast time has run
// exactly, and is gone then.
TEST_P(Edges, ABombSwapsLiesBlastsAndEndsOnItsEdges)
{
    const uint32_t start = GetParam().start;
    NewGame();  // fuse 2500, swap 500, blast 200
    StartPlaying();
    Red().square = Square{ 6, 7 };
    FrameAt(start, Keys(Red(), keys::Bomb));
    ASSERT_EQ(Red().bombs.bombs.size(), 1u);
    EXPECT_EQ(BombsShownOn(last, { 6, 7 }), std::vector{ BombPicture::Start });
    Red().square = Square{ 12, 14 };

    const struct {
        uint32_t age;
        std::vector<BombPicture> shown;
    } frames[] = {
        { 1, { BombPicture::Act } },      // the first frame after the laying; swaps after showing
        { 501, { BombPicture::Start } },  // 500 ms after the swap: no swap yet
        { 502, { BombPicture::Start } },  // swaps after showing
        { 503, { BombPicture::Act } },
        { 2500, {} },                     // still lying: Start or Act
        { 2501, { BombPicture::Centre } },
        { 2699, { BombPicture::Centre } },
        { 2700, {} },                     // gone
    };
    for (const auto& frame : frames) {
        SCOPED_TRACE(frame.age);
        FrameAt(start + frame.age);
        const std::vector<BombPicture> shown = BombsShownOn(last, { 6, 7 });
        if (frame.age == 2500) {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_TRUE(shown[0] == BombPicture::Start || shown[0] == BombPicture::Act);
        } else {
            EXPECT_EQ(shown, frame.shown);
        }
    }
    EXPECT_TRUE(Red().bombs.bombs.empty());
}

INSTANTIATE_TEST_SUITE_P(Timings, Edges, testing::ValuesIn(kEdgeCases), EdgeName);

}  // namespace
