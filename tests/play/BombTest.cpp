#include <gtest/gtest.h>

#include <algorithm>

#include "support/GameFixture.h"
#include "play/ResultTexts.h"

namespace {

using namespace platform;
using testsupport::MapWith;
namespace colours = testsupport::colours;

class Bombs : public testsupport::GameFixture {
protected:
    // Puts the red player on the square, lays one of its bombs there and returns it.
    Bomb LayRedBombAt(int32_t row, int32_t column)
    {
        Red().m_nRow = row;
        Red().m_nColumn = column;
        const size_t before = Red().m_BombList.m_vtBomb.size();
        Tap(G().m_bTwoPlayer ? VK_RCONTROL : VK_SPACE);
        const auto& bombs = Red().m_BombList.m_vtBomb;
        EXPECT_EQ(bombs.size(), before + 1);
        return bombs.empty() ? Bomb{} : bombs.back();
    }
    // Runs frames until one has run at least `age` milliseconds after the laying.
    void RunUntilAge(uint32_t layTick, uint32_t age)
    {
        while (G().m_dwFrameStartTick - layTick < age)
            Frame();
    }
};

// Around the bomb at (6, 7), with reach 2: a wall left, a block right, an item and the background up,
// a square the catalogue does not know down.
const std::string kShapeMap = MapWith({ { 6, 6, 1 }, { 6, 8, 2 }, { 5, 7, 101 }, { 7, 7, 7 } });

TEST_F(Bombs, BlastRunsAlongRowAndColumnUntilWallsBlocksAndItsReach)
{
    StartGame({}, kShapeMap);
    StartPlaying();
    Red().m_BombList.m_nPowerX = 2;
    Red().m_BombList.m_nPowerY = 2;
    const Bomb bomb = LayRedBombAt(6, 7);
    Red().m_BombList.m_nPowerX = 5;  // a pick-up after laying changes only later bombs
    Red().m_BombList.m_nPowerY = 5;
    Red().m_nRow = 12;  // step off the bomb
    Red().m_nColumn = 14;

    RunUntilAge(bomb.dwLayTick, 2501);
    ASSERT_FALSE(Red().m_BombList.m_vtBomb.empty());
    EXPECT_EQ(SquarePixel(6, 7), colours::BombMStop);
    EXPECT_EQ(SquarePixel(6, 6), colours::Wall);
    EXPECT_EQ(SquarePixel(6, 5), colours::Background);
    EXPECT_EQ(SquarePixel(6, 8), colours::BombRStop);
    EXPECT_EQ(SquarePixel(6, 9), colours::Background);
    EXPECT_EQ(SquarePixel(5, 7), colours::BombRStop);
    EXPECT_EQ(SquarePixel(4, 7), colours::BombRStop);
    EXPECT_EQ(SquarePixel(3, 7), colours::Background);
    EXPECT_NE(SquarePixel(7, 7), colours::BombRStop);
    EXPECT_EQ(SquarePixel(8, 7), colours::Background);
    EXPECT_EQ(G().m_GameMap.m_ppGrid[6][8], 2);  // the block breaks only when the bomb ends

    RunUntilAge(bomb.dwLayTick, 2700);
    EXPECT_TRUE(Red().m_BombList.m_vtBomb.empty());
    EXPECT_TRUE(Red().m_BombList.m_vtDestroy.empty());
    const int32_t broken = G().m_GameMap.m_ppGrid[6][8];
    EXPECT_TRUE(broken == 0 || broken == 101 || broken == 102) << broken;
    EXPECT_EQ(G().m_GameMap.m_ppGrid[6][6], 1);
    EXPECT_EQ(G().m_GameMap.m_ppGrid[5][7], 101);
    EXPECT_EQ(G().m_GameMap.m_ppGrid[7][7], 7);
    EXPECT_EQ(Red().m_bHit, 0);
    EXPECT_EQ(Green().m_bHit, 0);
    EXPECT_EQ(G().m_nGameStatus, Playing);
}

TEST_F(Bombs, LieForTheFuseSwappingPicturesThenBlastForTheBlastTime)
{
    testsupport::Timings timings;
    timings.bombInterval = 2000;
    timings.bombChangeInterval = 400;
    timings.bombPowerInterval = 300;
    StartGame(timings);
    StartPlaying();
    const Bomb bomb = LayRedBombAt(6, 7);
    EXPECT_EQ(SquarePixel(6, 7), colours::BombStart);
    Red().m_nRow = 12;
    Red().m_nColumn = 14;

    std::vector<uint32_t> swaps;
    uint32_t shown = colours::BombStart;
    while (clock.now - bomb.dwLayTick <= 2000) {
        Frame();
        const uint32_t pixel = SquarePixel(6, 7);
        ASSERT_TRUE(pixel == colours::BombStart || pixel == colours::BombAct) << std::hex << pixel;
        if (pixel != shown)
            swaps.push_back(G().m_dwFrameStartTick);
        shown = pixel;
    }
    ASSERT_GE(swaps.size(), 4u);
    for (size_t i = 2; i < swaps.size(); ++i)
        EXPECT_GT(swaps[i] - swaps[i - 1], 400u);

    Frame();
    EXPECT_EQ(SquarePixel(6, 7), colours::BombMStop);
    EXPECT_EQ(SquarePixel(6, 8), colours::BombRStop);
    RunUntilAge(bomb.dwLayTick, 2300);
    EXPECT_EQ(SquarePixel(6, 7), colours::Background);
    EXPECT_TRUE(Red().m_BombList.m_vtBomb.empty());
}

TEST_F(Bombs, APauseOfAMinuteMovesTheFuseByAMinuteWhileThePicturesKeepSwapping)
{
    StartGame();
    StartPlaying();
    const Bomb laid = LayRedBombAt(6, 7);
    Red().m_nRow = 12;
    Red().m_nColumn = 14;
    RunUntilAge(laid.dwLayTick, 1500);
    PassKeyGate();
    Tap(VK_F3);
    ASSERT_EQ(G().m_nGameStatus, Paused);
    const uint32_t ageAtPause = G().m_dwPauseTick - laid.dwLayTick;

    std::vector<uint32_t> seen;
    for (int i = 0; i < 60; ++i) {
        clock.now += 1000;
        Frame();
        seen.push_back(SquarePixel(6, 7));
    }
    EXPECT_NE(std::find(seen.begin(), seen.end(), colours::BombAct), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), colours::BombStart), seen.end());
    EXPECT_EQ(std::count(seen.begin(), seen.end(), colours::BombMStop), 0);

    Tap(VK_F3);
    ASSERT_EQ(G().m_nGameStatus, Playing);
    const uint32_t resumed = G().m_dwFrameStartTick;
    const uint32_t blastsAt = resumed + (2500 - ageAtPause);
    while (clock.now < blastsAt - 60) {
        Frame();
        ASSERT_NE(SquarePixel(6, 7), colours::BombMStop) << clock.now - resumed;
    }
    Frames(4);
    EXPECT_EQ(SquarePixel(6, 7), colours::BombMStop);
}

TEST_F(Bombs, WithALimitOfTwoAHeldKeyLaysTwoOnOneSquareAndNoThird)
{
    testsupport::Timings timings;
    timings.bombInterval = 5000;
    StartGame(timings);
    StartPlaying();
    Red().m_BombList.m_nMaxBombs = 2;
    keyboard.Press(VK_RCONTROL);
    Frames(60);
    const auto& bombs = Red().m_BombList.m_vtBomb;
    ASSERT_EQ(bombs.size(), 2u);
    EXPECT_EQ(bombs[0].nRow, bombs[1].nRow);
    EXPECT_EQ(bombs[0].nColumn, bombs[1].nColumn);
    EXPECT_GT(bombs[1].dwLayTick - bombs[0].dwLayTick, 500u);
    EXPECT_LT(bombs[1].dwLayTick - bombs[0].dwLayTick, 560u);
}

TEST_F(Bombs, ABlastPassesOverLyingBombsWithoutSettingThemOff)
{
    testsupport::Timings timings;
    timings.bombInterval = 1000;
    StartGame(timings);
    StartPlaying();
    Red().m_BombList.m_nPowerX = 2;
    const Bomb first = LayRedBombAt(6, 7);
    Red().m_nRow = 12;
    Red().m_nColumn = 14;
    RunUntilAge(first.dwLayTick, 500);
    Green().m_nRow = 6;
    Green().m_nColumn = 8;
    Tap(VK_SPACE);
    Green().m_nRow = 0;
    Green().m_nColumn = 14;
    ASSERT_EQ(Green().m_BombList.m_vtBomb.size(), 1u);
    const uint32_t greenLaid = Green().m_BombList.m_vtBomb[0].dwLayTick;
    RunUntilAge(first.dwLayTick, 1100);
    EXPECT_EQ(SquarePixel(6, 9), colours::BombRStop);
    EXPECT_EQ(Green().m_BombList.m_vtBomb.size(), 1u);
    EXPECT_EQ(Green().m_BombList.m_vtBomb[0].dwLayTick, greenLaid);
    const uint32_t lying = SquarePixel(6, 8);
    EXPECT_TRUE(lying == colours::BombAct || lying == colours::BombStart) << std::hex << lying;
}

TEST_F(Bombs, WithoutEatableCellTypesABrokenSquareBecomesBackground)
{
    std::string xml = testsupport::TestConfigXml();
    for (size_t at = xml.find("CanEat=\"1\""); at != std::string::npos; at = xml.find("CanEat=\"1\""))
        xml.replace(at, 10, "CanEat=\"0\"");
    StartGameWithConfig(xml, MapWith({ { 6, 8, 2 }, { 6, 6, 2 }, { 5, 7, 2 }, { 7, 7, 2 } }));
    ASSERT_EQ(G().m_GameMap.m_nEatableCount, 0);
    StartPlaying();
    const Bomb bomb = LayRedBombAt(6, 7);
    Red().m_nRow = 12;
    RunUntilAge(bomb.dwLayTick, 2700);
    EXPECT_EQ(G().m_GameMap.m_ppGrid[6][8], 0);
    EXPECT_EQ(G().m_GameMap.m_ppGrid[6][6], 0);
    EXPECT_EQ(G().m_GameMap.m_ppGrid[5][7], 0);
    EXPECT_EQ(G().m_GameMap.m_ppGrid[7][7], 0);
}

TEST_F(Bombs, ABlastUnderWayAtARestartDoesNotChangeTheNextMap)
{
    StartGame({}, MapWith({ { 6, 8, 2 } }));
    StartPlaying();
    const Bomb bomb = LayRedBombAt(6, 7);
    Red().m_nRow = 12;
    RunUntilAge(bomb.dwLayTick, 2550);
    ASSERT_FALSE(Red().m_BombList.m_vtDestroy.empty());
    PassKeyGate();
    Tap(VK_F1);
    EXPECT_TRUE(Red().m_BombList.m_vtDestroy.empty());

    StartPlaying();
    const Bomb next = LayRedBombAt(0, 14);
    Red().m_nRow = 12;
    RunUntilAge(next.dwLayTick, 2700);
    EXPECT_TRUE(Red().m_BombList.m_vtBomb.empty());
    EXPECT_EQ(G().m_GameMap.m_ppGrid[6][8], 2);
}

// Three bombs of one list, the first two ending in the same frame: the third one is left.
TEST_F(Bombs, TwoBombsEndingInOneFrameLeaveTheOthers)
{
    StartGame();
    StartPlaying();
    Red().m_BombList.m_nMaxBombs = 3;
    const int32_t columns[] = { 3, 7, 11 };
    for (int i = 0; i < 3; ++i) {
        Red().m_nRow = 6;
        Red().m_nColumn = columns[i];
        FrameAt(200000 + 600 * static_cast<uint32_t>(i), { VK_RCONTROL });
    }
    ASSERT_EQ(Red().m_BombList.m_vtBomb.size(), 3u);
    Red().m_nRow = 12;
    Red().m_nColumn = 14;
    FrameAt(200000 + 600 + 2700);
    ASSERT_EQ(Red().m_BombList.m_vtBomb.size(), 1u);
    EXPECT_EQ(Red().m_BombList.m_vtBomb[0].nColumn, 11);
}

// A blast that catches its owner stops the owner from laying in the same call.
TEST_F(Bombs, APlayerCaughtByItsOwnBlastLaysNoMoreInThatFrame)
{
    StartGame();
    StartPlaying();
    Red().m_BombList.m_nMaxBombs = 2;
    Red().m_nRow = 6;
    Red().m_nColumn = 7;
    FrameAt(200000, { VK_RCONTROL });
    FrameAt(202501, { VK_RCONTROL });
    EXPECT_EQ(Red().m_bHit, 1);
    EXPECT_EQ(Red().m_BombList.m_vtBomb.size(), 1u);
}

class Hits : public Bombs {};

TEST_F(Hits, APlayerOnItsOwnBombIsHitAndVanishes)
{
    StartGame();
    StartPlaying();
    const Bomb bomb = LayRedBombAt(6, 7);
    RunUntilAge(bomb.dwLayTick, 2501);
    EXPECT_EQ(Red().m_bHit, 1);
    EXPECT_EQ(Green().m_bHit, 0);
    EXPECT_EQ(G().m_nGameStatus, Over);
    EXPECT_EQ(G().m_strResult, kBlueWinsText);
    RunUntilAge(bomb.dwLayTick, 3000);
    EXPECT_EQ(SquarePixel(6, 7), colours::Background);
    EXPECT_EQ(SquarePixel(5, 7), colours::Background);
}

TEST_F(Hits, BothCaughtInOneFrameIsADraw)
{
    StartGame();
    StartPlaying();
    Green().m_nRow = 6;
    Green().m_nColumn = 8;
    const Bomb bomb = LayRedBombAt(6, 7);
    Red().m_nRow = 5;
    RunUntilAge(bomb.dwLayTick, 2501);
    EXPECT_EQ(Red().m_bHit, 1);
    EXPECT_EQ(Green().m_bHit, 1);
    EXPECT_EQ(G().m_strResult, kDrawText);
}

TEST_F(Hits, ALaterHitDoesNotChangeTheResult)
{
    StartGame();
    StartPlaying();
    const Bomb bomb = LayRedBombAt(6, 7);
    Green().m_nRow = 3;
    Green().m_nColumn = 3;
    Tap(VK_SPACE);
    Green().m_nRow = 0;
    Green().m_nColumn = 14;
    RunUntilAge(bomb.dwLayTick, 2501);
    ASSERT_EQ(G().m_strResult, kBlueWinsText);
    Green().m_nRow = 3;
    Green().m_nColumn = 3;
    RunUntilAge(bomb.dwLayTick, 2800);
    EXPECT_EQ(Green().m_bHit, 1);
    EXPECT_EQ(G().m_strResult, kBlueWinsText);
    EXPECT_EQ(G().m_nGameStatus, Over);
}

TEST_F(Hits, OneHumanGamesIgnoreTheSecondRecordAndAreDecidedByTheOpponent)
{
    StartGame();
    SwitchToOneHuman();
    StartPlaying();
    Green().m_nRow = 6;
    Green().m_nColumn = 8;
    Opponent().m_nRow = 6;
    Opponent().m_nColumn = 6;
    Opponent().m_nStepInterval = 1000000;  // keeps it standing
    Opponent().m_dwLastStep = clock.now;
    const Bomb bomb = LayRedBombAt(6, 7);
    Red().m_nRow = 12;
    Red().m_nColumn = 14;
    RunUntilAge(bomb.dwLayTick, 2501);
    EXPECT_EQ(Green().m_bHit, 1);
    EXPECT_EQ(Opponent().m_bHit, 1);
    EXPECT_EQ(G().m_strResult, kRedWinsText);
}

TEST_F(Hits, OneHumanGamesIgnoreAHitOfTheSecondRecordAlone)
{
    StartGame();
    SwitchToOneHuman();
    StartPlaying();
    Green().m_nRow = 6;
    Green().m_nColumn = 8;
    const Bomb bomb = LayRedBombAt(6, 7);
    Red().m_nRow = 12;
    Red().m_nColumn = 14;
    Opponent().m_nRow = 12;
    Opponent().m_nColumn = 13;
    Opponent().m_nStepInterval = 1000000;
    Opponent().m_dwLastStep = clock.now;
    RunUntilAge(bomb.dwLayTick, 2800);
    EXPECT_EQ(Green().m_bHit, 1);
    EXPECT_FALSE(G().m_bResultDecided);
    EXPECT_EQ(G().m_nGameStatus, Playing);
}

TEST_F(Hits, TwoHumanGamesIgnoreTheOpponent)
{
    StartGame();
    StartPlaying();
    Opponent().m_nRow = 6;
    Opponent().m_nColumn = 8;
    const Bomb bomb = LayRedBombAt(6, 7);
    Red().m_nRow = 12;
    Red().m_nColumn = 14;
    RunUntilAge(bomb.dwLayTick, 2800);
    EXPECT_EQ(Opponent().m_bHit, 1);
    EXPECT_FALSE(G().m_bResultDecided);
    EXPECT_EQ(G().m_nGameStatus, Playing);
}

}  // namespace
