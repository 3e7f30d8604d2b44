/*
 * Checks how the game's texts are looked up in a message catalogue. Texts::Load returns a Texts
 * object even when it fails, with the reason in a string; calling the object gives the translation
 * or else the text passed in, while Find gives nothing for a text without a translation. Small
 * catalogues, good and damaged, go through a temporary folder and the shipped ones are read from
 * the data folder. The last test starts the game to see which panel picture a language leads to.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/GuideTexts.h"
#include "graphics/Texts.h"
#include "support/Bmp.h"
#include "support/GameData.h"
#include "support/GameFixture.h"
#include "support/MoFile.h"
#include "support/TempAppFolder.h"

namespace {

using testsupport::MakeMoFile;

// Every text the game draws as written, and its name.
struct WrittenText {
    const char* name;
    std::string_view bytes;
};
const std::vector<WrittenText> kWrittenTexts {
    { "red wins", kRedWinsText },
    { "blue wins", kBlueWinsText },
    { "draw", kDrawText },
    { "status label", kStatusLabel },
    { "milliseconds", kMillisecondsUnit },
    { "waiting for the joiner", kWaitingForJoinerText },
    { "port label", kPortLabel },
    { "join code label", kJoinCodeLabel },
    { "other player left", kOtherPlayerLeftText },
    { "connection lost", kConnectionLostText },
    { "games apart", kGamesApartText },
    { "red wins the match", kRedWinsMatchText },
    { "blue wins the match", kBlueWinsMatchText },
    { "time left", kTimeLeftLabel },
    { "guide: two players", kGuideTwoPlayersText },
    { "guide: against the computer", kGuideAgainstComputerText },
    { "guide: opponent label", kGuideOpponentLabel },
    { "guide: the chaser", kGuideChaserName },
    { "guide: the bomber", kGuideBomberName },
    { "guide: press", kGuidePressLabel },
    { "guide: to start", kGuideToStartText },
    { "guide: or the pad", kGuideOrPadLabel },
    { "guide: paused", kGuidePausedText },
    { "guide: muted", kGuideMutedText },
    { "guide: mode label", kGuideModeLabel },
    { "guide: red wins", kGuideRedWinsText },
    { "guide: green wins", kGuideGreenWinsText },
    { "guide: draw", kGuideDrawText },
    { "guide: new game", kGuideNewGameText },
    { "guide: bombs label", kGuideBombsLabel },
    { "guide: reach label", kGuideReachLabel },
    { "guide: score label", kGuideScoreLabel },
    { "guide: round time label", kGuideRoundTimeLabel },
    { "guide: seconds", kGuideSecondsUnit },
};

TEST(Texts, WithoutACatalogueEveryTextIsAsWritten)
{
    const Texts texts;
    EXPECT_EQ(texts(kDrawText), kDrawText);
    // Only Find tells a text without a translation from one translated to itself; the call above
    // gives the same bytes for both.
    EXPECT_EQ(texts.Find(kDrawText), std::nullopt);
    EXPECT_EQ(Texts::AsWritten()(kStatusLabel), kStatusLabel);
}

// In either byte order: what the catalogue translates is translated, an entry left untranslated and a
// text it does not hold are as written.
TEST(Texts, ACatalogueTranslatesWhatItHoldsAndLeavesTheRestAsWritten)
{
    testsupport::TempAppFolder folder;
    for (const bool bigEndian : { false, true }) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        folder.Write("texts.mo", MakeMoFile({ { kDrawText, "Draw" }, { kRedWinsText, "" }, { "two\nlines", "2\n2" } }, bigEndian));
        // Not empty, so that the check below proves a successful load clears the string.
        std::string problem = "before";
        const Texts texts = Texts::Load(folder.PathOf("texts.mo"), problem);
        EXPECT_EQ(problem, "");
        EXPECT_EQ(texts(kDrawText), "Draw");
        EXPECT_EQ(texts("two\nlines"), "2\n2");
        EXPECT_EQ(texts.Find(kRedWinsText), std::nullopt);
        EXPECT_EQ(texts(kRedWinsText), kRedWinsText);
        EXPECT_EQ(texts(kBlueWinsText), kBlueWinsText);
        // The empty text is the key of the catalogue's header, which must not come out as a
        // translation.
        EXPECT_EQ(texts(""), "");
        // The header and the entry with an empty translation are not counted.
        EXPECT_EQ(texts.Count(), 2u);
    }
}

// Writes the word in little-endian order into a copy, so the caller's catalogue stays good for the
// next case: 0x950412DF at offset 0 becomes DF 12 04 95. The offset can be at most the size less
// 4.
std::string WithWord(std::string bytes, size_t offset, uint32_t word)
{
    for (size_t i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<char>(word >> (8 * i) & 0xFF);
    return bytes;
}

// A catalogue that cannot be read, or is damaged anywhere, gives none of its texts and says why.
TEST(Texts, ACatalogueThatCannotBeReadOrIsDamagedLeavesEveryTextAsWritten)
{
    // Two entries are given but the file has three: the header, whose msgid is empty, is text 0,
    // so the texts given here are 1 and 2 in the messages below.
    const std::string good = MakeMoFile({ { kDrawText, "Draw" }, { kRedWinsText, "Red wins" } });
    // header 28 bytes, three entries: msgids at 28, msgstrs at 52, strings from 76
    struct Case {
        const char* name;
        std::string bytes;  // written as the file unless the case makes something else there
        std::string problem;
    };
    // A table entry is a length word, then an offset word: 36 is the length of msgid 1 (28 + 8)
    // and 64 the offset of msgstr 1 (52 + 8 + 4). With values near 2^32, an end summed in 32 bits
    // would wrap to a small number and seem to fit. With 0x7FFFFFFF texts the three real ones
    // pass, so text 3 is the first to fail. The last case is 1048577 bytes long, one over the
    // limit.
    const std::vector<Case> cases {
        { "missing", "", "cannot be read (No such file or directory)" },
        { "a folder", "", "is not a file" },
        { "empty", "", "is not a message catalogue" },
        { "shorter than its header", good.substr(0, 27), "is not a message catalogue" },
        { "another magic number", WithWord(good, 0, 0x950412DF), "is not a message catalogue" },
        { "a newer format", WithWord(good, 4, 2u << 16), "is a catalogue of a newer format" },
        { "cut short", good.substr(0, good.size() - 4), "is damaged: text 2 lies outside the file" },
        { "a text without its end", good.substr(0, good.size() - 1) + "x", "is damaged: text 2 lies outside the file" },
        { "the file ending with the last text", good.substr(0, good.size() - 1), "is damaged: text 2 lies outside the file" },
        { "a text far past the end", WithWord(good, 64, 0xFFFFFFF0), "is damaged: text 1 lies outside the file" },
        { "a text as long as can be", WithWord(good, 36, 0xFFFFFFFF), "is damaged: text 1 lies outside the file" },
        { "more texts than the file holds", WithWord(good, 8, 0x7FFFFFFF), "is damaged: text 3 lies outside the file" },
        { "tables past the end", WithWord(good, 12, 0xFFFFFFFC), "is damaged: text 0 lies outside the file" },
        { "texts of another encoding", MakeMoFile({ { "", "Content-Type: text/plain; charset=UTF-8\n" }, { kDrawText, "Draw" } }),
          "does not say its texts are GBK" },
        { "no header", MakeMoFile({ { "", "" }, { kDrawText, "Draw" } }), "does not say its texts are GBK" },
        { "too large", good + std::string((1 << 20) - good.size() + 1, '\0'), "is larger than 1048576 bytes" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempAppFolder folder;
        const std::string name(c.name);
        // Two cases are told by their names, because no file content can stand for a folder or for
        // nothing at the path.
        if (name == "a folder")
            folder.MakeFolder("texts.mo");
        else if (name != "missing")
            folder.Write("texts.mo", c.bytes);
        std::string problem;
        const Texts texts = Texts::Load(folder.PathOf("texts.mo"), problem);
        EXPECT_EQ(problem, c.problem);
        // Texts before the damage are dropped too: when text 2 is cut short, text 1 is not kept
        // either.
        EXPECT_EQ(texts.Count(), 0u);
        EXPECT_EQ(texts(kDrawText), kDrawText);
    }
}

// The catalogues the build compiles: the Chinese one holds every text byte for byte as the game writes
// it, the English one translates every one of them (in ASCII, which is GBK too).
TEST(ShippedCatalogues, ChineseHoldsTheTextsAsWrittenAndEnglishTranslatesEachOne)
{
    std::string problem;
    const Texts chinese = Texts::Load(Texts::CataloguePath(KABLOOM_DATA_DIR, "zh"), problem);
    ASSERT_EQ(problem, "");
    const Texts english = Texts::Load(Texts::CataloguePath(KABLOOM_DATA_DIR, "en"), problem);
    ASSERT_EQ(problem, "");
    EXPECT_EQ(chinese.Count(), english.Count());
    for (const WrittenText& text : kWrittenTexts) {
        SCOPED_TRACE(text.name);
        // Find is needed here, since the call operator would return the same bytes for a text the
        // catalogue lacks.
        EXPECT_EQ(chinese.Find(text.bytes), text.bytes);
        const std::optional<std::string_view> translated = english.Find(text.bytes);
        ASSERT_TRUE(translated);
        EXPECT_NE(*translated, text.bytes);
        // A byte of 0x80 or more fails whether char is signed (negative, so below the space) or
        // unsigned (above the tilde). A line break fails as well.
        for (const char c : *translated)
            EXPECT_TRUE(c >= ' ' && c <= '~') << *translated;
    }
}

using PanelLanguage = testsupport::GameFixture;

// The panel of the language is its own picture, in a folder named after it; a language without one, and
// the language the texts are written in, draw the panel as written.
TEST_F(PanelLanguage, IsThePictureOfTheLanguageElseThePanelAsWritten)
{
    constexpr uint32_t kEnglishPanel = 0x203070;
    struct Case {
        const char* language;
        uint32_t panel;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases {
        { "en", kEnglishPanel, {} },
        { "zh", testsupport::colours::Panel, {} },
        { "fr", testsupport::colours::Panel, { "Panel: no picture Image/fr/panel.bmp, drawing Image/panel.bmp" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        testsupport::WriteGameData(folder, {}, testsupport::OpenFieldMap());
        folder.Write("Image/en/panel.bmp", testsupport::MakeSolidBmp24(160, 600, kEnglishPanel));
        // With a picture in the zh folder too, the case shows that zh passes it over, not merely
        // that it has none.
        folder.Write("Image/zh/panel.bmp", testsupport::MakeSolidBmp24(160, 600, kEnglishPanel));
        // The folder is shared by all the cases, so lines logged by an earlier one would otherwise
        // be compared again.
        folder.ClearLog();
        language = c.language;
        StartGameWithConfig(testsupport::TestConfigXml(), testsupport::OpenFieldMap(), false);
        Frame();
        EXPECT_EQ(ShownPixel(700, 300), c.panel);
        // Only the panel's own lines are compared. For zh there are none, as the panel as written
        // is its proper picture and not a fallback.
        std::vector<std::string> lines;
        for (const std::string& line : folder.LogMessages())
            if (line.rfind("Panel", 0) == 0)
                lines.push_back(line);
        EXPECT_EQ(lines, c.lines);
    }
}

}  // namespace
