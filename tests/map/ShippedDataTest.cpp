#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "config/GameConfig.h"
#include "graphics/Dib.h"
#include "map/GameMap.h"
#include "platform/XmlDocument.h"
#include "support/TempAppFolder.h"

// The data the game ships with, as the build stages it next to the executable.

namespace {

using testing::IsEmpty;
using testsupport::TempAppFolder;
namespace fs = std::filesystem;

const fs::path kData = KABLOOM_DATA_DIR;

class ShippedDataTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A copy, so that the log of the test does not land in the build.
        fs::copy(kData / "Config.xml", m_folder.PathOf("Config.xml"));
        fs::copy(kData / "map", m_folder.PathOf("map"), fs::copy_options::recursive);
        fs::copy(kData / "Image", m_folder.PathOf("Image"), fs::copy_options::recursive);
        RenewConfig();
        ASSERT_TRUE(TheConfig().Init());
        ASSERT_TRUE(TheConfig().GetMapCellInfo(m_catalogue, m_eatable));
    }
    void TearDown() override { RenewConfig(); }

    const CellType* Find(int32_t index) const
    {
        const auto found = std::find_if(m_catalogue.begin(), m_catalogue.end(), [index](const CellType& cell) { return cell.Index == index; });
        return found == m_catalogue.end() ? nullptr : &*found;
    }

    TempAppFolder m_folder;
    std::vector<CellType> m_catalogue;
    int32_t m_eatable = 0;
};

TEST_F(ShippedDataTest, CatalogueHasTheBackgroundTheWallTheBlockAndTheTwoItems)
{
    ASSERT_EQ(m_catalogue.size(), 5u);
    const CellType* background = Find(0);
    ASSERT_NE(background, nullptr);
    EXPECT_TRUE(background->CanPass);
    EXPECT_FALSE(background->CanDestroy);
    EXPECT_TRUE(background->CanEat);
    EXPECT_EQ(background->EquipType, EquipNothing);
    // a broken block becomes background, 101 or 102: the item indexes follow the eatable count
    EXPECT_EQ(m_eatable, 3);
    for (int32_t index : { 101, 102 }) {
        const CellType* item = Find(index);
        ASSERT_NE(item, nullptr) << index;
        EXPECT_TRUE(item->CanPass && item->CanEat && !item->CanDestroy) << index;
    }
    EXPECT_EQ(Find(101)->EquipType, EquipMoreBomb);
    EXPECT_EQ(Find(102)->EquipType, EquipBiggerPower);
    const auto wall = std::find_if(m_catalogue.begin(), m_catalogue.end(), [](const CellType& cell) { return !cell.CanPass && !cell.CanDestroy; });
    ASSERT_NE(wall, m_catalogue.end());
    EXPECT_EQ(wall->TopCells, 1);
    EXPECT_EQ(wall->Bitmap->m_nHeight, 80);
    const auto block = std::find_if(m_catalogue.begin(), m_catalogue.end(), [](const CellType& cell) { return !cell.CanPass && cell.CanDestroy; });
    ASSERT_NE(block, m_catalogue.end());
}

// Every picture that Config.xml names exists, is a 24-bit BMP and has the size its use needs.
TEST_F(ShippedDataTest, EveryPictureLoadsWith24Bits)
{
    for (const CellType& cell : m_catalogue) {
        EXPECT_EQ(cell.Bitmap->m_nBitCount, 24) << cell.Index;
        EXPECT_EQ(cell.Bitmap->m_nWidth, 40 * (1 + cell.LeftCells)) << cell.Index;
        EXPECT_EQ(cell.Bitmap->m_nHeight, 40 * (1 + cell.TopCells)) << cell.Index;
    }
    platform::XmlDocument document;
    ASSERT_TRUE(document.Load(m_folder.PathOf("Config.xml")));
    struct Named {
        std::string element;
        std::string attribute;
        int32_t width;
        int32_t height;
    };
    std::vector<Named> pictures { { "Config//ControlPanel", "@Bitmap", 160, 600 } };
    for (const char* bomb : { "Start", "Act", "MStop", "RStop", "CStop" })
        pictures.push_back({ std::string("Config//Bombs//") + bomb, "@Bitmap", 40, 80 });
    for (const char* set : { "Red", "Green" })
        for (const char* picture : { "@Up1", "@Up2", "@Down1", "@Down2", "@Left1", "@Left2", "@Right1", "@Right2" })
            pictures.push_back({ std::string("Config//Players//") + set, picture, 40, 80 });
    std::set<std::string> files;
    for (const Named& named : pictures) {
        const platform::XmlNode element = document.SelectSingleNode(named.element);
        ASSERT_TRUE(element) << named.element;
        const platform::XmlNode attribute = element.SelectSingleNode(named.attribute);
        ASSERT_TRUE(attribute) << named.element << " " << named.attribute;
        files.insert(attribute.Text());
        Dib dib;
        ASSERT_TRUE(dib.Load_Bitmap_File(m_folder.PathOf("Image/" + attribute.Text()))) << attribute.Text();
        EXPECT_EQ(dib.m_nBitCount, 24) << attribute.Text();
        EXPECT_EQ(dib.m_nWidth, named.width) << attribute.Text();
        EXPECT_EQ(dib.m_nHeight, named.height) << attribute.Text();
    }
    EXPECT_EQ(files.size(), pictures.size()) << "every picture has a file of its own";
    EXPECT_THAT(m_folder.LogMessages(), IsEmpty());
}

// The squares a character can walk to from the start square, over passable squares only.
std::set<std::pair<int, int>> Reachable(const GameMap& map, std::pair<int, int> start, const std::function<bool(int32_t)>& passable)
{
    std::vector<std::pair<int, int>> open { start };
    std::set<std::pair<int, int>> seen(open.begin(), open.end());
    while (!open.empty()) {
        const auto [row, column] = open.back();
        open.pop_back();
        for (const auto& [dr, dc] : { std::pair { 1, 0 }, std::pair { -1, 0 }, std::pair { 0, 1 }, std::pair { 0, -1 } }) {
            const int r = row + dr;
            const int c = column + dc;
            if (r >= 0 && r < 13 && c >= 0 && c < 15 && passable(map.m_ppGrid[r][c]) && seen.insert({ r, c }).second)
                open.push_back({ r, c });
        }
    }
    return seen;
}

// The line after the grid says whether the map means its two start squares to be joined by an open
// path ("starts: open", the chase begins at once) or sealed in by crates ("starts: sealed").
std::string StartsClaim(const fs::path& path)
{
    std::ifstream file(path);
    std::string line;
    for (int number = 1; number <= 15 && std::getline(file, line); ++number) {
    }
    return line;
}

// Every map loads, names only catalogued cells, keeps crates to break, lets both players leave their
// start squares (row 12 and row 0 of column 0) far enough to be safe from a bomb laid there, and
// joins or seals its start squares as it claims.
TEST_F(ShippedDataTest, EveryMapIsPlayable)
{
    const auto passable = [this](int32_t index) {
        const CellType* cell = Find(index);
        return cell && cell->CanPass;
    };
    int maps = 0;
    int openMaps = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(m_folder.PathOf("map"))) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        ASSERT_FALSE(entry.is_directory()) << "the game refuses a map folder that holds a folder";
        ASSERT_NE(name.front(), '.') << "the game skips names that begin with a dot";
        ++maps;
        GameMap map;
        for (auto& row : map.m_ppGrid)
            std::fill(row.begin(), row.end(), -1);
        ASSERT_TRUE(map.LoadMap(entry.path().string()));
        EXPECT_NE(Find(map.m_nBackgroundIndex), nullptr);
        int crates = 0;
        for (int32_t row = 0; row < 13; ++row) {
            for (int32_t column = 0; column < 15; ++column) {
                const CellType* cell = Find(map.m_ppGrid[row][column]);
                EXPECT_NE(cell, nullptr) << "square " << row << "," << column;
                crates += cell && cell->CanDestroy ? 1 : 0;
            }
        }
        EXPECT_GE(crates, 20) << "two players need something to break";

        for (const std::pair<int, int>& start : { std::pair { 12, 0 }, std::pair { 0, 0 } }) {
            const auto [startRow, startColumn] = start;
            ASSERT_TRUE(passable(map.m_ppGrid[startRow][startColumn])) << "start " << startRow;
            const auto reachable = Reachable(map, start, passable);
            const bool safe = std::any_of(reachable.begin(), reachable.end(), [&](const std::pair<int, int>& square) {
                const bool inRow = square.first == startRow && std::abs(square.second - startColumn) <= 1;
                const bool inColumn = square.second == startColumn && std::abs(square.first - startRow) <= 1;
                return !inRow && !inColumn;
            });
            EXPECT_TRUE(safe) << "no way away from a bomb at " << startRow << "," << startColumn;
        }

        const std::string claim = StartsClaim(entry.path());
        ASSERT_THAT(claim, testing::AnyOf("starts: open", "starts: sealed"));
        const bool joined = Reachable(map, { 12, 0 }, passable).count({ 0, 0 }) != 0;
        EXPECT_EQ(joined, claim == "starts: open");
        openMaps += joined ? 1 : 0;
    }
    EXPECT_GE(maps, 5);
    EXPECT_GE(openMaps, 4) << "the computer opponent gives chase at once on most maps";
    EXPECT_THAT(m_folder.LogMessages(), IsEmpty());
}

}  // namespace
