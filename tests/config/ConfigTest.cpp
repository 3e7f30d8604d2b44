/*
 * Checks LoadConfig, which reads Config.xml from a given folder and returns everything in one
 * Config value: timings, cell rules and looks, and picture names. A test passes XML to the
 * fixture's Load, or calls LoadConfig itself when the file is absent or cannot be read, and
 * compares the parts of the result. Problems are expected as data in that value, such as a missing
 * flag on a timing or a missingLine on a picture, so the tests also check that the log stays
 * empty. Message boxes are collected by the test support and fetched with TakeMessageBoxes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include "config/Config.h"
#include "support/Fifo.h"
#include "support/GameData.h"
#include "support/TempAppFolder.h"

// GoogleTest finds PrintTo by argument-dependent lookup, which does not look into the unnamed
// namespace below, so these overloads stand outside it. They make a failed comparison print
// readable values.
static void PrintTo(const Timing& timing, std::ostream* out)
{
    *out << timing.milliseconds << (timing.missing ? " missing" : "");
}

// Flags are printed only when set, and the item as its number: a passable, eatable cell 101 starts
// with "{101 passable eatable item".
static void PrintTo(const CellRule& rule, std::ostream* out)
{
    *out << "{" << rule.index << (rule.passable ? " passable" : "") << (rule.destructible ? " destructible" : "")
         << (rule.eatable ? " eatable" : "") << " item " << static_cast<int>(rule.item) << "}";
}

static void PrintTo(const CellLook& look, std::ostream* out)
{
    *out << "{" << look.rowCells << ", " << look.columnCells << ", " << look.leftCells << ", " << look.topCells
         << ", '" << look.picture << "'}";
}

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testsupport::TempAppFolder;

// Both constants hold the same milliseconds and differ only in the missing flag. This separates a
// setting that was looked for and not found from a default used for another reason.
constexpr Timings kDefaults { { 500 }, { 2500 }, { 2500 }, { 200 } };
constexpr Timings kEveryTimingMissing { { 500, true }, { 2500, true }, { 2500, true }, { 200, true } };

// Compares member by member so that a failure names the timing that differs.
void ExpectTimings(const Timings& actual, const Timings& expected)
{
    EXPECT_EQ(actual.step, expected.step) << "step";
    EXPECT_EQ(actual.bombFuse, expected.bombFuse) << "bomb fuse";
    EXPECT_EQ(actual.bombFlicker, expected.bombFlicker) << "bomb flicker";
    EXPECT_EQ(actual.blast, expected.blast) << "blast";
}

// Attribute texts for one Cell element, as strings so that malformed numbers and flags can be
// written too. Initializers must keep this field order.
struct CellXml {
    std::string index = "0";
    std::string canPass = "1";
    std::string canDestroy = "0";
    std::string canEat = "0";
    std::string bitmap = "cell.bmp";
    std::string equipType = "bg";
};

// Inserts the texts without escaping them, so they must not contain a quote, an ampersand or a
// less-than sign. The fixed values 1 to 4 come back as the first four members of a CellLook.
std::string Cell(const CellXml& c)
{
    return "<Cell Index='" + c.index + "' RowCells='1' ColumnCells='2' LeftCells='3' TopCells='4' CanPass='" +
           c.canPass + "' CanDestroy='" + c.canDestroy + "' CanEat='" + c.canEat + "' Bitmap='" + c.bitmap +
           "' EquipType='" + c.equipType + "'/>";
}

// The expected result when the attribute exists, even with an empty value: Named("") still counts
// as found.
PictureName Named(const std::string& file)
{
    return { file, "" };
}

// The expected result when the element or its attribute is absent: no file name, only the line
// that describes what was not found.
PictureName Missing(const std::string& line)
{
    return { "", line };
}

std::string ConfigWithCells(const std::string& cells)
{
    return "<Config><Map><Cells>" + cells + "</Cells></Map></Config>";
}

// There is nothing to reset between loads, because each LoadConfig call hands back its own value.
// The folder does persist within a test, so a later Load overwrites the Config.xml of an earlier
// one.
class ConfigTest : public testing::Test {
protected:
    Config Load(const std::string& xml)
    {
        m_folder.Write("Config.xml", xml);
        return LoadConfig(m_folder.Path());
    }

    TempAppFolder m_folder;
};

TEST_F(ConfigTest, NoFileShowsTheHintAndGivesSilentDefaults)
{
    // The order matters: the first pass needs a folder without any Config.xml, and the second then
    // puts a directory of that name there. Both have to end the same way.
    for (const bool folderInItsPlace : { false, true }) {
        SCOPED_TRACE(folderInItsPlace ? "a folder named Config.xml" : "no Config.xml");
        if (folderInItsPlace)
            m_folder.MakeFolder("Config.xml");
        const Config config = LoadConfig(m_folder.Path());
        // Taking the boxes also empties the collection; otherwise the second pass would find two.
        const auto boxes = testsupport::TakeMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "Config.xml is not exist,please check it!");
        EXPECT_EQ(boxes[0].caption, "Hint");
        // Without a file the result equals a default-constructed Config, so no timing is flagged
        // as missing although none was read.
        EXPECT_EQ(config, Config {});
        ExpectTimings(config.play.timings, kDefaults);
        EXPECT_THAT(m_folder.LogMessages(), IsEmpty());
    }
}

// An empty document is still a document: every timing is missing from it, and nothing else is found.
TEST_F(ConfigTest, NotWellFormedGivesAnEmptyDocument)
{
    // The documents are an unclosed root, a repeated attribute, two roots, text after the root,
    // and an empty file. The first holds a StepInterval of 300 that is still reported as missing,
    // so nothing read before the error is kept.
    for (const char* xml : { "<Config><StepInterval>300</StepInterval>", "<Config a='1' a='2'/>",
                             "<Config/><Config/>", "<Config/>text", "" }) {
        SCOPED_TRACE(xml);
        const Config config = Load(xml);
        // The hint is for an absent file; one that exists but does not parse shows no box.
        EXPECT_THAT(testsupport::TakeMessageBoxes(), IsEmpty());
        EXPECT_TRUE(config.hasDocument);
        ExpectTimings(config.play.timings, kEveryTimingMissing);
        EXPECT_FALSE(config.cellsRead);
        EXPECT_EQ(config.panel.missingLine, "Player node path not find: Config//ControlPanel");
        EXPECT_THAT(m_folder.LogMessages(), IsEmpty());
    }
}

// A named pipe is a Config.xml that cannot be read, as an unreadable file is: never a wait for a writer.
TEST_F(ConfigTest, NamedPipeIsAFileThatCannotBeRead)
{
    // The pipe has to exist before LoadConfig runs and stay alive until ReaderWaited is asked at
    // the end.
    const testsupport::WatchedFifo pipe(m_folder.PathOf("Config.xml"));
    const Config config = LoadConfig(m_folder.Path());
    EXPECT_THAT(testsupport::TakeMessageBoxes(), IsEmpty());
    EXPECT_TRUE(config.hasDocument);
    ExpectTimings(config.play.timings, kEveryTimingMissing);
    EXPECT_FALSE(pipe.ReaderWaited());
}

TEST_F(ConfigTest, TimingLocations)
{
    // The name goes into the failure trace. The expected value covers all four timings, so a case
    // also states what happens to those it leaves out.
    struct Case {
        const char* name;
        std::string xml;
        Timings expected;
    };
    // A number is read from the start of the text after any spaces, so " 300 " and "300ms" both
    // give 300, and -20 and 0 are kept without a range check. In the second case the pieces 3, 0,
    // 0 and 7 join to 3007, the comment adding nothing. An element at the wrong depth is flagged
    // missing. One that is present but holds no usable number, such as "fast", "-", no text or a
    // value too large for 32 bits, gets the default without the flag.
    const Case cases[] = {
        { "as they stand, the first of two",
          "<?xml version='1.0'?>\n<!-- tuning -->\n<Config>\n"
          "  <StepInterval> 300 </StepInterval>\n"
          "  <StepInterval>400</StepInterval>\n"
          "  <Bombs>\n"
          "    <BombInterval>-20</BombInterval>\n"
          "    <BombChangeInterval>300ms</BombChangeInterval>\n"
          "    <BombPowerInterval>0</BombPowerInterval>\n"
          "  </Bombs>\n</Config>\n",
          { { 300 }, { -20 }, { 300 }, { 0 } } },
        { "all text below the element, joined",
          "<Config><StepInterval>3<!-- c -->0<b>0</b><![CDATA[7]]></StepInterval></Config>",
          { { 3007 }, { 2500, true }, { 2500, true }, { 200, true } } },
        { "direct child steps only",
          "<Config><Bombs><Group><BombInterval>100</BombInterval></Group>"
          "<BombChangeInterval>150</BombChangeInterval></Bombs>"
          "<Other><StepInterval>50</StepInterval></Other></Config>",
          { { 500, true }, { 2500, true }, { 150 }, { 200, true } } },
        { "unreadable numbers are not missing",
          "<Config><StepInterval>fast</StepInterval><Bombs><BombInterval>99999999999</BombInterval>"
          "<BombChangeInterval/><BombPowerInterval>-</BombPowerInterval></Bombs></Config>",
          kDefaults },
        { "root in lower case", "<config><StepInterval>300</StepInterval></config>", kEveryTimingMissing },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Config config = Load(c.xml);
        EXPECT_TRUE(config.hasDocument);
        ExpectTimings(config.play.timings, c.expected);
    }
    EXPECT_THAT(testsupport::TakeMessageBoxes(), IsEmpty());
    // Missing timings are marked in the result, not logged while loading.
    EXPECT_THAT(m_folder.LogMessages(), IsEmpty());
}

// The pictures are only named here: neither a missing cell picture nor a missing sprite is loaded or logged.
TEST_F(ConfigTest, ReadsTheWholeTestConfiguration)
{
    // The four timings differ from the defaults and from each other, so a swapped or ignored
    // setting cannot pass unnoticed.
    const Config config = Load(testsupport::TestConfigXml({ .stepInterval = 120,
                                                            .bombInterval = 900,
                                                            .bombChangeInterval = 300,
                                                            .bombPowerInterval = 80 }));
    EXPECT_TRUE(config.hasDocument);
    ExpectTimings(config.play.timings, { { 120 }, { 900 }, { 300 }, { 80 } });
    EXPECT_TRUE(config.cellsRead);
    // A CellRule lists index, passable, destructible, eatable and item, in that order.
    EXPECT_THAT(config.play.cells.cells,
                ElementsAre(CellRule { 0, true, false, true, Item::None }, CellRule { 1, false, false, false, Item::None },
                            CellRule { 2, false, true, false, Item::None },
                            CellRule { 101, true, false, true, Item::MoreBombs },
                            CellRule { 102, true, false, true, Item::BiggerBlast }));
    // Cells 0, 101 and 102 are eatable; 1 and 2 are not.
    EXPECT_EQ(config.play.cells.eatableCount, 3);
    // Looks stand in the same order as the rules above, so position i in both lists describes the
    // same cell.
    EXPECT_THAT(config.looks, ElementsAre(CellLook { 1, 1, 0, 0, "bg.bmp" }, CellLook { 1, 1, 0, 0, "wall.bmp" },
                                          CellLook { 1, 1, 0, 0, "block.bmp" },
                                          CellLook { 1, 1, 0, 0, "morebomb.bmp" },
                                          CellLook { 1, 1, 0, 0, "biggerpower.bmp" }));
    // This is the order of the pictures inside a player's array; other tests index into it by
    // number.
    const char* const pictures[] = { "Up1", "Up2", "Down1", "Down2", "Left1", "Left2", "Right1", "Right2" };
    for (size_t picture = 0; picture < 8; ++picture) {
        // Player 0 takes its pictures from Red and player 1 from Green.
        EXPECT_EQ(config.players[0][picture], Named("red" + std::string(pictures[picture]) + ".bmp"));
        EXPECT_EQ(config.players[1][picture], Named("green" + std::string(pictures[picture]) + ".bmp"));
    }
    EXPECT_THAT(config.bombs, ElementsAre(Named("bomb_start.bmp"), Named("bomb_act.bmp"),
                                          Named("blast_centre.bmp"), Named("blast_arm.bmp"),
                                          Named("blast_end.bmp")));
    EXPECT_EQ(config.panel, Named("panel.bmp"));
    EXPECT_THAT(m_folder.LogMessages(), IsEmpty());
}

// Picture elements are found at any depth, the first in document order; attribute names keep their case.
TEST_F(ConfigTest, PictureNamesAndTheLinesOfTheMissingOnes)
{
    // Each bomb element here shows a different outcome: Start occurs twice, Act has its attribute
    // in the wrong case, MStop has an empty name, RStop lies outside Bombs, and CStop is absent.
    // Red lies outside Players, while Green is in place but has only Up1.
    const Config config =
        Load("<Config><Bombs><A><B><Start Bitmap='deep.bmp'/></B></A><Start Bitmap='late.bmp'/>"
             "<Act bitmap='act.bmp'/><MStop Bitmap=''/></Bombs><RStop Bitmap='outside.bmp'/>"
             "<Players><Green Up1='g.bmp'/></Players><Red><Up1 Bitmap='x.bmp'/></Red></Config>");
    // The line names the step that failed: "path" when the element is not there, "tag" when the
    // element exists without the attribute. For Start, deep.bmp wins over late.bmp because it
    // comes first in the document, although it is nested deeper.
    EXPECT_THAT(config.bombs, ElementsAre(Named("deep.bmp"),
                                          Missing("Player node tag not find: @Bitmap"),
                                          Named(""),
                                          Missing("Player node path not find: Config//Bombs//RStop"),
                                          Missing("Player node path not find: Config//Bombs//CStop")));
    // Whether a picture was found depends on the missing line, not on the file name, which is
    // empty in both of these.
    EXPECT_TRUE(config.bombs[2].Found());
    EXPECT_FALSE(config.bombs[1].Found());
    EXPECT_EQ(config.players[0][0].missingLine, "Player node path not find: Config//Players//Red");
    EXPECT_EQ(config.players[1][0], Named("g.bmp"));
    // Index 5 is Left2, counting from Up1 at 0.
    EXPECT_EQ(config.players[1][5].missingLine, "Player node tag not find: @Left2");
    EXPECT_EQ(config.panel.missingLine, "Player node path not find: Config//ControlPanel");
    EXPECT_THAT(m_folder.LogMessages(), IsEmpty());
}

TEST_F(ConfigTest, ReadsEveryCellAttributeWithoutLoadingThePicture)
{
    // The folder holds no gone.bmp. The name is still taken over and nothing is logged, because
    // only the text is read.
    const Config config = Load(ConfigWithCells(Cell({ .index = "101", .canPass = "1", .canDestroy = "1",
                                                      .canEat = "1", .bitmap = "gone.bmp", .equipType = "morebomb" })));
    ASSERT_TRUE(config.cellsRead);
    EXPECT_THAT(config.play.cells.cells, ElementsAre(CellRule { 101, true, true, true, Item::MoreBombs }));
    EXPECT_THAT(config.looks, ElementsAre(CellLook { 1, 2, 3, 4, "gone.bmp" }));
    EXPECT_EQ(config.play.cells.eatableCount, 1);
    EXPECT_THAT(m_folder.LogMessages(), IsEmpty());
}

TEST_F(ConfigTest, OnlyTheSingleZeroIsAFalseFlag)
{
    // Flags are compared with exactly "0", without trimming and without reading them as a number,
    // so "00", " 0" and even "false" are true.
    const std::vector<std::pair<std::string, bool>> flags = {
        { "0", false }, { "1", true }, { "yes", true }, { "", true },
        { "00", true }, { " 0", true }, { "false", true }, { "0 ", true },
    };
    std::string cells;
    for (const auto& [text, expected] : flags)
        cells += Cell({ .canPass = text, .canDestroy = text, .canEat = text });
    const Config config = Load(ConfigWithCells(cells));
    ASSERT_TRUE(config.cellsRead);
    ASSERT_EQ(config.play.cells.cells.size(), flags.size());
    for (size_t i = 0; i < flags.size(); ++i) {
        SCOPED_TRACE("flag text '" + flags[i].first + "'");
        EXPECT_EQ(config.play.cells.cells[i].passable, flags[i].second);
        EXPECT_EQ(config.play.cells.cells[i].destructible, flags[i].second);
        EXPECT_EQ(config.play.cells.cells[i].eatable, flags[i].second);
    }
    // Only the first of the eight cells is not eatable, so 8 - 1 = 7.
    EXPECT_EQ(config.play.cells.eatableCount, static_cast<int32_t>(flags.size()) - 1);
}

TEST_F(ConfigTest, EquipTypeIgnoresCaseAndUnknownTextGivesNothing)
{
    // Letter case does not matter, but a leading space makes the name unknown. Unknown and empty
    // names give Item::None and the read goes on.
    const std::vector<std::pair<std::string, Item>> kinds = {
        { "bg", Item::None },       { "BG", Item::None },     { "morebomb", Item::MoreBombs },
        { "MoreBomb", Item::MoreBombs }, { "BIGGERPOWER", Item::BiggerBlast }, { "shield", Item::None },
        { " morebomb", Item::None }, { "", Item::None },
    };
    std::string cells;
    for (const auto& kind : kinds)
        cells += Cell({ .equipType = kind.first });
    const Config config = Load(ConfigWithCells(cells));
    ASSERT_EQ(config.play.cells.cells.size(), kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(config.play.cells.cells[i].item, kinds[i].second) << "EquipType '" << kinds[i].first << "'";
}

TEST_F(ConfigTest, CellsKeepDocumentOrderAndDuplicateIndexes)
{
    // The whitespace between the cells must not end the read. The pictures differ so that the two
    // cells with index 5 can be told apart in looks.
    const Config config =
        Load(ConfigWithCells("\n  " + Cell({ .index = "5", .canEat = "1", .bitmap = "a.bmp" }) + "\n\t  \n  " +
                             Cell({ .index = "5", .canEat = "0", .bitmap = "b.bmp" }) + "\n  " +
                             Cell({ .index = "2", .canEat = "1", .bitmap = "c.bmp", .equipType = "biggerpower" }) +
                             "\n"));
    ASSERT_TRUE(config.cellsRead);
    EXPECT_THAT(config.play.cells.cells,
                ElementsAre(CellRule { 5, true, false, true, Item::None }, CellRule { 5, true, false, false, Item::None },
                            CellRule { 2, true, false, true, Item::BiggerBlast }));
    ASSERT_EQ(config.looks.size(), 3u);
    // The second cell keeps its own picture, so an equal index neither merges nor replaces
    // entries.
    EXPECT_EQ(config.looks[1].picture, "b.bmp");
    EXPECT_EQ(config.play.cells.eatableCount, 2);
}

TEST_F(ConfigTest, UnreadableCellNumbersCountAsZero)
{
    // Each number is unreadable in its own way: a word, an empty text, a lone minus, a letter
    // before the digit, and a value beyond 32 bits. All become 0, whereas an unreadable timing
    // falls back to its default.
    const Config config = Load(ConfigWithCells(
        "<Cell Index='wall' RowCells='' ColumnCells='-' LeftCells='x1' TopCells='99999999999' CanPass='1' "
        "CanDestroy='0' CanEat='0' Bitmap='cell.bmp' EquipType='bg'/>"));
    ASSERT_TRUE(config.cellsRead);
    EXPECT_THAT(config.play.cells.cells, ElementsAre(CellRule { 0, true, false, false, Item::None }));
    EXPECT_THAT(config.looks, ElementsAre(CellLook { 0, 0, 0, 0, "cell.bmp" }));
}

// A child without all ten attributes (a comment has none) ends the read; the cells before it stay.
TEST_F(ConfigTest, ACellThatCannotBeReadEndsTheCatalogue)
{
    const std::string lacksEquipType = "<Cell Index='1' RowCells='1' ColumnCells='1' LeftCells='0' TopCells='0' "
                                       "CanPass='1' CanDestroy='0' CanEat='0' Bitmap='cell.bmp'/>";
    for (const std::string& bad : { std::string("<!-- walls -->"), lacksEquipType }) {
        SCOPED_TRACE(bad);
        // The bad child stands between two good cells: 7 has to survive and 8 must not appear.
        const Config config = Load(ConfigWithCells(Cell({ .index = "7", .canEat = "1" }) + bad + Cell({ .index = "8" })));
        EXPECT_FALSE(config.cellsRead);
        EXPECT_THAT(config.play.cells.cells, ElementsAre(CellRule { 7, true, false, true, Item::None }));
        // Rules and looks stop at the same cell, so the two lists keep equal lengths after a
        // failed read.
        EXPECT_EQ(config.looks.size(), 1u);
        EXPECT_EQ(config.play.cells.eatableCount, 1);
    }
    EXPECT_THAT(m_folder.LogMessages(), IsEmpty());
}

TEST_F(ConfigTest, EmptyCellsGiveAnEmptyCatalogue)
{
    // An empty Cells element still counts as read; cellsRead is what separates it from a document
    // without one.
    const Config config = Load(ConfigWithCells(""));
    EXPECT_TRUE(config.cellsRead);
    EXPECT_THAT(config.play.cells.cells, IsEmpty());
    EXPECT_EQ(config.play.cells.eatableCount, 0);
}

TEST_F(ConfigTest, NoCellsElementReadsNoCatalogue)
{
    // Cells counts only inside Map, so the second document fails like the first. The third is not
    // well formed and offers no elements at all.
    for (const char* xml : { "<Config><Map/></Config>", "<Config><Cells/></Config>", "<Config>" }) {
        SCOPED_TRACE(xml);
        const Config config = Load(xml);
        EXPECT_FALSE(config.cellsRead);
        EXPECT_THAT(config.play.cells.cells, IsEmpty());
        EXPECT_THAT(config.looks, IsEmpty());
        EXPECT_EQ(config.play.cells.eatableCount, 0);
    }
}

}  // namespace
