#include <gtest/gtest.h>

#include "support/GameFixture.h"

// Every timing of play exactly at its edge: the scripted clock starts each frame on the tick the test
// names, so nothing depends on the 30 ms a frame lasts.

namespace {

using namespace platform;
namespace colours = testsupport::colours;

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

class Edges : public testsupport::GameFixture, public testing::WithParamInterface<EdgeCase> {};

// F4 held alone toggles the mode once, and again only when the gate has opened: 500 ms after the
// accepted key nothing passes, 501 ms after it the key does.
TEST_P(Edges, TheKeyGateOpensOnlyMoreThan500MillisecondsAfterTheLastKey)
{
    const uint32_t start = GetParam().start;
    StartGame();
    FrameAt(start, { VK_F4 });
    ASSERT_EQ(G().m_bTwoPlayer, 0);
    ASSERT_EQ(G().m_dwLastKeyTick, start);
    FrameAt(start + 30, { VK_F4 });
    FrameAt(start + 500, { VK_F4 });
    EXPECT_EQ(G().m_bTwoPlayer, 0);
    FrameAt(start + 501, { VK_F4 });
    EXPECT_EQ(G().m_bTwoPlayer, 1);
    EXPECT_EQ(G().m_dwLastKeyTick, start + 501);
}

// A player steps again as soon as its interval has passed since its last step with a key held.
TEST_P(Edges, APlayerStepsAgainWhenItsIntervalHasPassed)
{
    const uint32_t start = GetParam().start;
    StartGame();
    StartPlaying();
    FrameAt(start, { VK_UP });
    ASSERT_EQ(Red().m_nRow, 11);
    FrameAt(start + 499, { VK_UP });
    EXPECT_EQ(Red().m_nRow, 11);
    FrameAt(start + 500, { VK_UP });
    EXPECT_EQ(Red().m_nRow, 10);
}

// The opponent decides once every two step intervals, exactly.
TEST_P(Edges, TheOpponentDecidesEveryTwoStepIntervals)
{
    const uint32_t start = GetParam().start;
    StartGame();
    SwitchToOneHuman();
    StartPlaying();
    FrameAt(start);
    ASSERT_EQ(Opponent().m_dwLastStep, start);
    FrameAt(start + 999);
    EXPECT_EQ(Opponent().m_dwLastStep, start);
    FrameAt(start + 1000);
    EXPECT_EQ(Opponent().m_dwLastStep, start + 1000);
}

// Bombs are laid at most once per step interval: one more bomb comes only after more than that.
TEST_P(Edges, BombsAreLaidMoreThanAStepIntervalApart)
{
    const uint32_t start = GetParam().start;
    StartGame();
    StartPlaying();
    Red().m_BombList.m_nMaxBombs = 2;
    FrameAt(start, { VK_RCONTROL });
    ASSERT_EQ(Red().m_BombList.m_vtBomb.size(), 1u);
    FrameAt(start + 500, { VK_RCONTROL });
    EXPECT_EQ(Red().m_BombList.m_vtBomb.size(), 1u);
    FrameAt(start + 501, { VK_RCONTROL });
    EXPECT_EQ(Red().m_BombList.m_vtBomb.size(), 2u);
}

// What the bomb's square shows in the frame that starts the given time after the laying: the laying
// frame shows Start, the next one Act and swaps at once; a swap comes only more than the swap interval
// after the last; the bomb lies until its fuse has run exactly, blasts until the blast time has run
// exactly, and is gone then.
TEST_P(Edges, ABombSwapsLiesBlastsAndEndsOnItsEdges)
{
    const uint32_t start = GetParam().start;
    StartGame();  // fuse 2500, swap 500, blast 200
    StartPlaying();
    Red().m_nRow = 6;
    Red().m_nColumn = 7;
    FrameAt(start, { VK_RCONTROL });
    ASSERT_EQ(Red().m_BombList.m_vtBomb.size(), 1u);
    EXPECT_EQ(SquarePixel(6, 7), colours::BombStart);
    Red().m_nRow = 12;
    Red().m_nColumn = 14;

    const struct {
        uint32_t age;
        uint32_t shown;
    } frames[] = {
        { 1, colours::BombAct },      // the first frame after the laying; swaps after drawing
        { 501, colours::BombStart },  // 500 ms after the swap: no swap yet
        { 502, colours::BombStart },  // swaps after drawing
        { 503, colours::BombAct },
        { 2500, 0 },                  // still lying: Start or Act
        { 2501, colours::BombMStop },
        { 2699, colours::BombMStop },
        { 2700, colours::Background },
    };
    for (const auto& frame : frames) {
        SCOPED_TRACE(frame.age);
        FrameAt(start + frame.age);
        const uint32_t pixel = SquarePixel(6, 7);
        if (frame.shown == 0)
            EXPECT_TRUE(pixel == colours::BombStart || pixel == colours::BombAct) << std::hex << pixel;
        else
            EXPECT_EQ(pixel, frame.shown) << std::hex << pixel;
    }
    EXPECT_TRUE(Red().m_BombList.m_vtBomb.empty());
}

INSTANTIATE_TEST_SUITE_P(Timings, Edges, testing::ValuesIn(kEdgeCases), EdgeName);

}  // namespace
