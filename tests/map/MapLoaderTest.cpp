/*
 * Checks how a map file becomes a Field. MapFolder::Read gives the text of a named file, or
 * nothing if it cannot be read, and ReadMapText puts the first line into the background index and
 * the following lines into the rows. The table of cases starts from a field of known values, which
 * shows the squares a text leaves alone. Separate tests try a folder, a named pipe, which a
 * Session must also refuse, and a fresh field.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "map/Field.h"
#include "map/MapFolder.h"
#include "map/MapText.h"
#include "platform/Window.h"
#include "shell/Session.h"
#include "support/Fifo.h"
#include "support/GameData.h"
#include "support/HeadlessWindow.h"
#include "support/TempAppFolder.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testsupport::TempAppFolder;

// Not 0, because a piece without digits reads as 0 and has to differ from a square left alone.
constexpr int32_t kBefore = 7;            // every square holds this before the load
constexpr int32_t kBackgroundBefore = 9;  // and this is the background index

using Grid = std::vector<std::vector<int32_t>>;

Grid GridBefore()
{
    return Grid(13, std::vector<int32_t>(15, kBefore));
}

// Row r, column c holds r * 15 + c.
std::string NumberedRow(int row, int columns = 15)
{
    std::string line;
    for (int column = 0; column < columns; ++column) {
        if (column)
            line += '-';
        // The factor stays 15 whatever the length: NumberedRow(0, 16) ends in 15, which would be
        // the first number of row 1, and the case using it expects row 1 to stay at 7.
        line += std::to_string(row * 15 + column);
    }
    return line;
}

std::string NumberedMap(const std::string& lineEnd)
{
    std::string text = "3" + lineEnd;
    for (int row = 0; row < 13; ++row)
        text += NumberedRow(row) + lineEnd;
    return text;
}

Grid NumberedGrid()
{
    Grid grid = GridBefore();
    for (int row = 0; row < 13; ++row)
        for (int column = 0; column < 15; ++column)
            grid[row][column] = row * 15 + column;
    return grid;
}

// The grid before the load with the first values of some rows replaced.
Grid With(std::vector<std::pair<int, std::vector<int32_t>>> rows)
{
    // Squares without a value stay at 7: { 0, { 5 } } makes row 0 read 5, 7, 7 and so on. Rows
    // have to be below 13 with at most 15 values, since [] does not check the index.
    Grid grid = GridBefore();
    for (const auto& [row, values] : rows)
        for (size_t column = 0; column < values.size(); ++column)
            grid[row][column] = values[column];
    return grid;
}

Field FieldBefore()
{
    Field field;
    field.cells.fill(kBefore);
    field.background = kBackgroundBefore;
    return field;
}

Grid GridOf(const Field& field)
{
    Grid grid(Field::kRows, std::vector<int32_t>(Field::kColumns));
    for (int32_t row = 0; row < Field::kRows; ++row)
        for (int32_t column = 0; column < Field::kColumns; ++column)
            grid[row][column] = field.At(Square{ row, column });
    return grid;
}

struct LoadCase {
    const char* name;
    std::optional<std::string> file;  // none: no file at all
    // True for an empty file, which sets the background to 0, and false for a missing one, which
    // leaves it at 9.
    bool loaded;
    int32_t background;
    Grid grid;
};

void PrintTo(const LoadCase& c, std::ostream* out)
{
    *out << c.name;
}

// Every row the same first values.
std::vector<std::pair<int, std::vector<int32_t>>> EveryRow(const std::vector<int32_t>& values)
{
    std::vector<std::pair<int, std::vector<int32_t>>> rows;
    for (int row = 0; row < 13; ++row)
        rows.push_back({ row, values });
    return rows;
}

// 199 characters on every line, then CR LF.
std::string LongestLines()
{
    // 198 spaces and one digit, or 194 and five, make 199 characters. With CR LF each of the 14
    // lines takes 201 bytes, 2814 in all, so a Read that gave out fewer would lose the end of the
    // map.
    std::string text = std::string(198, ' ') + "3\r\n";
    for (int row = 0; row < 13; ++row)
        text += std::string(194, ' ') + "12345\r\n";
    return text;
}

std::vector<LoadCase> LoadCases()
{
    // Padding that places a number at the limit of 199 characters: 194 spaces and 12345 just fit,
    // one more space leaves 1234, and 196 spaces leave 123 of 123456.
    const std::string spaces196(196, ' ');
    const std::string spaces194(194, ' ');
    // A dash both separates and signs: in 1--5-6 the first one ends the 1, the second belongs to
    // the 5, and the row stops after -5. An empty line skips only its own row, so the 1 after it
    // lands in row 1, while after a cut line the later rows stay at 7.
    return {
        { "WellFormed", NumberedMap("\n"), true, 3, NumberedGrid() },
        { "CrLfLineEnds", NumberedMap("\r\n"), true, 3, NumberedGrid() },
        { "LastLineWithoutLineFeed", "3\n" + NumberedRow(0), true, 3, With({ { 0, NumberedGrid()[0] } }) },
        { "OneNumberOnARow", "3\n5\n", true, 3, With({ { 0, { 5 } } }) },
        { "SixteenNumbersKeepFifteen", "3\n" + NumberedRow(0, 16) + "\n", true, 3, With({ { 0, NumberedGrid()[0] } }) },
        { "TrailingDashIsHarmless", "3\n1-2-\n", true, 3, With({ { 0, { 1, 2 } } }) },
        { "LeadingDashIsASignAndEndsTheLine", "3\n-4-5-6\n", true, 3, With({ { 0, { -4 } } }) },
        { "DoubleDashMakesTheNextNumberNegativeAndEndsTheLine", "3\n1--5-6\n", true, 3, With({ { 0, { 1, -5 } } }) },
        { "SpacesBeforeNumbersAreSkipped", "  3\n 1- 2-\t3\n", true, 3, With({ { 0, { 1, 2, 3 } } }) },
        { "PieceWithoutDigitsReadsAsZero", "x\n1-ab-3\n", true, 0, With({ { 0, { 1, 0, 3 } } }) },
        { "EmptyRowLineKeepsItsRow", "3\n\n1\n", true, 3, With({ { 1, { 1 } } }) },
        { "EmptyRowLineWithCrLfKeepsItsRow", "3\r\n\r\n1\r\n", true, 3, With({ { 1, { 1 } } }) },
        { "LineOf199CharactersIsReadWhole", "3\n" + spaces194 + "12345\n6\n", true, 3, With({ { 0, { 12345 } }, { 1, { 6 } } }) },
        { "CarriageReturnIsNotCountedInTheLine", "3\r\n" + spaces194 + "12345\r\n6\r\n", true, 3, With({ { 0, { 12345 } }, { 1, { 6 } } }) },
        { "LineOf200CharactersIsCut", "3\n" + spaces194 + " 12345\n6\n", true, 3, With({ { 0, { 1234 } } }) },
        // cut after 199 characters: the number is read as 123, and no later line is read
        { "LongLineIsCutAndLaterLinesReadEmpty", "3\n" + spaces196 + "123456" + std::string(48, '-') + "\n4\n5\n", true, 3,
          With({ { 0, { 123 } } }) },
        { "LongFirstLineLeavesTheGrid", std::string(210, '1') + "\n" + NumberedRow(0) + "\n", true, 0, GridBefore() },
        { "EmptyFile", "", true, 0, GridBefore() },
        // every line at its longest, with CR LF: the whole of it is read
        { "LongestLinesWithCrLf", LongestLines(), true, 3, With(EveryRow({ 12345 })) },
        { "MissingFile", std::nullopt, false, kBackgroundBefore, GridBefore() },
    };
}

class MapLoaderTest : public testing::TestWithParam<LoadCase> {};

// A map file as a new game reads it: the folder hands out its first bytes, and the text fills the field.
TEST_P(MapLoaderTest, Loads)
{
    const LoadCase& c = GetParam();
    TempAppFolder folder;
    folder.MakeFolder("map");
    if (c.file)
        folder.Write("map/test.map", *c.file);
    Field field = FieldBefore();

    MapFolder maps(folder.PathOf("map"));
    const std::optional<std::string> text = maps.Read("test.map");
    EXPECT_EQ(text.has_value(), c.loaded);
    // Without a text the field is not touched, which is why MissingFile expects the values from
    // before.
    if (text)
        ReadMapText(*text, field);
    EXPECT_EQ(field.background, c.background);
    EXPECT_EQ(GridOf(field), c.grid);
    // Neither call logs anything; for a map that cannot be read, the messages appear when a
    // session starts, as in the pipe test.
    EXPECT_FALSE(folder.Exists("gamelog.txt"));
}

INSTANTIATE_TEST_SUITE_P(Files, MapLoaderTest, testing::ValuesIn(LoadCases()),
                         [](const testing::TestParamInfo<LoadCase>& test) { return std::string(test.param.name); });

TEST(MapLoader, AFolderIsNoMapFile)
{
    TempAppFolder folder;
    folder.MakeFolder("map/folder.map");
    EXPECT_EQ(MapFolder(folder.PathOf("map")).Read("folder.map"), std::nullopt);
}

// The game lists a pipe as a map file, cannot read it, and says so without waiting for a writer.
TEST(MapLoader, ANamedPipeIsAMapThatCannotBeOpened)
{
    TempAppFolder folder;
    testsupport::WriteGameData(folder, {}, "");
    folder.MakeFolder("map");
    // Made before the first Read and asked at the very end, so it covers both the direct call and
    // the session's.
    const testsupport::WatchedFifo pipe(folder.PathOf("map/pipe.map"));
    // The pipe is the only map listed, so the session has no other to load.
    EXPECT_EQ(MapFolder(folder.PathOf("map")).List(), std::vector<std::string>{ "pipe.map" });
    EXPECT_EQ(MapFolder(folder.PathOf("map")).Read("pipe.map"), std::nullopt);

    const testsupport::HeadlessWindow headless;
    ASSERT_NE(headless.Get(), nullptr);
    Session session(headless.Get(), 800, 600, LoadConfig(folder.Path()), std::string{});
    EXPECT_FALSE(session.Init());
    EXPECT_THAT(folder.LogMessages(), ElementsAre("Load map file error", "LoadMap error", "GameStatus Init error"));
    EXPECT_FALSE(pipe.ReaderWaited());
}

TEST(MapLoader, AFreshFieldIsClearedAndKeepsItsSize)
{
    Field field;
    EXPECT_EQ(GridOf(field), Grid(13, std::vector<int32_t>(15, 0)));
    EXPECT_EQ(field.background, 0);
    // Seventeen numbers for fifteen columns: 16 and 17 are dropped and do not run on into row 1,
    // whose first square stays 0.
    ReadMapText("3\n1-2-3-4-5-6-7-8-9-10-11-12-13-14-15-16-17\n", field);
    EXPECT_EQ(field.At({ 0, 14 }), 15);
    EXPECT_EQ(field.At({ 1, 0 }), 0);
    EXPECT_EQ(field.background, 3);
}

}  // namespace
