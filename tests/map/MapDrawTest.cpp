#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "config/GameConfig.h"
#include "map/GameMap.h"
#include "platform/Window.h"
#include "play/Game.h"
#include "support/Bmp.h"
#include "support/GameData.h"
#include "support/HeadlessWindow.h"
#include "support/TempAppFolder.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testsupport::TempAppFolder;
namespace colours = testsupport::colours;

constexpr uint32_t kScreen = 0x123456;    // the destination before drawing
constexpr uint32_t kWallTop = 0xA0A0F0;   // upper half of the two-square wall picture
constexpr uint32_t kBlockFoot = 0xF0A0A0; // lower half of the block picture, which reaches down

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// The test data with a wall that reaches one square up and a block picture that hangs one square down.
std::string ConfigWithTallPictures()
{
    return Replaced(testsupport::TestConfigXml(), "Index=\"1\" RowCells=\"1\" ColumnCells=\"1\" LeftCells=\"0\" TopCells=\"0\"",
                    "Index=\"1\" RowCells=\"2\" ColumnCells=\"1\" LeftCells=\"0\" TopCells=\"1\"");
}

std::string TwoSquarePicture(uint32_t upper, uint32_t lower)
{
    return testsupport::MakeBmp24(40, 80, [=](int32_t, int32_t y) { return y < 40 ? upper : lower; });
}

// Square (row, column) of the field: the pixel at its middle.
struct Square {
    int32_t row;
    int32_t column;
};

class MapDrawTest : public testing::Test {
protected:
    void SetUp() override
    {
        RenewConfig();
        RenewGame();
        testsupport::WriteGameData(m_folder);
        m_folder.Write("Config.xml", ConfigWithTallPictures());
        m_folder.Write("Image/wall.bmp", TwoSquarePicture(kWallTop, colours::Wall));
        m_folder.Write("Image/block.bmp", TwoSquarePicture(colours::Block, kBlockFoot));
        m_headless.emplace();
        ASSERT_NE(m_headless->Get(), nullptr);
        TheGame().m_hWnd = m_headless->Get();
        ASSERT_TRUE(TheGame().DDraw_Init());
        m_screen = TheGame().m_screen.get();
        TheGame().DDraw_FillSurface(m_screen, kScreen, nullptr);
    }

    void TearDown() override
    {
        Map().FreeCellSurface();
        TheGame().DDraw_Free();
        m_headless.reset();
        RenewGame();
        RenewConfig();
    }

    static GameMap& Map() { return TheGame().m_GameMap; }

    bool LoadCells()
    {
        TheConfig().Init();
        return Map().LoadCellSurface();
    }

    uint32_t PixelAt(int32_t x, int32_t y) const { return m_screen->Back().PixelAt(x, y); }
    uint32_t Middle(Square square) const { return PixelAt(40 + square.column * 40 + 20, 40 + square.row * 40 + 20); }

    TempAppFolder m_folder;
    std::optional<testsupport::HeadlessWindow> m_headless;
    platform::Screen* m_screen = nullptr;
};

TEST_F(MapDrawTest, LoadCellSurfaceCopiesEveryPictureAndCountsTheItems)
{
    ASSERT_TRUE(LoadCells());
    EXPECT_EQ(Map().m_nEatableCount, 3);
    ASSERT_EQ(Map().m_vtBitmap.size(), 5u);
    const CellType* wall = Map().FindCellType(1);
    ASSERT_NE(wall, nullptr);
    ASSERT_TRUE(wall->lpddsCell);
    EXPECT_EQ(wall->lpddsCell->Width(), 40);
    EXPECT_EQ(wall->lpddsCell->Height(), 80);
    EXPECT_EQ(wall->lpddsCell->PixelAt(7, 39), kWallTop);
    EXPECT_EQ(wall->lpddsCell->PixelAt(7, 40), colours::Wall);
    EXPECT_EQ(Map().FindCellType(102)->lpddsCell->PixelAt(39, 39), colours::BiggerPower);
    EXPECT_THAT(m_folder.LogMessages(), IsEmpty());

    EXPECT_TRUE(Map().FreeCellSurface());
    for (const CellType& cell : Map().m_vtBitmap) {
        EXPECT_FALSE(cell.lpddsCell);
        EXPECT_FALSE(cell.Bitmap);
    }
}

TEST_F(MapDrawTest, APictureOfAnotherBitCountGetsASurfaceButNoPixels)
{
    const auto whiteOne = [](uint32_t entry) { return entry == 1 ? 0xFFFFFFu : 0u; };
    m_folder.Write("Image/wall.bmp", testsupport::MakeBmp8(40, 40, whiteOne));
    ASSERT_TRUE(LoadCells()) << testing::PrintToString(m_folder.LogMessages());
    const CellType* wall = Map().FindCellType(1);
    ASSERT_EQ(wall->Bitmap->m_nBitCount, 8);
    ASSERT_TRUE(wall->lpddsCell);
    EXPECT_EQ(wall->lpddsCell->PixelAt(20, 20), 0u);
    EXPECT_THAT(m_folder.LogMessages(), IsEmpty());
}

TEST_F(MapDrawTest, LoadCellSurfaceFailures)
{
    m_folder.Write("Config.xml", "<Config><Map/></Config>");
    EXPECT_FALSE(LoadCells());
    EXPECT_THAT(m_folder.LogMessages(), ElementsAre("GetMapCellInfo error"));

    RenewConfig();
    Map().m_vtBitmap.clear();
    m_folder.ClearLog();
    m_folder.Write("Config.xml", ConfigWithTallPictures());
    m_folder.Write("Image/block.bmp", "");  // a picture that cannot be read has no size for a surface
    EXPECT_FALSE(LoadCells());
    EXPECT_THAT(m_folder.LogMessages(), ElementsAre("Load_Bitmap_File error\xA3\xBA" "block.bmp", "Create Cell Surface error"));
    EXPECT_TRUE(Map().FindCellType(1)->lpddsCell);  // the surfaces made so far stay for FreeCellSurface
}

TEST_F(MapDrawTest, FindCellTypeTakesTheFirstEntryOfAnIndexAndLogsAMissingOne)
{
    Map().m_vtBitmap.resize(3);
    Map().m_vtBitmap[0].Index = 4;
    Map().m_vtBitmap[1].Index = -3;
    Map().m_vtBitmap[2].Index = -3;
    EXPECT_EQ(Map().FindCellType(-3), &Map().m_vtBitmap[1]);
    EXPECT_EQ(Map().FindCellType(-2), nullptr);
    EXPECT_THAT(m_folder.LogMessages(), ElementsAre("not find target cell type-2"));
}

TEST_F(MapDrawTest, DrawsRowByRowSoThatTallPicturesLieOverTheSquaresAbove)
{
    ASSERT_TRUE(LoadCells());
    Map().m_nBackgroundIndex = 0;
    Map().m_ppGrid[0][3] = 1;   // wall in the top row: its picture reaches y 0
    Map().m_ppGrid[1][3] = 1;   // the wall below lies over the first wall's foot
    Map().m_ppGrid[5][7] = 2;   // the block's lower half is covered by the background of (6, 7)
    Map().m_ppGrid[12][7] = 2;  // ... except below the last row
    Map().m_ppGrid[9][9] = 101;
    ASSERT_TRUE(Map().DrawMap(m_screen));

    const int32_t wallX = 40 + 3 * 40 + 20;
    EXPECT_EQ(PixelAt(wallX, 0), kWallTop);
    EXPECT_EQ(PixelAt(wallX, 39), kWallTop);
    EXPECT_EQ(Middle({ 0, 3 }), kWallTop);
    EXPECT_EQ(Middle({ 1, 3 }), colours::Wall);
    EXPECT_EQ(Middle({ 2, 3 }), colours::Background);
    EXPECT_EQ(PixelAt(wallX - 40, 20), kScreen);  // nothing else reaches above the field
    EXPECT_EQ(Middle({ 5, 7 }), colours::Block);
    EXPECT_EQ(Middle({ 6, 7 }), colours::Background);
    EXPECT_EQ(Middle({ 12, 7 }), colours::Block);
    EXPECT_EQ(PixelAt(40 + 7 * 40 + 20, 580), kBlockFoot);
    EXPECT_EQ(Middle({ 9, 9 }), colours::MoreBomb);
    EXPECT_EQ(Middle({ 12, 14 }), colours::Background);
    EXPECT_EQ(PixelAt(39, 300), kScreen);
    EXPECT_EQ(PixelAt(640, 300), kScreen);
    EXPECT_THAT(m_folder.LogMessages(), IsEmpty());
}

// A cell whose LeftCells or TopCells puts it beyond any screen is drawn where the numbers say, so
// that none of it shows, and the rest of the map is drawn as always.
TEST_F(MapDrawTest, CellsReachingFarBeyondTheScreenShowNothing)
{
    const struct {
        int32_t leftCells;
        int32_t topCells;
    } cases[] = { { INT_MAX, 0 }, { INT_MIN, 0 }, { 0, INT_MAX }, { 0, INT_MIN }, { INT_MIN, INT_MIN },
                  { -536870904, 0 } };  // 536870912 squares to the right: 5 * 2^32 pixels, x 0 in 32 bits
    ASSERT_TRUE(LoadCells());
    Map().m_nBackgroundIndex = 0;
    Map().m_ppGrid[6][7] = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.leftCells << ", " << c.topCells);
        Map().FindCellType(1)->LeftCells = c.leftCells;
        Map().FindCellType(1)->TopCells = c.topCells;
        TheGame().DDraw_FillSurface(m_screen, kScreen, nullptr);
        ASSERT_TRUE(Map().DrawMap(m_screen));
        int wallPixels = 0;
        for (int32_t y = 0; y < 600; ++y)
            for (int32_t x = 0; x < 800; ++x)
                wallPixels += PixelAt(x, y) == colours::Wall || PixelAt(x, y) == kWallTop;
        EXPECT_EQ(wallPixels, 0);
        EXPECT_EQ(Middle({ 6, 7 }), colours::Background);
        EXPECT_EQ(Middle({ 0, 0 }), colours::Background);
    }
    EXPECT_THAT(m_folder.LogMessages(), IsEmpty());
}

TEST_F(MapDrawTest, ASquareMissingFromTheCatalogueShowsTheBackgroundAndLogsEveryFrame)
{
    ASSERT_TRUE(LoadCells());
    Map().m_nBackgroundIndex = 0;
    Map().m_ppGrid[4][5] = 77;
    Map().m_ppGrid[4][6] = 2;
    ASSERT_TRUE(Map().DrawMap(m_screen));
    ASSERT_TRUE(Map().DrawMap(m_screen));

    EXPECT_EQ(Middle({ 4, 5 }), colours::Background);
    EXPECT_EQ(Middle({ 4, 6 }), colours::Block);
    EXPECT_THAT(m_folder.LogMessages(), ElementsAre("not find target cell type77", "nCellIndex>m_vtBitmap size",
                                                    "not find target cell type77", "nCellIndex>m_vtBitmap size"));
}

TEST_F(MapDrawTest, ABackgroundMissingFromTheCatalogueDrawsNothing)
{
    ASSERT_TRUE(LoadCells());
    Map().m_nBackgroundIndex = 55;
    Map().m_ppGrid[0][0] = 2;
    EXPECT_FALSE(Map().DrawMap(m_screen));

    EXPECT_EQ(Middle({ 0, 0 }), kScreen);
    EXPECT_EQ(Middle({ 6, 7 }), kScreen);
    EXPECT_THAT(m_folder.LogMessages(), ElementsAre("not find target cell type55", "Can not find background cell"));
}

}  // namespace
