#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "config/Config.h"
#include "graphics/Bitmap.h"
#include "map/Field.h"
#include "map/MapFolder.h"
#include "map/MapText.h"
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
        m_config = LoadConfig(m_folder.Path());
        ASSERT_TRUE(m_config.hasDocument);
        ASSERT_TRUE(m_config.cellsRead);
        ASSERT_EQ(m_config.looks.size(), m_config.play.cells.cells.size());
    }

    const std::vector<CellRule>& Catalogue() const { return m_config.play.cells.cells; }
    const CellRule* Find(int32_t index) const { return m_config.play.cells.Find(index); }
    const CellLook& LookOf(const CellRule& cell) const { return m_config.looks[static_cast<size_t>(&cell - Catalogue().data())]; }

    // The picture of an entry as the game loads it from Image/.
    void LoadPicture(const CellRule& cell, Bitmap& dib) const
    {
        ASSERT_TRUE(dib.Load(m_folder.PathOf("Image/" + LookOf(cell).picture))) << cell.index;
    }

    TempAppFolder m_folder;
    Config m_config;
};

TEST_F(ShippedDataTest, CatalogueHasTheBackgroundTheWallTheBlockAndTheTwoItems)
{
    ASSERT_EQ(Catalogue().size(), 5u);
    const CellRule* background = Find(0);
    ASSERT_NE(background, nullptr);
    EXPECT_TRUE(background->passable);
    EXPECT_FALSE(background->destructible);
    EXPECT_TRUE(background->eatable);
    EXPECT_EQ(background->item, Item::None);
    // a broken block becomes background, 101 or 102: the item indexes follow the eatable count
    EXPECT_EQ(m_config.play.cells.eatableCount, 3);
    for (int32_t index : { 101, 102 }) {
        const CellRule* item = Find(index);
        ASSERT_NE(item, nullptr) << index;
        EXPECT_TRUE(item->passable && item->eatable && !item->destructible) << index;
    }
    EXPECT_EQ(Find(101)->item, Item::MoreBombs);
    EXPECT_EQ(Find(102)->item, Item::BiggerBlast);
    const auto wall = std::find_if(Catalogue().begin(), Catalogue().end(), [](const CellRule& cell) { return !cell.passable && !cell.destructible; });
    ASSERT_NE(wall, Catalogue().end());
    EXPECT_EQ(LookOf(*wall).topCells, 1);
    Bitmap wallPicture;
    LoadPicture(*wall, wallPicture);
    EXPECT_EQ(wallPicture.height, 80);
    const auto block = std::find_if(Catalogue().begin(), Catalogue().end(), [](const CellRule& cell) { return !cell.passable && cell.destructible; });
    ASSERT_NE(block, Catalogue().end());
}

// Every picture that Config.xml names exists, is a 24-bit BMP and has the size its use needs.
TEST_F(ShippedDataTest, EveryPictureLoadsWith24Bits)
{
    for (const CellRule& cell : Catalogue()) {
        Bitmap dib;
        LoadPicture(cell, dib);
        EXPECT_EQ(dib.bitCount, 24) << cell.index;
        EXPECT_EQ(dib.width, 40 * (1 + LookOf(cell).leftCells)) << cell.index;
        EXPECT_EQ(dib.height, 40 * (1 + LookOf(cell).topCells)) << cell.index;
    }
    struct Named {
        const PictureName* name;
        int32_t width;
        int32_t height;
    };
    std::vector<Named> pictures { { &m_config.panel, 160, 600 } };
    for (const PictureName& bomb : m_config.bombs)
        pictures.push_back({ &bomb, 40, 80 });
    for (const auto& set : m_config.players)
        for (const PictureName& picture : set)
            pictures.push_back({ &picture, 40, 80 });
    std::set<std::string> files;
    for (const Named& named : pictures) {
        ASSERT_TRUE(named.name->Found()) << named.name->missingLine;
        const std::string& file = named.name->file;
        files.insert(file);
        Bitmap dib;
        ASSERT_TRUE(dib.Load(m_folder.PathOf("Image/" + file))) << file;
        EXPECT_EQ(dib.bitCount, 24) << file;
        EXPECT_EQ(dib.width, named.width) << file;
        EXPECT_EQ(dib.height, named.height) << file;
    }
    EXPECT_EQ(files.size(), pictures.size()) << "every picture has a file of its own";
    EXPECT_THAT(m_folder.LogMessages(), IsEmpty());
}

// The panel is drawn 5 pixels past the screen's right edge: its gold frame stands whole in the 155
// columns that show, as far in from their right edge as from the left.
TEST_F(ShippedDataTest, ThePanelsFrameFitsThePartOnTheScreen)
{
    constexpr int32_t kShownColumns = 800 - 645;
    Bitmap panel;
    ASSERT_TRUE(panel.Load(m_folder.PathOf("Image/" + m_config.panel.file)));
    ASSERT_EQ(panel.bitCount, 24);
    for (const int32_t row : { 20, 300, 580 }) {
        const uint8_t* pixels = panel.rows + static_cast<ptrdiff_t>(row) * panel.stride;
        const auto gold = [&](int32_t x) {
            const uint8_t* bgr = pixels + 3 * x;
            return bgr[2] > 200 && bgr[1] > 150 && bgr[0] < 120;
        };
        int32_t left = -1;
        int32_t right = -1;
        for (int32_t x = 0; x < panel.width; ++x) {
            if (!gold(x))
                continue;
            left = left < 0 ? x : left;
            right = x;
        }
        ASSERT_GE(left, 0) << "no frame on row " << row;
        EXPECT_LT(right, kShownColumns) << "row " << row;
        EXPECT_EQ(left, kShownColumns - 1 - right) << "row " << row;
    }
}

// The squares a character can walk to from the start square, over passable squares only.
std::set<std::pair<int, int>> Reachable(const Field& map, std::pair<int, int> start, const std::function<bool(int32_t)>& passable)
{
    std::vector<std::pair<int, int>> open { start };
    std::set<std::pair<int, int>> seen(open.begin(), open.end());
    while (!open.empty()) {
        const auto [row, column] = open.back();
        open.pop_back();
        for (const auto& [dr, dc] : { std::pair { 1, 0 }, std::pair { -1, 0 }, std::pair { 0, 1 }, std::pair { 0, -1 } }) {
            const int r = row + dr;
            const int c = column + dc;
            if (r >= 0 && r < 13 && c >= 0 && c < 15 && passable(map.At(Square{ r, c })) && seen.insert({ r, c }).second)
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
        const CellRule* cell = Find(index);
        return cell && cell->passable;
    };
    int maps = 0;
    int openMaps = 0;
    MapFolder shelf(m_folder.PathOf("map"));
    const std::optional<std::vector<std::string>> names = shelf.List();
    ASSERT_TRUE(names) << "the game refuses a map folder that holds a folder";
    std::set<std::string> listed(names->begin(), names->end());
    for (const fs::directory_entry& entry : fs::directory_iterator(m_folder.PathOf("map"))) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        ASSERT_FALSE(entry.is_directory()) << "the game refuses a map folder that holds a folder";
        ASSERT_NE(name.front(), '.') << "the game skips names that begin with a dot";
        ++maps;
        EXPECT_EQ(listed.count(name), 1u) << "the game lists it";
        Field map;
        map.cells.fill(-1);
        const std::optional<std::string> text = shelf.Read(name);
        ASSERT_TRUE(text);
        ReadMapText(*text, map);
        EXPECT_NE(Find(map.background), nullptr);
        int crates = 0;
        for (int32_t row = 0; row < 13; ++row) {
            for (int32_t column = 0; column < 15; ++column) {
                const CellRule* cell = Find(map.At(Square{ row, column }));
                EXPECT_NE(cell, nullptr) << "square " << row << "," << column;
                crates += cell && cell->destructible ? 1 : 0;
            }
        }
        EXPECT_GE(crates, 20) << "two players need something to break";

        for (const std::pair<int, int>& start : { std::pair { 12, 0 }, std::pair { 0, 0 } }) {
            const auto [startRow, startColumn] = start;
            ASSERT_TRUE(passable(map.At(Square{ startRow, startColumn }))) << "start " << startRow;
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
    EXPECT_EQ(listed.size(), static_cast<size_t>(maps));
    EXPECT_GE(maps, 5);
    EXPECT_GE(openMaps, 4) << "the computer opponent gives chase at once on most maps";
    EXPECT_THAT(m_folder.LogMessages(), IsEmpty());
}

}  // namespace
