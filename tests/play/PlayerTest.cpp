#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/GameFixture.h"

namespace {

using namespace platform;
using testsupport::MapWith;
namespace colours = testsupport::colours;

class Players : public testsupport::GameFixture {};

TEST_F(Players, StartOnTheirCornersWithTheConfiguredStepAndNoBombs)
{
    testsupport::Timings timings;
    timings.stepInterval = 300;
    timings.bombInterval = 4000;
    StartGame(timings);

    ASSERT_EQ(G().m_vtPlayer.size(), 2u);
    EXPECT_EQ(Red().m_nStepInterval, 300u);
    EXPECT_EQ(Green().m_nStepInterval, 300u);
    EXPECT_EQ(Red().m_nRow, 12);
    EXPECT_EQ(Red().m_nColumn, 0);
    EXPECT_EQ(Green().m_nRow, 0);
    EXPECT_EQ(Green().m_nColumn, 0);
    for (const Player& player : G().m_vtPlayer) {
        EXPECT_EQ(player.m_nFacing, FacingDown);
        EXPECT_TRUE(player.m_BombList.m_vtBomb.empty());
        EXPECT_EQ(player.m_BombList.m_dwBombInterval, 4000u);
        EXPECT_EQ(player.m_BombList.m_pPlayer, &player);
    }
    EXPECT_EQ(Red().m_bMainPlayer, 1);
    EXPECT_EQ(Green().m_bMainPlayer, 0);
}

struct StepCase {
    const char* name;
    std::vector<int> keys;
    int player;
    int32_t row;
    int32_t column;
    int32_t facing;
};

[[maybe_unused]] void PrintTo(const StepCase& step, std::ostream* out)
{
    *out << step.name;
}

class StepKeys : public testsupport::GameFixture, public testing::WithParamInterface<StepCase> {};

// The red player starts at the bottom-left corner, the green one at the top-left corner.
const StepCase kStepCases[] = {
    { "DownAtTheBottomOnlyTurns", { VK_DOWN }, 0, 12, 0, FacingDown },
    { "LeftAtTheEdgeOnlyTurns", { VK_LEFT }, 0, 12, 0, FacingLeft },
    { "UpBeatsRight", { VK_UP, VK_RIGHT }, 0, 11, 0, FacingUp },
    { "DownBeatsRightEvenAgainstTheEdge", { VK_DOWN, VK_RIGHT }, 0, 12, 0, FacingDown },
    { "LeftBeatsRight", { VK_RIGHT, VK_LEFT }, 0, 12, 0, FacingLeft },
    { "Right", { VK_RIGHT }, 0, 12, 1, FacingRight },
    { "LettersMoveTheGreenPlayer", { VK_D }, 1, 1, 0, FacingDown },
    { "ArrowsDoNotMoveTheGreenPlayer", { VK_DOWN, VK_RIGHT }, 1, 0, 0, FacingDown },
    { "LettersDoNotMoveTheRedPlayer", { VK_E, VK_F }, 0, 12, 0, FacingDown },
};

TEST_P(StepKeys, FirstHeldKeyDecidesOneSquare)
{
    const StepCase& step = GetParam();
    StartGame();
    StartPlaying();
    Player& player = G().m_vtPlayer[step.player];
    StepWith(player, step.keys);
    EXPECT_EQ(player.m_nRow, step.row);
    EXPECT_EQ(player.m_nColumn, step.column);
    EXPECT_EQ(player.m_nFacing, step.facing);
}

INSTANTIATE_TEST_SUITE_P(Players, StepKeys, testing::ValuesIn(kStepCases),
                         [](const testing::TestParamInfo<StepCase>& param) { return std::string(param.param.name); });

TEST_F(Players, AStepAgainstAWallTurnsAndUsesUpTheWholeInterval)
{
    StartGame({}, MapWith({ { 11, 0, 1 } }));
    StartPlaying();
    StepWith(Red(), { VK_UP });
    EXPECT_EQ(Red().m_nRow, 12);
    EXPECT_EQ(Red().m_nFacing, FacingUp);
    const uint32_t turnTick = Red().m_dwLastStep;

    keyboard.Press(VK_RIGHT);
    while (Red().m_nColumn == 0 && clock.now - turnTick < 2000)
        Frame();
    EXPECT_EQ(Red().m_nColumn, 1);
    EXPECT_GE(Red().m_dwLastStep - turnTick, 500u);
    EXPECT_LT(Red().m_dwLastStep - turnTick, 530u);
}

TEST_F(Players, StandStillOutsidePlaying)
{
    StartGame();
    keyboard.Press(VK_UP);
    Frames(20);
    EXPECT_EQ(Red().m_nRow, 12);
    EXPECT_EQ(SquarePixel(12, 0), colours::RedPicture(Down1));
    keyboard.ReleaseAll();

    StartPlaying();
    PassKeyGate();
    Tap(VK_F3);
    ASSERT_EQ(G().m_nGameStatus, Paused);
    keyboard.Press(VK_UP);
    Frames(20);
    EXPECT_EQ(Red().m_nRow, 12);
}

TEST_F(Players, OwnBombBlocksAndTheOthersDoesNot)
{
    testsupport::Timings timings;
    timings.bombInterval = 20000;
    StartGame(timings);
    StartPlaying();
    Green().m_nRow = 12;
    Green().m_nColumn = 1;
    Tap(VK_SPACE);
    Tap(VK_RCONTROL);
    ASSERT_TRUE(Green().m_BombList.HasBomb(12, 1));
    ASSERT_TRUE(Red().m_BombList.HasBomb(12, 0));
    EXPECT_FALSE(Red().m_BombList.HasBomb(12, 1));

    StepWith(Red(), { VK_RIGHT });
    EXPECT_EQ(Red().m_nColumn, 1);
    StepWith(Red(), { VK_LEFT });
    EXPECT_EQ(Red().m_nColumn, 1);
    EXPECT_EQ(Red().m_nFacing, FacingLeft);
}

TEST_F(Players, ItemsRaiseTheLimitsAndBecomeBackgroundUntilTheNextGame)
{
    StartGame({}, MapWith({ { 11, 0, 101 }, { 10, 0, 102 }, { 12, 1, 102 } }));
    StartPlaying();
    StepWith(Red(), { VK_UP });
    EXPECT_EQ(Red().m_BombList.m_nMaxBombs, 2u);
    EXPECT_EQ(G().m_GameMap.m_ppGrid[11][0], 0);
    StepWith(Red(), { VK_UP });
    EXPECT_EQ(Red().m_BombList.m_nPowerX, 2);
    EXPECT_EQ(Red().m_BombList.m_nPowerY, 2);
    EXPECT_EQ(G().m_GameMap.m_ppGrid[10][0], 0);
    EXPECT_EQ(G().m_GameMap.m_ppGrid[12][1], 102);

    PassKeyGate();
    Tap(VK_F1);
    EXPECT_EQ(Red().m_BombList.m_nMaxBombs, 1u);
    EXPECT_EQ(Red().m_BombList.m_nPowerX, 1);
    EXPECT_EQ(Red().m_BombList.m_nPowerY, 1);
    EXPECT_EQ(G().m_GameMap.m_ppGrid[11][0], 101);
}

TEST_F(Players, AnItemUnderAStandingPlayerIsPickedUpAtItsNextStep)
{
    StartGame();
    StartPlaying();
    G().m_GameMap.m_ppGrid[12][0] = 101;
    Frames(20);
    EXPECT_EQ(Red().m_BombList.m_nMaxBombs, 2u);
    EXPECT_EQ(G().m_GameMap.m_ppGrid[12][0], 0);
}

TEST_F(Players, AnUnknownSquareIsNotEnteredAndIsLogged)
{
    StartGame({}, MapWith({ { 11, 0, 7 } }));
    StartPlaying();
    StepWith(Red(), { VK_UP });
    EXPECT_EQ(Red().m_nRow, 12);
    EXPECT_EQ(Red().m_nFacing, FacingUp);
    const auto lines = folder.LogMessages();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "pCell == NULL"), lines.end());
}

TEST_F(Players, AreDrawnByFacingAndByWhetherTheyTurnedSinceTheirLastStep)
{
    StartGame();
    Frame();
    EXPECT_EQ(SquarePixel(12, 0), colours::RedPicture(Down1));
    EXPECT_EQ(SquarePixel(0, 0), colours::GreenPicture(Down1));

    StartPlaying();
    StepWith(Red(), { VK_UP });
    EXPECT_EQ(SquarePixel(11, 0), colours::RedPicture(Up1));
    EXPECT_EQ(SquarePixel(10, 0), colours::RedPicture(Up1));  // the figure reaches a square up
    EXPECT_EQ(SquarePixel(12, 0), colours::Background);

    PassKeyGate();
    Tap(VK_F1);
    EXPECT_EQ(SquarePixel(12, 0), colours::RedPicture(Down2));
}

// Without a key held the step still runs, but it leaves the last step's tick and facing alone: after a
// new game the player keeps showing the second picture of its new facing.
TEST_F(Players, OnlyAStepWithAKeyHeldRecordsItsTickAndFacing)
{
    StartGame();
    StartPlaying();
    FrameAt(200000, { VK_UP });
    ASSERT_EQ(Red().m_dwLastStep, 200000u);
    FrameAt(201000);
    EXPECT_EQ(Red().m_dwLastStep, 200000u);
    EXPECT_EQ(Red().m_nLastFacing, FacingUp);

    PassKeyGate();
    Tap(VK_F1);
    StartPlaying();
    FrameAt(clock.now + 1000);
    EXPECT_EQ(Red().m_nLastFacing, FacingUp);
    EXPECT_EQ(SquarePixel(12, 0), colours::RedPicture(Down2));
}

TEST_F(Players, AMissingPictureIsLoggedInEveryFrameAndNothingIsDrawn)
{
    testsupport::WriteGameData(folder);
    std::filesystem::remove(folder.PathOf("Image/redDown1.bmp"));
    StartGameWithConfig(testsupport::TestConfigXml(), testsupport::OpenFieldMap(), false);
    folder.ClearLog();
    Frames(3);
    EXPECT_EQ(SquarePixel(12, 0), colours::Background);
    EXPECT_EQ(SquarePixel(0, 0), colours::GreenPicture(Down1));
    const auto lines = folder.LogMessages();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "player surface is null"), 3);
}

}  // namespace
