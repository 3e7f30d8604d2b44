#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/GameFixture.h"

// The game's random choices: the generator is seeded from the tick count right before each choice, so
// the test knows every draw from the tick it lets the choice happen at.

namespace {

using namespace platform;
using testsupport::MapWith;

// The first `count` draws modulo `range` after seeding with `tick`.
std::vector<int32_t> Draws(uint32_t tick, int count, int32_t range)
{
    std::srand(tick);
    std::vector<int32_t> draws;
    for (int i = 0; i < count; ++i)
        draws.push_back(std::rand() % range);
    return draws;
}

// The test's own draws must not stand in for a seed the game forgot.
void UnrelatedSeed()
{
    std::srand(1);
}

class RandomChoices : public testsupport::GameFixture {};

TEST_F(RandomChoices, ANewGameTakesTheMapThatADrawSeededFromTheTickPicks)
{
    StartGame();
    std::filesystem::remove(folder.PathOf("map/only.map"));
    for (int32_t column = 0; column < 4; ++column)
        folder.Write("map/wall" + std::to_string(column) + ".map", MapWith({ { 3, column, 1 } }));
    std::vector<std::string> names;
    ASSERT_TRUE(G().GetMapFileList(folder.PathOf("map"), names));
    ASSERT_EQ(names.size(), 4u);

    std::set<int32_t> picked;
    for (uint32_t tick = 300000; tick < 300020; ++tick) {
        SCOPED_TRACE(tick);
        UnrelatedSeed();
        clock.now = tick;
        ASSERT_TRUE(G().GameStatus_Init());
        const std::string& name = names[static_cast<size_t>(Draws(tick, 1, 4)[0])];
        const int32_t column = name[4] - '0';
        picked.insert(column);
        for (int32_t c = 0; c < 4; ++c)
            EXPECT_EQ(G().m_GameMap.m_ppGrid[3][c], c == column ? 1 : 0) << name;
    }
    EXPECT_EQ(picked.size(), 4u);  // every file of the list, the last one too, comes up
}

// Five eatable cell types: each destroyed square becomes the background (a draw of 0) or item 101 to 104.
std::string FiveEatableTypesConfig()
{
    std::string xml = testsupport::TestConfigXml();
    const std::string more =
        "      <Cell Index=\"103\" RowCells=\"1\" ColumnCells=\"1\" LeftCells=\"0\" TopCells=\"0\" CanPass=\"1\" "
        "CanDestroy=\"0\" CanEat=\"1\" Bitmap=\"morebomb.bmp\" EquipType=\"bg\"/>\n"
        "      <Cell Index=\"104\" RowCells=\"1\" ColumnCells=\"1\" LeftCells=\"0\" TopCells=\"0\" CanPass=\"1\" "
        "CanDestroy=\"0\" CanEat=\"1\" Bitmap=\"morebomb.bmp\" EquipType=\"bg\"/>\n";
    xml.insert(xml.find("    </Cells>"), more);
    return xml;
}

// Blocks on the four sides of the bomb, recorded by the arms left, right, up and down in every frame
// of the blast. When the bomb ends, every record draws its own value in that order, and of a square
// recorded twice the later draw stays.
TEST_F(RandomChoices, EveryRecordOfADestroyedSquareDrawsItsOwnValueInTheOrderOfTheArms)
{
    StartGameWithConfig(FiveEatableTypesConfig(), MapWith({ { 6, 6, 2 }, { 6, 8, 2 }, { 5, 7, 2 }, { 7, 7, 2 } }));
    ASSERT_EQ(G().m_GameMap.m_nEatableCount, 5);
    StartPlaying();
    Red().m_nRow = 6;
    Red().m_nColumn = 7;
    FrameAt(200000, { VK_RCONTROL });
    Red().m_nRow = 12;
    Red().m_nColumn = 14;
    FrameAt(202501);
    FrameAt(202502);
    ASSERT_EQ(Red().m_BombList.m_vtDestroy.size(), 8u);

    // An end tick whose last four draws differ from each other, and from the first four somewhere.
    uint32_t end = 202700;
    std::vector<int32_t> draws;
    for (;; ++end) {
        draws = Draws(end, 8, 5);
        const std::set<int32_t> last(draws.begin() + 4, draws.end());
        if (last.size() == 4 && !std::equal(draws.begin(), draws.begin() + 4, draws.begin() + 4))
            break;
    }
    UnrelatedSeed();
    FrameAt(end);
    ASSERT_TRUE(Red().m_BombList.m_vtBomb.empty());

    const Square armOrder[] = { { 6, 6 }, { 6, 8 }, { 5, 7 }, { 7, 7 } };
    for (int i = 0; i < 4; ++i) {
        const int32_t draw = draws[static_cast<size_t>(4 + i)];
        EXPECT_EQ(G().m_GameMap.m_ppGrid[armOrder[i].row][armOrder[i].column], draw == 0 ? 0 : 100 + draw)
            << "square " << armOrder[i].row << ", " << armOrder[i].column;
    }
}

}  // namespace
