/*
 * Checks how TheConfig() loads Config.xml, hands out the parsed document and answers the four
 * timing getters. Init looks for the file and parses it; a getter then looks up its setting when
 * called, and logs a line if a loaded document does not contain it. Log checks therefore come
 * after the getter calls. The configuration object is shared, so the fixture renews it around each
 * test and InitWith does the writing and loading.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "config/GameConfig.h"
#include "support/Fifo.h"
#include "support/TempAppFolder.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testsupport::TempAppFolder;

// The four getter results as one value, so that a single comparison covers them all.
struct Timings {
    int32_t step;
    int32_t bomb;
    int32_t change;
    int32_t power;
    bool operator==(const Timings&) const = default;
};

// Stands in the same namespace as Timings so that GoogleTest finds it by argument-dependent
// lookup.
void PrintTo(const Timings& t, std::ostream* out)
{
    *out << "{" << t.step << ", " << t.bomb << ", " << t.change << ", " << t.power << "}";
}

constexpr Timings kDefaults { 500, 2500, 2500, 200 };

// A braced list is evaluated from left to right, so the getters run, and log, in the order of
// kEveryTimingLine. Reordering them would break the log comparisons.
Timings ReadTimings()
{
    const GameConfig& config = TheConfig();
    return { config.GetStepInterval(), config.GetBombInterval(), config.GetBombChangeInterval(),
             config.GetBombPowerInterval() };
}

// The lines one ReadTimings call leaves when the document has none of the settings.
const std::vector<std::string> kEveryTimingLine = {
    "GetStepInterval error", "GetBombInterval error", "GetBombChangeInterval error", "GetBombPowerInterval error",
};

class GameConfigTest : public testing::Test {
protected:
    void SetUp() override { RenewConfig(); }
    void TearDown() override { RenewConfig(); }

    // Returns Init's own result: true for a well-formed document, even if none of the expected
    // settings are in it.
    bool InitWith(const std::string& xml)
    {
        m_folder.Write("Config.xml", xml);
        return TheConfig().Init();
    }

    TempAppFolder m_folder;
};

TEST_F(GameConfigTest, MissingFileShowsTheHintAndLeavesNoDocument)
{
    EXPECT_FALSE(TheConfig().Init());
    const auto boxes = testsupport::TakeMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Config.xml is not exist,please check it!");
    EXPECT_EQ(boxes[0].caption, "Hint");
    EXPECT_FALSE(TheConfig().GetDocument());
    EXPECT_EQ(ReadTimings(), kDefaults);
    // With no document at all the getters give their defaults silently; the error lines need a
    // document that lacks the setting.
    EXPECT_THAT(m_folder.LogMessages(), IsEmpty());
}

TEST_F(GameConfigTest, FolderNamedConfigXmlCountsAsMissing)
{
    // A directory of that name is treated like no file: the hint appears and there is no document.
    m_folder.MakeFolder("Config.xml");
    EXPECT_FALSE(TheConfig().Init());
    const auto boxes = testsupport::TakeMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Config.xml is not exist,please check it!");
    EXPECT_FALSE(TheConfig().GetDocument());
}

TEST_F(GameConfigTest, NotWellFormedGivesAnEmptyDocumentAndLoggedDefaults)
{
    for (const char* xml : { "<Config><StepInterval>300</StepInterval>", "<Config a='1' a='2'/>",
                             "<Config/><Config/>", "<Config/>text", "" }) {
        SCOPED_TRACE(xml);
        // Both resets belong to the loop: a fresh configuration for this document, and an empty
        // log so that the lines of the previous one are not counted again.
        RenewConfig();
        m_folder.ClearLog();
        EXPECT_FALSE(InitWith(xml));
        EXPECT_THAT(testsupport::TakeMessageBoxes(), IsEmpty());
        // Init failed, yet a document exists. It is empty, which is why the getters below log
        // where they stay silent without a file.
        EXPECT_TRUE(TheConfig().GetDocument());
        EXPECT_EQ(ReadTimings(), kDefaults);
        EXPECT_EQ(m_folder.LogMessages(), kEveryTimingLine);
    }
}

// A named pipe is a Config.xml that cannot be read, as an unreadable file is: never a wait for a writer.
TEST_F(GameConfigTest, NamedPipeIsAFileThatCannotBeRead)
{
    // The pipe must be in place before Init and outlive it, so that ReaderWaited can report
    // whether opening it blocked.
    const testsupport::WatchedFifo pipe(m_folder.PathOf("Config.xml"));
    EXPECT_FALSE(TheConfig().Init());
    EXPECT_THAT(testsupport::TakeMessageBoxes(), IsEmpty());
    EXPECT_TRUE(TheConfig().GetDocument());
    EXPECT_EQ(ReadTimings(), kDefaults);
    EXPECT_EQ(m_folder.LogMessages(), kEveryTimingLine);
    EXPECT_FALSE(pipe.ReaderWaited());
}

TEST_F(GameConfigTest, RootNamedInLowerCaseMatchesNothing)
{
    // The document is well formed, so Init succeeds; names are matched with their case, so no path
    // starting at Config finds anything.
    EXPECT_TRUE(InitWith("<config><StepInterval>300</StepInterval></config>"));
    EXPECT_EQ(ReadTimings(), kDefaults);
    EXPECT_EQ(m_folder.LogMessages(), kEveryTimingLine);
}

TEST_F(GameConfigTest, ReadsTheTimingsAsTheyStand)
{
    // Covers surrounding spaces, a repeated element where the first one counts, a negative number,
    // a trailing unit and a zero.
    EXPECT_TRUE(InitWith("<?xml version='1.0'?>\n<!-- tuning -->\n<Config>\n"
                         "  <StepInterval> 300 </StepInterval>\n"
                         "  <StepInterval>400</StepInterval>\n"
                         "  <Bombs>\n"
                         "    <BombInterval>-20</BombInterval>\n"
                         "    <BombChangeInterval>300ms</BombChangeInterval>\n"
                         "    <BombPowerInterval>0</BombPowerInterval>\n"
                         "  </Bombs>\n</Config>\n"));
    EXPECT_EQ(ReadTimings(), (Timings { 300, -20, 300, 0 }));
    EXPECT_THAT(m_folder.LogMessages(), IsEmpty());
}

TEST_F(GameConfigTest, ElementTextJoinsAllTextBelowIt)
{
    // The pieces 3, 0, 0 and 7 are joined across the comment, the nested element and the CDATA
    // section before the number is read.
    EXPECT_TRUE(InitWith("<Config><StepInterval>3<!-- c -->0<b>0</b><![CDATA[7]]></StepInterval></Config>"));
    EXPECT_EQ(TheConfig().GetStepInterval(), 3007);
}

TEST_F(GameConfigTest, TimingsUseDirectChildSteps)
{
    // BombInterval sits one level too deep and StepInterval under the wrong parent, so neither is
    // found; BombChangeInterval is where it belongs and gives 150.
    EXPECT_TRUE(InitWith("<Config><Bombs><Group><BombInterval>100</BombInterval></Group>"
                         "<BombChangeInterval>150</BombChangeInterval></Bombs>"
                         "<Other><StepInterval>50</StepInterval></Other></Config>"));
    EXPECT_EQ(ReadTimings(), (Timings { 500, 2500, 150, 200 }));
    EXPECT_THAT(m_folder.LogMessages(),
                ElementsAre("GetStepInterval error", "GetBombInterval error", "GetBombPowerInterval error"));
}

TEST_F(GameConfigTest, UnreadableNumberGivesTheDefaultWithoutALine)
{
    // These elements exist, so no line is logged. Their texts give no usable number: a word, a
    // value too large for 32 bits, nothing, and a lone minus.
    EXPECT_TRUE(InitWith("<Config><StepInterval>fast</StepInterval><Bombs><BombInterval>99999999999</BombInterval>"
                         "<BombChangeInterval/><BombPowerInterval>-</BombPowerInterval></Bombs></Config>"));
    EXPECT_EQ(ReadTimings(), kDefaults);
    EXPECT_THAT(m_folder.LogMessages(), IsEmpty());
}

TEST_F(GameConfigTest, EveryCallOfAMissingSettingLogsAgain)
{
    EXPECT_TRUE(InitWith("<Config/>"));
    // A failed lookup is not remembered, so three calls leave three lines.
    TheConfig().GetStepInterval();
    TheConfig().GetStepInterval();
    TheConfig().GetStepInterval();
    EXPECT_THAT(m_folder.LogMessages(),
                ElementsAre("GetStepInterval error", "GetStepInterval error", "GetStepInterval error"));
}

TEST_F(GameConfigTest, DocumentSelectsAtAnyDepthWithDoubleSlash)
{
    EXPECT_TRUE(InitWith("<Config><Bombs><A><B><Start Bitmap='deep.bmp'/></B></A><Start Bitmap='late.bmp'/></Bombs>"
                         "<Start Bitmap='outside.bmp'/></Config>"));
    const auto document = TheConfig().GetDocument();
    ASSERT_TRUE(document);
    // A double slash matches at any depth. The result is the first match in document order, so the
    // nested deep.bmp comes before late.bmp, and the Start outside Bombs does not qualify.
    const platform::XmlNode start = document->SelectSingleNode("Config//Bombs//Start");
    ASSERT_TRUE(start);
    EXPECT_TRUE(start.IsElement());
    const platform::XmlNode bitmap = start.SelectSingleNode("@Bitmap");
    ASSERT_TRUE(bitmap);
    EXPECT_TRUE(bitmap.IsAttribute());
    EXPECT_EQ(bitmap.Text(), "deep.bmp");
    EXPECT_FALSE(start.SelectSingleNode("@bitmap"));
    // Config has a direct child Start, but no Bombs lies inside it, so the steps must match in the
    // order given.
    EXPECT_FALSE(document->SelectSingleNode("Config/Start/Bombs"));
}

TEST_F(GameConfigTest, FreeDropsTheDocument)
{
    EXPECT_TRUE(InitWith("<Config><StepInterval>300</StepInterval></Config>"));
    // Taken before Free so that the last line can show the document living on through this
    // reference.
    const auto held = TheConfig().GetDocument();
    TheConfig().Free();
    EXPECT_FALSE(TheConfig().GetDocument());
    // After Free the getter behaves as if nothing had been loaded: the default instead of 300, and
    // no log line.
    EXPECT_EQ(TheConfig().GetStepInterval(), 500);
    EXPECT_THAT(m_folder.LogMessages(), IsEmpty());
    EXPECT_TRUE(held->SelectSingleNode("Config/StepInterval"));  // a reference handed out stays valid
}

}  // namespace
