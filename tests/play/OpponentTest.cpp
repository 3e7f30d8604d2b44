#include <gtest/gtest.h>

#include <algorithm>

#include "support/GameFixture.h"

static bool operator==(const Square& a, const Square& b)
{
    return a.row == b.row && a.column == b.column;
}

[[maybe_unused]] static void PrintTo(const Square& square, std::ostream* out)
{
    *out << "(" << square.row << ", " << square.column << ")";
}

namespace {

using namespace platform;
using testsupport::MapWith;
namespace colours = testsupport::colours;

class ChaseGame : public testsupport::GameFixture {
protected:
    // One human against the computer: the red player stands still on `quarry`, the opponent starts on
    // `start`.
    void StartChase(Square start, Square quarry, const std::string& mapText = testsupport::OpenFieldMap())
    {
        StartGame({}, mapText);
        SwitchToOneHuman();
        Red().m_nRow = quarry.row;
        Red().m_nColumn = quarry.column;
        Opponent().m_nRow = start.row;
        Opponent().m_nColumn = start.column;
        StartPlaying();
    }
    static ComputerOpponent& Opponent() { return TheGame().m_ComputerOpponent; }
    static Square Where() { return Square{ Opponent().m_nRow, Opponent().m_nColumn }; }

    // The squares the opponent walks to over `milliseconds`, and the ticks of its decisions.
    std::vector<Square> Walk(uint32_t milliseconds, std::vector<uint32_t>* decisions = nullptr)
    {
        std::vector<Square> walked;
        const uint32_t end = clock.now + milliseconds;
        uint32_t lastDecision = Opponent().m_dwLastStep;
        while (clock.now < end) {
            const Square before = Where();
            Frame();
            if (!(Where() == before))
                walked.push_back(Where());
            if (decisions != nullptr && Opponent().m_dwLastStep != lastDecision)
                decisions->push_back(Opponent().m_dwLastStep);
            lastDecision = Opponent().m_dwLastStep;
        }
        return walked;
    }

    // result.dat as it must read: one line per row of the map's columns and a carriage return.
    static std::string Picture(const std::vector<std::string>& rows)
    {
        std::string bytes;
        for (const std::string& row : rows)
            bytes += row + "\r";
        return bytes;
    }
};

struct ChaseCase {
    const char* name;
    Square start;
    std::vector<Square> firstPath;
    std::vector<Square> walked;
};

[[maybe_unused]] void PrintTo(const ChaseCase& chase, std::ostream* out)
{
    *out << chase.name;
}

class Chase : public ChaseGame, public testing::WithParamInterface<ChaseCase> {};

const ChaseCase kChaseCases[] = {
    { "FromTheCorner", { 0, 0 }, { { 2, 2 }, { 1, 2 }, { 0, 2 }, { 0, 1 }, { 0, 0 } }, { { 0, 1 }, { 0, 2 }, { 1, 2 } } },
    { "FromTheOtherSide", { 5, 5 }, {}, { { 5, 4 }, { 5, 3 }, { 5, 2 }, { 4, 2 }, { 3, 2 } } },
    { "NextToThePlayer", { 1, 2 }, { { 2, 2 }, { 1, 2 } }, {} },
    { "OnThePlayer", { 2, 2 }, { { 2, 2 } }, {} },
};

TEST_P(Chase, WalksTheBestFirstPathAndStopsNextToThePlayer)
{
    const ChaseCase& chase = GetParam();
    StartChase(chase.start, { 2, 2 });
    if (!chase.firstPath.empty()) {
        EXPECT_EQ(Opponent().m_vtPath, chase.firstPath);
    }
    const Square afterFirst = Where();
    std::vector<uint32_t> decisions;
    std::vector<Square> walked = Walk(8000, &decisions);
    if (!(afterFirst == chase.start))
        walked.insert(walked.begin(), afterFirst);
    EXPECT_EQ(walked, chase.walked);
    ASSERT_GE(decisions.size(), 6u);
    for (size_t i = 1; i < decisions.size(); ++i)
        EXPECT_GE(decisions[i] - decisions[i - 1], 1000u);
}

INSTANTIATE_TEST_SUITE_P(ChaseGame, Chase, testing::ValuesIn(kChaseCases),
                         [](const testing::TestParamInfo<ChaseCase>& param) { return std::string(param.param.name); });

TEST_F(ChaseGame, WritesTheMazeWithItsPathToResultDat)
{
    StartChase({ 0, 0 }, { 2, 2 }, MapWith({ { 4, 4, 1 }, { 12, 14, 2 } }));
    const std::string bytes = folder.Read("result.dat");
    ASSERT_EQ(bytes.size(), 208u);
    const std::string open(15, ' ');
    std::vector<std::string> rows(13, open);
    rows[0] = "+++" + std::string(12, ' ');
    rows[1] = "  +" + std::string(12, ' ');
    rows[2] = "  +" + std::string(12, ' ');
    rows[4][4] = 'o';
    rows[12][14] = 'o';
    EXPECT_EQ(bytes, Picture(rows));
}

TEST_F(ChaseGame, StaysWhenThePlayerIsWalledIn)
{
    // The player stands on a wall inside walls and a square the catalogue lacks; the opponent starts
    // on a wall. Both squares count as open.
    const std::string map = MapWith({ { 0, 0, 1 }, { 1, 2, 1 }, { 3, 2, 1 }, { 2, 1, 1 }, { 2, 2, 1 }, { 2, 3, 7 } });
    StartChase({ 0, 0 }, { 2, 2 }, map);
    EXPECT_TRUE(Opponent().m_vtPath.empty());
    EXPECT_TRUE(Walk(3000).empty());
    EXPECT_EQ(Opponent().m_nFacing, FacingDown);

    std::vector<std::string> rows(13, std::string(15, ' '));
    rows[1][2] = 'o';
    rows[3][2] = 'o';
    rows[2][1] = 'o';
    rows[2][3] = 'o';
    EXPECT_EQ(folder.Read("result.dat"), Picture(rows));
    const auto lines = folder.LogMessages();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "not find target cell type7"), lines.end());
}

TEST_F(ChaseGame, StandsAndWritesNothingOutsidePlaying)
{
    StartGame();
    SwitchToOneHuman();
    Frames(40);
    EXPECT_TRUE(Where() == (Square{ 0, 0 }));
    EXPECT_FALSE(folder.Exists("result.dat"));
    EXPECT_EQ(SquarePixel(0, 0), colours::GreenPicture(Down1));

    StartPlaying();
    Walk(2000);
    PassKeyGate();
    Tap(VK_F3);
    ASSERT_EQ(G().m_nGameStatus, Paused);
    const Square paused = Where();
    ASSERT_TRUE(folder.Exists("result.dat"));
    folder.Write("result.dat", "");
    EXPECT_TRUE(Walk(3000).empty());
    EXPECT_TRUE(Where() == paused);
    EXPECT_EQ(folder.Read("result.dat"), "");
}

TEST_F(ChaseGame, WalksOverItemsAndBombsLeavingThemAlone)
{
    testsupport::Timings timings;
    timings.bombInterval = 30000;
    StartGame(timings, MapWith({ { 0, 1, 101 }, { 0, 2, 102 } }));
    SwitchToOneHuman();
    Red().m_nRow = 0;
    Red().m_nColumn = 4;
    keyboard.Press(VK_SPACE);
    StartPlaying();
    Frame();
    keyboard.ReleaseAll();
    ASSERT_TRUE(Red().m_BombList.HasBomb(0, 4));
    ASSERT_TRUE(Where() == (Square{ 0, 1 }));
    Red().m_nColumn = 6;
    const std::vector<Square> walked = Walk(6000);
    const std::vector<Square> expected{ { 0, 2 }, { 0, 3 }, { 0, 4 }, { 0, 5 } };
    EXPECT_EQ(walked, expected);
    EXPECT_EQ(G().m_GameMap.m_ppGrid[0][1], 101);
    EXPECT_EQ(G().m_GameMap.m_ppGrid[0][2], 102);
    EXPECT_EQ(Red().m_BombList.m_nMaxBombs, 1u);
}

// Below the opponent a wall; the player two rows down. The ways round left and right are equally
// good, and the right neighbour, offered after the left one, is taken first among equal keys.
TEST_F(ChaseGame, ATieBetweenLeftAndRightGoesRight)
{
    StartChase({ 0, 5 }, { 2, 5 }, MapWith({ { 1, 5, 1 } }));
    const std::vector<Square> path{ { 2, 5 }, { 2, 6 }, { 1, 6 }, { 0, 6 }, { 0, 5 } };
    EXPECT_EQ(Opponent().m_vtPath, path);
    EXPECT_TRUE(Where() == (Square{ 0, 6 }));
    EXPECT_EQ(Opponent().m_nFacing, FacingRight);
}

TEST_F(ChaseGame, AHitOpponentIsNoLongerDrawnAndANewGameFacesItDown)
{
    StartChase({ 0, 3 }, { 0, 0 });
    ASSERT_TRUE(Where() == (Square{ 0, 2 }));
    ASSERT_EQ(Opponent().m_nFacing, FacingLeft);
    Frame();
    EXPECT_EQ(SquarePixel(0, 2), colours::GreenPicture(Left1));

    Opponent().m_bHit = 1;
    Frame();
    EXPECT_EQ(SquarePixel(0, 2), colours::Background);
    EXPECT_EQ(SquarePixel(0, 1), colours::Background);

    PassKeyGate();
    Tap(VK_F1);
    EXPECT_EQ(Opponent().m_nFacing, FacingDown);
    EXPECT_EQ(SquarePixel(0, 0), colours::GreenPicture(Down2));  // facing down, last facing left
}

// Grids up to 100 rows and 98 columns are searched whole; a bigger one only as far as the search
// reaches, and a player beyond that is out of reach.
TEST_F(ChaseGame, SearchesGridsUpToItsBoundsAndNoFurther)
{
    StartGame();
    SwitchToOneHuman();
    GameMap& map = G().m_GameMap;
    map.m_nRows = 100;
    map.m_nColumns = 98;
    map.m_ppGrid.assign(100, std::vector<int32_t>(98, 0));
    Red().m_nRow = 99;
    Red().m_nColumn = 97;
    StartPlaying();
    EXPECT_EQ(Opponent().m_vtPath.size(), 99u + 97u + 1u);
    EXPECT_EQ(folder.Read("result.dat").size(), 100u * 99u);
    EXPECT_FALSE(Where() == (Square{ 0, 0 }));

    map.m_nRows = 130;
    map.m_nColumns = 120;
    map.m_ppGrid.assign(130, std::vector<int32_t>(120, 0));
    Red().m_nRow = 120;
    Red().m_nColumn = 110;
    const Square before = Where();
    Walk(3000);
    EXPECT_TRUE(Opponent().m_vtPath.empty());
    EXPECT_TRUE(Where() == before);
    EXPECT_EQ(folder.Read("result.dat").size(), 100u * 99u);
}

}  // namespace
