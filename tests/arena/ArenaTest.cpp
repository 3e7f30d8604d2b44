/*
 * Tests the arena from its command line to its figures. The first tests check ParseArenaCommand
 * and FiguresLine alone, without playing a round. The ShippedArena tests play whole rounds through
 * RunArena on the maps and rules of the data folder, so a change to those can move the expected
 * figures as well as a change to the code.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "arena/Arena.h"
#include "config/Config.h"
#include "map/MapFolder.h"

namespace {

TEST(ArenaCommand, RefusesBadOptionsWithTheReason)
{
    struct Case {
        std::vector<std::string> arguments;
        const char* error;  // a part of the message
    };
    // Each case breaks one thing: a needed option left out, a number that is zero or not a number,
    // an unknown level, a level on a player that takes none, an unknown player, a player on the
    // wrong side, a missing value or an unknown option. Only a part of the message is compared, so
    // the words around it may change.
    const std::vector<Case> cases = {
        { { "--rounds", "5", "--red", "bomber" }, "--rounds, --red and --green are needed" },
        { { "--rounds", "0", "--red", "idle", "--green", "idle" }, "--rounds takes" },
        { { "--rounds", "x5", "--red", "idle", "--green", "idle" }, "not 'x5'" },
        { { "--rounds", "5", "--red", "bomber:expert", "--green", "idle" }, "--red takes" },
        { { "--rounds", "5", "--red", "idle:hard", "--green", "idle" }, "--red takes" },
        { { "--rounds", "5", "--red", "idle", "--green", "robot" }, "--green takes" },
        { { "--rounds", "5", "--red", "chaser", "--green", "idle" }, "the chaser plays green only" },
        { { "--rounds", "5", "--red", "idle", "--green", "idle", "--seed" }, "'--seed' needs a value" },
        { { "--rounds", "5", "--red", "idle", "--green", "idle", "--round-seconds", "0" }, "--round-seconds takes" },
        { { "--rounds", "5", "--red", "idle", "--green", "idle", "--fast" }, "unknown option '--fast'" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const ArenaCommand command = ParseArenaCommand(c.arguments);
        EXPECT_FALSE(command.options);
        EXPECT_NE(command.error.find(c.error), std::string::npos) << command.error;
    }

    // Every option is given once, with different numbers (3, 9 and 30), so a value stored in the
    // wrong field shows up.
    const ArenaCommand good = ParseArenaCommand({ "--rounds", "3", "--red", "bomber:hard", "--green", "wanderer",
                                                  "--map", "lanes", "--seed", "9", "--round-seconds", "30" });
    ASSERT_TRUE(good.options) << good.error;
    EXPECT_EQ(good.options->rounds, 3u);
    EXPECT_EQ(good.options->red.kind, ArenaKind::Bomber);
    EXPECT_EQ(good.options->red.level, BomberLevel::Hard);
    EXPECT_EQ(good.options->green.kind, ArenaKind::Wanderer);
    EXPECT_EQ(good.options->map, "lanes");
    EXPECT_EQ(good.options->seed, 9u);
    EXPECT_EQ(good.options->roundSeconds, 30u);
}

TEST(ArenaFigures, LineHasTheFixedForm)
{
    // The line rounds to a tenth of a second: 50100 ms over 4 rounds is 12525 ms, written 12.5,
    // and 30040 ms is written 30.0.
    ArenaFigures figures{ .rounds = 4, .redWins = 2, .greenWins = 1, .draws = 1, .redOwnBomb = 0,
                          .greenOwnBomb = 1, .totalMs = 50100, .longestMs = 30040 };
    EXPECT_EQ(FiguresLine(figures), "rounds 4: red 2, green 1, draws 1; caught by own bomb: red 0, green 1; "
                                    "mean round 12.5 s; longest 30.0 s");
}

// Rounds on the shipped maps and rules, as kabloom-arena plays them.
class ShippedArena : public testing::Test {
protected:
    // ASSERT macros return without a value and cannot be used in a function that returns one. So a
    // refused command is reported with EXPECT and then left by hand, before the empty options
    // would be read.
    std::optional<ArenaFigures> Run(const std::vector<std::string>& arguments)
    {
        const ArenaCommand command = ParseArenaCommand(arguments);
        EXPECT_TRUE(command.options) << command.error;
        if (!command.options)
            return std::nullopt;
        std::string error;
        std::optional<ArenaFigures> figures = RunArena(*command.options, rules, maps, error);
        EXPECT_TRUE(figures) << error;
        return figures;
    }

    // KABLOOM_DATA_DIR has to be a string literal, as it is joined to "/map" at compile time.
    MapFolder maps{ KABLOOM_DATA_DIR "/map" };
    PlayRules rules = LoadConfig(KABLOOM_DATA_DIR).play;
};

TEST_F(ShippedArena, BomberBeatsAStandingPlayerTheSameWayForTheSameSeed)
{
    const std::vector<std::string> arguments = { "--rounds", "14", "--red", "bomber:normal", "--green", "idle",
                                                 "--seed", "3" };
    const std::optional<ArenaFigures> first = Run(arguments);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->rounds, 14u);
    EXPECT_EQ(first->redWins + first->greenWins + first->draws, 14u);
    // Up to three of the 14 rounds may be lost or drawn, so small changes to the bomber's play do
    // not fail the test.
    EXPECT_GE(first->redWins, 11u);  // every map twice; it wins nearly all of them
    EXPECT_LE(first->redOwnBomb, 2u);
    EXPECT_EQ(first->greenOwnBomb, 0u);  // idle lays no bomb
    EXPECT_GT(first->longestMs, 0u);
    EXPECT_LE(first->longestMs, 180000u);
    // Plays all the rounds again and compares the whole figures, times included: anything random
    // that does not come from the seed would show here.
    EXPECT_EQ(Run(arguments), first);
}

TEST_F(ShippedArena, RoundsThatReachTheirTimeAreDraws)
{
    // Neither side can catch the other: every round runs to its time.
    const std::optional<ArenaFigures> figures =
        Run({ "--rounds", "3", "--red", "idle", "--green", "chaser", "--round-seconds", "2", "--map", "lanes" });
    ASSERT_TRUE(figures);
    EXPECT_EQ(figures->draws, 3u);
    EXPECT_EQ(figures->longestMs, 2010u);  // the first frame at or past 2 s
    // With no round shorter than the longest, the total is 6030 ms.
    EXPECT_EQ(figures->totalMs, 3u * 2010u);
}

TEST_F(ShippedArena, AMapThatIsNotThereIsAnError)
{
    const ArenaCommand command = ParseArenaCommand({ "--rounds", "1", "--red", "idle", "--green", "idle", "--map", "atlantis" });
    // Parsing accepts any map name; the name is looked up only when the arena runs, so the error
    // comes from RunArena.
    ASSERT_TRUE(command.options);
    std::string error;
    EXPECT_FALSE(RunArena(*command.options, rules, maps, error));
    EXPECT_EQ(error, "no map 'atlantis'");
}

}  // namespace
