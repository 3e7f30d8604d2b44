/*
 * Checks how TheConfig().GetMapCellInfo turns the Cell elements of a Config.xml into a list of
 * CellType entries and a count of the eatable ones. A test builds its XML with Cell and
 * ConfigWithCells and hands it to the fixture's Read, which writes it into a temporary application
 * folder, loads it and fills m_catalogue and m_count. The object behind TheConfig() outlives a
 * single test, so the fixture renews it before and after each one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "config/GameConfig.h"
#include "support/Bmp.h"
#include "support/TempAppFolder.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testsupport::TempAppFolder;

// Attribute texts of one Cell element, kept as strings so that a test can also pass text that is
// no number or flag. Designated initializers have to name the fields in the order declared here.
struct CellXml {
    std::string index = "0";
    std::string canPass = "1";
    std::string canDestroy = "0";
    std::string canEat = "0";
    std::string bitmap = "cell.bmp";
    std::string equipType = "bg";
};

// The values go in unescaped, so a quote, an ampersand or a less-than sign in a field would break
// the XML. The four fixed numbers differ, so a mix-up between those attributes shows.
std::string Cell(const CellXml& c)
{
    return "<Cell Index='" + c.index + "' RowCells='1' ColumnCells='2' LeftCells='3' TopCells='4' CanPass='" +
           c.canPass + "' CanDestroy='" + c.canDestroy + "' CanEat='" + c.canEat + "' Bitmap='" + c.bitmap +
           "' EquipType='" + c.equipType + "'/>";
}

std::string ConfigWithCells(const std::string& cells)
{
    return "<Config><Map><Cells>" + cells + "</Cells></Map></Config>";
}

class CellCatalogueTest : public testing::Test {
protected:
    void SetUp() override
    {
        RenewConfig();
        // CellXml names this picture by default; without it, reading an ordinary cell would log a
        // load error.
        m_folder.Write("Image/cell.bmp", testsupport::MakeSolidBmp24(40, 40, 0x123456));
    }
    void TearDown() override { RenewConfig(); }

    // Returns the result of the catalogue read, not that of Init, so a document that does not
    // parse shows up here as a failed read.
    bool Read(const std::string& xml)
    {
        m_folder.Write("Config.xml", xml);
        TheConfig().Init();
        return TheConfig().GetMapCellInfo(m_catalogue, m_count);
    }

    TempAppFolder m_folder;
    std::vector<CellType> m_catalogue;
    // Starts at a value no count can have, which lets a test tell an untouched count from a count
    // of zero.
    int32_t m_count = -1;
};

TEST_F(CellCatalogueTest, ReadsEveryAttributeAndLoadsThePicture)
{
    ASSERT_TRUE(Read(ConfigWithCells(Cell({ .index = "101", .canPass = "1", .canDestroy = "1", .canEat = "1",
                                            .equipType = "morebomb" }))));
    ASSERT_EQ(m_catalogue.size(), 1u);
    const CellType& cell = m_catalogue[0];
    EXPECT_EQ(cell.Index, 101);
    EXPECT_EQ(cell.RowCells, 1);
    EXPECT_EQ(cell.ColumnCells, 2);
    EXPECT_EQ(cell.LeftCells, 3);
    EXPECT_EQ(cell.TopCells, 4);
    EXPECT_TRUE(cell.CanPass);
    EXPECT_TRUE(cell.CanDestroy);
    EXPECT_TRUE(cell.CanEat);
    EXPECT_EQ(cell.EquipType, EquipMoreBomb);
    // The lines below dereference the picture, so the test must stop here if there is none.
    ASSERT_TRUE(cell.Bitmap);
    EXPECT_EQ(cell.Bitmap->m_nWidth, 40);
    EXPECT_EQ(cell.Bitmap->m_nHeight, 40);
    EXPECT_EQ(cell.Bitmap->m_nBitCount, 24);
    EXPECT_FALSE(cell.lpddsCell);
    EXPECT_EQ(m_count, 1);
    EXPECT_THAT(m_folder.LogMessages(), IsEmpty());
}

TEST_F(CellCatalogueTest, OnlyTheSingleZeroIsFalse)
{
    // The text is compared whole and untrimmed: an empty text, 00 and a zero beside a space all
    // count as true.
    const std::vector<std::pair<std::string, bool>> flags = {
        { "0", false }, { "1", true }, { "yes", true }, { "", true },
        { "00", true }, { " 0", true }, { "false", true }, { "0 ", true },
    };
    std::string cells;
    for (const auto& [text, expected] : flags)
        cells += Cell({ .canPass = text, .canDestroy = text, .canEat = text });
    ASSERT_TRUE(Read(ConfigWithCells(cells)));
    ASSERT_EQ(m_catalogue.size(), flags.size());
    for (size_t i = 0; i < flags.size(); ++i) {
        SCOPED_TRACE("flag text '" + flags[i].first + "'");
        EXPECT_EQ(m_catalogue[i].CanPass, flags[i].second);
        EXPECT_EQ(m_catalogue[i].CanDestroy, flags[i].second);
        EXPECT_EQ(m_catalogue[i].CanEat, flags[i].second);
    }
    // The count covers eatable cells, not entries: of the eight texts only "0" turns CanEat off,
    // which leaves 7.
    EXPECT_EQ(m_count, static_cast<int32_t>(flags.size()) - 1);
}

TEST_F(CellCatalogueTest, EquipTypeIgnoresCaseAndUnknownTextGivesNothing)
{
    // Case is ignored but spaces are not, so " morebomb" is as unknown as "shield". Unknown text
    // does not fail the read.
    const std::vector<std::pair<std::string, int32_t>> kinds = {
        { "bg", EquipNothing },     { "BG", EquipNothing },          { "morebomb", EquipMoreBomb },
        { "MoreBomb", EquipMoreBomb }, { "BIGGERPOWER", EquipBiggerPower }, { "shield", EquipNothing },
        { " morebomb", EquipNothing }, { "", EquipNothing },
    };
    std::string cells;
    for (const auto& kind : kinds)
        cells += Cell({ .equipType = kind.first });
    ASSERT_TRUE(Read(ConfigWithCells(cells)));
    ASSERT_EQ(m_catalogue.size(), kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(m_catalogue[i].EquipType, kinds[i].second) << "EquipType '" << kinds[i].first << "'";
}

TEST_F(CellCatalogueTest, KeepsDocumentOrderAndDuplicateIndexes)
{
    // Blank text between cells is skipped, where a comment would end the read. Two of the three
    // cells are eatable, hence a count of 2.
    ASSERT_TRUE(Read(ConfigWithCells("\n  " + Cell({ .index = "5", .canEat = "1" }) + "\n\t  \n  " +
                                     Cell({ .index = "5", .canEat = "0" }) + "\n  " +
                                     Cell({ .index = "2", .canEat = "1", .equipType = "biggerpower" }) + "\n")));
    ASSERT_EQ(m_catalogue.size(), 3u);
    EXPECT_EQ(m_catalogue[0].Index, 5);
    EXPECT_TRUE(m_catalogue[0].CanEat);
    EXPECT_EQ(m_catalogue[1].Index, 5);
    EXPECT_FALSE(m_catalogue[1].CanEat);
    EXPECT_EQ(m_catalogue[2].Index, 2);
    EXPECT_EQ(m_count, 2);
}

TEST_F(CellCatalogueTest, ACommentAmongTheCellsFailsTheRead)
{
    // The first cell is already stored and counted when the comment stops the read; the cell
    // behind it is not reached.
    EXPECT_FALSE(Read(ConfigWithCells(Cell({ .index = "0", .canEat = "1" }) + "<!-- walls -->" +
                                      Cell({ .index = "1" }))));
    ASSERT_EQ(m_catalogue.size(), 1u);
    EXPECT_EQ(m_catalogue[0].Index, 0);
    EXPECT_EQ(m_count, 1);
}

TEST_F(CellCatalogueTest, AMissingAttributeFailsTheRead)
{
    // The second cell lacks EquipType. The complete cell before it stays in the catalogue although
    // the read fails.
    EXPECT_FALSE(Read(ConfigWithCells(
        Cell({}) + "<Cell Index='1' RowCells='1' ColumnCells='1' LeftCells='0' TopCells='0' CanPass='1' "
                   "CanDestroy='0' CanEat='0' Bitmap='cell.bmp'/>")));
    EXPECT_EQ(m_catalogue.size(), 1u);
}

TEST_F(CellCatalogueTest, MissingPictureIsLoggedAndTheEntryKept)
{
    ASSERT_TRUE(Read(ConfigWithCells(Cell({ .index = "7", .bitmap = "gone.bmp" }))));
    ASSERT_EQ(m_catalogue.size(), 1u);
    ASSERT_TRUE(m_catalogue[0].Bitmap);
    EXPECT_EQ(m_catalogue[0].Bitmap->m_nWidth, 0);
    EXPECT_EQ(m_catalogue[0].Bitmap->m_nHeight, 0);
    // The hex escape ends at the g of the file name because g is no hex digit. A name starting
    // with a digit or a letter from a to f would need a separate string literal.
    EXPECT_THAT(m_folder.LogMessages(), ElementsAre("Load_Bitmap_File error\xA3\xBAgone.bmp"));
}

TEST_F(CellCatalogueTest, UnreadableNumbersCountAsZero)
{
    ASSERT_TRUE(Read(ConfigWithCells(Cell({ .index = "wall" }))));
    ASSERT_EQ(m_catalogue.size(), 1u);
    EXPECT_EQ(m_catalogue[0].Index, 0);
}

TEST_F(CellCatalogueTest, EmptyCellsGiveAnEmptyCatalogue)
{
    // A Cells element without children is a successful read that sets the count to 0, unlike a
    // missing Cells element.
    ASSERT_TRUE(Read(ConfigWithCells("")));
    EXPECT_THAT(m_catalogue, IsEmpty());
    EXPECT_EQ(m_count, 0);
}

TEST_F(CellCatalogueTest, NoCellsOrNoDocumentFailsAndChangesNothing)
{
    // The three cases are a Map without Cells, Cells outside Map, and a root that is not closed.
    for (const char* xml : { "<Config><Map/></Config>", "<Config><Cells/></Config>", "<Config>" }) {
        SCOPED_TRACE(xml);
        RenewConfig();
        EXPECT_FALSE(Read(xml));
        EXPECT_THAT(m_catalogue, IsEmpty());
        EXPECT_EQ(m_count, -1);
    }
    // Calls GetMapCellInfo directly, because Read would run Init first and this case needs a
    // configuration that was not loaded.
    RenewConfig();
    EXPECT_FALSE(TheConfig().GetMapCellInfo(m_catalogue, m_count));
    EXPECT_EQ(m_count, -1);
}

}  // namespace
