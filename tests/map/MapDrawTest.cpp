#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "config/Config.h"
#include "graphics/Display.h"
#include "graphics/Pictures.h"
#include "map/Field.h"
#include "graphics/FieldPainter.h"
#include "platform/Window.h"
#include "support/Bmp.h"
#include "support/GameData.h"
#include "support/HeadlessWindow.h"
#include "support/TempAppFolder.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testsupport::TempAppFolder;
namespace colours = testsupport::colours;

constexpr uint32_t kScreen = 0x123456;     // the destination before drawing
constexpr uint32_t kWallTop = 0xA0A0F0;    // upper half of the two-square wall picture
constexpr uint32_t kBlockFoot = 0xF0A0A0;  // lower half of the block picture, which reaches down
constexpr uint32_t kWideLeft = 0x30C030;   // left half of a picture two squares wide
constexpr uint32_t kWideRight = 0xC03030;  // and its right half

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

class MapDrawTest : public testing::Test {
protected:
    void SetUp() override
    {
        testsupport::WriteGameData(m_folder);
        m_folder.Write("Config.xml", ConfigWithTallPictures());
        m_folder.Write("Image/wall.bmp", TwoSquarePicture(kWallTop, colours::Wall));
        m_folder.Write("Image/block.bmp", TwoSquarePicture(colours::Block, kBlockFoot));
        m_headless.emplace();
        ASSERT_NE(m_headless->Get(), nullptr);
        ASSERT_TRUE(m_display.Init(m_headless->Get(), 800, 600));
        m_screen = m_display.Back();
        m_display.Fill(kScreen);
    }

    void TearDown() override
    {
        m_pictures.Free();
        m_display.Free();
        m_headless.reset();
    }

    bool LoadCells()
    {
        m_config = LoadConfig(m_folder.Path());
        return m_pictures.LoadCells(m_config);
    }

    // Where the catalogue holds the kind with the index.
    size_t KindOf(int32_t index) const
    {
        const CellRule* rule = m_config.play.cells.Find(index);
        EXPECT_NE(rule, nullptr) << index;
        return rule == nullptr ? 0 : static_cast<size_t>(rule - m_config.play.cells.cells.data());
    }
    CellLook& LookOf(int32_t index) { return m_config.looks[KindOf(index)]; }
    const platform::Picture* PictureOf(int32_t index) const { return m_pictures.Cells()[KindOf(index)].surface.get(); }

    bool Draw() { return DrawField(m_field, m_config, m_pictures, m_display); }

    uint32_t PixelAt(int32_t x, int32_t y) const { return m_screen->PixelAt(x, y); }
    uint32_t Middle(Square square) const { return PixelAt(40 + square.column * 40 + 20, 40 + square.row * 40 + 20); }

    TempAppFolder m_folder;
    std::optional<testsupport::HeadlessWindow> m_headless;
    Display m_display;
    Config m_config;
    Pictures m_pictures;
    Field m_field;
    const platform::Picture* m_screen = nullptr;  // the back buffer
};

TEST_F(MapDrawTest, LoadCellsCopiesEveryPictureAndCountsTheItems)
{
    ASSERT_TRUE(LoadCells());
    EXPECT_EQ(m_config.play.cells.eatableCount, 3);
    ASSERT_EQ(m_pictures.Cells().size(), 5u);
    const platform::Picture* wall = PictureOf(1);
    ASSERT_TRUE(wall);
    EXPECT_EQ(wall->Width(), 40);
    EXPECT_EQ(wall->Height(), 80);
    EXPECT_EQ(wall->PixelAt(7, 39), kWallTop);
    EXPECT_EQ(wall->PixelAt(7, 40), colours::Wall);
    EXPECT_EQ(PictureOf(102)->PixelAt(39, 39), colours::BiggerPower);
    EXPECT_THAT(m_folder.LogMessages(), IsEmpty());

    m_pictures.Free();
    EXPECT_TRUE(m_pictures.Cells().empty());
}

TEST_F(MapDrawTest, APictureOfAnotherBitCountGetsAPictureButNoPixels)
{
    const auto whiteOne = [](uint32_t entry) { return entry == 1 ? 0xFFFFFFu : 0u; };
    m_folder.Write("Image/wall.bmp", testsupport::MakeBmp8(40, 40, whiteOne));
    ASSERT_TRUE(LoadCells()) << testing::PrintToString(m_folder.LogMessages());
    const Pictures::Cell& wall = m_pictures.Cells()[KindOf(1)];
    ASSERT_EQ(wall.bitmap->bitCount, 8);
    ASSERT_TRUE(wall.surface);
    EXPECT_EQ(wall.surface->PixelAt(20, 20), 0u);
    EXPECT_THAT(m_folder.LogMessages(), IsEmpty());
}

TEST_F(MapDrawTest, LoadCellsFailures)
{
    m_folder.Write("Config.xml", "<Config><Map/></Config>");
    EXPECT_FALSE(LoadCells());
    EXPECT_THAT(m_folder.LogMessages(), ElementsAre("GetMapCellInfo error"));

    m_pictures.Free();
    m_folder.ClearLog();
    m_folder.Write("Config.xml", ConfigWithTallPictures());
    m_folder.Write("Image/block.bmp", "");  // a picture that cannot be read has no size for a picture
    EXPECT_FALSE(LoadCells());
    EXPECT_THAT(m_folder.LogMessages(), ElementsAre("Load_Bitmap_File error\xA3\xBA" "block.bmp", "Create Cell Surface error"));
    EXPECT_TRUE(PictureOf(1));  // the pictures made so far stay until the pictures are freed
}

TEST_F(MapDrawTest, ASquareTakesTheFirstKindOfItsIndexAndAMissingOneIsLogged)
{
    ASSERT_TRUE(LoadCells());
    m_config.play.cells.cells[3].index = -3;  // the item "morebomb"
    m_config.play.cells.cells[4].index = -3;  // the item "biggerpower"
    m_field.At({ 2, 2 }) = -3;
    m_field.At({ 2, 3 }) = -2;
    ASSERT_TRUE(Draw());
    EXPECT_EQ(Middle({ 2, 2 }), colours::MoreBomb);
    EXPECT_EQ(Middle({ 2, 3 }), colours::Background);
    EXPECT_THAT(m_folder.LogMessages(), ElementsAre("not find target cell type-2", "nCellIndex>m_vtBitmap size"));
}

TEST_F(MapDrawTest, DrawsRowByRowSoThatTallPicturesLieOverTheSquaresAbove)
{
    ASSERT_TRUE(LoadCells());
    m_field.background = 0;
    m_field.At({ 0, 3 }) = 1;    // wall in the top row: its picture reaches y 0
    m_field.At({ 1, 3 }) = 1;    // the wall below lies over the first wall's foot
    m_field.At({ 5, 7 }) = 2;    // the block's lower half is covered by the background of (6, 7)
    m_field.At({ 12, 7 }) = 2;   // ... except below the last row
    m_field.At({ 9, 9 }) = 101;
    ASSERT_TRUE(Draw());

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

// LeftCells reaches to the left: a picture two squares wide covers its own square and the one before it.
TEST_F(MapDrawTest, ACellTwoSquaresWideWithLeftCellsOneCoversItsSquareAndTheOneToItsLeft)
{
    m_folder.Write("Config.xml", Replaced(ConfigWithTallPictures(),
                                          "Index=\"2\" RowCells=\"1\" ColumnCells=\"1\" LeftCells=\"0\" TopCells=\"0\"",
                                          "Index=\"2\" RowCells=\"1\" ColumnCells=\"2\" LeftCells=\"1\" TopCells=\"0\""));
    m_folder.Write("Image/block.bmp", testsupport::MakeBmp24(80, 40, [](int32_t x, int32_t) {
        return x < 40 ? kWideLeft : kWideRight;
    }));
    ASSERT_TRUE(LoadCells());
    ASSERT_EQ(LookOf(2).leftCells, 1);
    m_field.At({ 6, 7 }) = 2;
    ASSERT_TRUE(Draw());

    EXPECT_EQ(Middle({ 6, 5 }), colours::Background);
    EXPECT_EQ(Middle({ 6, 6 }), kWideLeft);
    EXPECT_EQ(Middle({ 6, 7 }), kWideRight);
    EXPECT_EQ(Middle({ 6, 8 }), colours::Background);
    EXPECT_EQ(PixelAt(40 + 6 * 40, 40 + 6 * 40 + 20), kWideLeft);  // its left edge on the left square's
    EXPECT_EQ(PixelAt(40 + 8 * 40 - 1, 40 + 6 * 40 + 20), kWideRight);
    EXPECT_EQ(Middle({ 5, 6 }), colours::Background);
    EXPECT_EQ(Middle({ 7, 7 }), colours::Background);
    EXPECT_THAT(m_folder.LogMessages(), IsEmpty());
}

// A cell whose LeftCells or TopCells puts it beyond any screen is drawn where the numbers say, so
// that none of it shows, and the rest of the field is drawn as always.
TEST_F(MapDrawTest, CellsReachingFarBeyondTheScreenShowNothing)
{
    const struct {
        int32_t leftCells;
        int32_t topCells;
    } cases[] = { { INT_MAX, 0 }, { INT_MIN, 0 }, { 0, INT_MAX }, { 0, INT_MIN }, { INT_MIN, INT_MIN },
                  { -536870904, 0 } };  // 536870912 squares to the right: 5 * 2^32 pixels, x 0 in 32 bits
    ASSERT_TRUE(LoadCells());
    m_field.background = 0;
    m_field.At({ 6, 7 }) = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.leftCells << ", " << c.topCells);
        LookOf(1).leftCells = c.leftCells;
        LookOf(1).topCells = c.topCells;
        m_display.Fill(kScreen);
        ASSERT_TRUE(Draw());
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
    m_field.background = 0;
    m_field.At({ 4, 5 }) = 77;
    m_field.At({ 4, 6 }) = 2;
    ASSERT_TRUE(Draw());
    ASSERT_TRUE(Draw());
    m_display.Fill(kScreen);
    ASSERT_TRUE(DrawField(m_field, m_config, m_pictures, m_display, FieldLog::Quiet));  // a part drawn again

    EXPECT_EQ(Middle({ 4, 5 }), colours::Background);
    EXPECT_EQ(Middle({ 4, 6 }), colours::Block);
    EXPECT_THAT(m_folder.LogMessages(), ElementsAre("not find target cell type77", "nCellIndex>m_vtBitmap size",
                                                    "not find target cell type77", "nCellIndex>m_vtBitmap size"));
}

TEST_F(MapDrawTest, ABackgroundMissingFromTheCatalogueDrawsNothing)
{
    ASSERT_TRUE(LoadCells());
    m_field.background = 55;
    m_field.At({ 0, 0 }) = 2;
    EXPECT_FALSE(Draw());
    EXPECT_FALSE(DrawField(m_field, m_config, m_pictures, m_display, FieldLog::Quiet));

    EXPECT_EQ(Middle({ 0, 0 }), kScreen);
    EXPECT_EQ(Middle({ 6, 7 }), kScreen);
    EXPECT_THAT(m_folder.LogMessages(), ElementsAre("not find target cell type55", "Can not find background cell"));
}

}  // namespace
