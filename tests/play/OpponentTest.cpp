/*
 * Puts the computer's character and the human on chosen squares, runs frames and checks the
 * opponent's path, steps, facing and the maze pictures that frames hand out. StartChase sets up
 * the game and Walk runs it on for a span of clock time, collecting steps, decision ticks and
 * pictures. Both work on the fixture's shared state, clock and last frame, so a check on `last`
 * belongs before the next frame. The first decision already falls inside StartChase.
 */
#include <gtest/gtest.h>

#include <optional>

#include "support/PlayFixture.h"

namespace {

using namespace playtest;

class ChaseGame : public PlayFixture {
protected:
    // One human against the computer: the red player stands still on `quarry`, the opponent starts on
    // `start`.
    void StartChase(Square start, Square quarry, const std::string& mapText = MapWith())
    {
        // The squares are set after the new game, which puts both characters on their corners, and
        // before StartPlaying, during which the opponent can already take its first step.
        NewGame(mapText);
        SwitchToOneHuman();
        Red().square = quarry;
        Opponent().square = start;
        StartPlaying();
    }
    Square Where() { return Opponent().square; }

    // The squares the opponent walks to over `milliseconds`, and the ticks of its decisions; every
    // maze picture the frames hand out goes to `mazes`.
    std::vector<Square> Walk(uint32_t milliseconds, std::vector<uint32_t>* decisions = nullptr,
                             std::vector<std::string>* mazes = nullptr)
    {
        std::vector<Square> walked;
        const uint32_t end = clock.now + milliseconds;
        // Starting from the present tick leaves out the decision made before the walk. A changed
        // lastStep marks a new decision even when the opponent stays where it is.
        uint32_t lastDecision = Opponent().lastStep;
        while (clock.now < end) {
            const Square before = Where();
            Frame();
            if (Where() != before)
                walked.push_back(Where());
            if (decisions != nullptr && Opponent().lastStep != lastDecision)
                decisions->push_back(Opponent().lastStep);
            if (mazes != nullptr && last.chaserMaze)
                mazes->push_back(*last.chaserMaze);
            lastDecision = Opponent().lastStep;
        }
        return walked;
    }

    // The maze picture as result.dat must read: one line per row of the map's columns and a carriage
    // return.
    static std::string Picture(const std::vector<std::string>& rows)
    {
        std::string bytes;
        for (const std::string& row : rows)
            bytes += row + "\r";
        return bytes;
    }

    std::vector<Event> OpponentShown() const
    {
        std::vector<Event> shown = CharactersShown(last);
        std::erase_if(shown, [](const Event& event) { return event.side != 1; });
        return shown;
    }
};

// The path runs from the player's square back to the opponent's own, so the next square to enter
// is the last but one. An empty firstPath leaves the path unchecked, while an empty walked means
// the opponent must not move.
struct ChaseCase {
    const char* name;
    Square start;
    std::vector<Square> firstPath;
    std::vector<Square> walked;
};

[[maybe_unused]] void PrintTo(const ChaseCase& chase, std::ostream* out)
{
    *out << chase.name;
}

class Chase : public ChaseGame, public testing::WithParamInterface<ChaseCase> {};

// From the corner the path holds five squares, {2, 2} to {0, 0}, but only three are walked: the
// walk ends on {1, 2}, one square short of the player.
const ChaseCase kChaseCases[] = {
    { "FromTheCorner", { 0, 0 }, { { 2, 2 }, { 1, 2 }, { 0, 2 }, { 0, 1 }, { 0, 0 } }, { { 0, 1 }, { 0, 2 }, { 1, 2 } } },
    { "FromTheOtherSide", { 5, 5 }, {}, { { 5, 4 }, { 5, 3 }, { 5, 2 }, { 4, 2 }, { 3, 2 } } },
    { "NextToThePlayer", { 1, 2 }, { { 2, 2 }, { 1, 2 } }, {} },
    { "OnThePlayer", { 2, 2 }, { { 2, 2 } }, {} },
};

TEST_P(Chase, WalksTheBestFirstPathAndStopsNextToThePlayer)
{
    const ChaseCase& chase = GetParam();
    StartChase(chase.start, { 2, 2 });
    if (!chase.firstPath.empty()) {
        EXPECT_EQ(Opponent().path, chase.firstPath);
    }
    // A step taken inside StartChase is over before Walk begins to watch, so it is put in front of
    // the walked squares by hand.
    const Square afterFirst = Where();
    std::vector<uint32_t> decisions;
    std::vector<Square> walked = Walk(8000, &decisions);
    if (afterFirst != chase.start)
        walked.insert(walked.begin(), afterFirst);
    EXPECT_EQ(walked, chase.walked);
    // The longest case walks five squares, so six decisions show that the opponent goes on
    // deciding after it has stopped.
    ASSERT_GE(decisions.size(), 6u);
    for (size_t i = 1; i < decisions.size(); ++i)
        EXPECT_GE(decisions[i] - decisions[i - 1], 1000u);
}

INSTANTIATE_TEST_SUITE_P(ChaseGame, Chase, testing::ValuesIn(kChaseCases),
                         [](const testing::TestParamInfo<ChaseCase>& param) { return std::string(param.param.name); });

TEST_F(ChaseGame, HandsOutTheMazeWithItsPathAtEveryDecision)
{
    StartChase({ 0, 0 }, { 2, 2 }, MapWith({ { 4, 4, 1 }, { 12, 14, 2 } }));
    ASSERT_TRUE(last.chaserMaze.has_value());
    const std::string& bytes = *last.chaserMaze;
    // 13 rows of 15 columns, each closed by a carriage return, make 13 * 16 = 208 bytes.
    ASSERT_EQ(bytes.size(), 208u);
    const std::string open(15, ' ');
    std::vector<std::string> rows(13, open);
    rows[0] = "+++" + std::string(12, ' ');
    rows[1] = "  +" + std::string(12, ' ');
    rows[2] = "  +" + std::string(12, ' ');
    rows[4][4] = 'o';
    rows[12][14] = 'o';
    EXPECT_EQ(bytes, Picture(rows));

    std::vector<uint32_t> decisions;
    std::vector<std::string> mazes;
    Walk(3000, &decisions, &mazes);
    EXPECT_EQ(mazes.size(), decisions.size());
}

TEST_F(ChaseGame, StaysWhenThePlayerIsWalledIn)
{
    // The player stands on a wall inside walls and a square the catalogue lacks; the opponent starts
    // on a wall. Both squares count as open.
    const std::string map = MapWith({ { 0, 0, 1 }, { 1, 2, 1 }, { 3, 2, 1 }, { 2, 1, 1 }, { 2, 2, 1 }, { 2, 3, 7 } });
    StartChase({ 0, 0 }, { 2, 2 }, map);
    EXPECT_TRUE(Opponent().path.empty());
    const std::vector<std::string> lines = Lines(last);
    ASSERT_TRUE(last.chaserMaze.has_value());
    // The map has kind 1 on {0, 0} and {2, 2} too, yet both stay blank, and without a path no '+'
    // appears. Kind 7 on {2, 3} closes the ring as a wall would.
    std::vector<std::string> rows(13, std::string(15, ' '));
    rows[1][2] = 'o';
    rows[3][2] = 'o';
    rows[2][1] = 'o';
    rows[2][3] = 'o';
    EXPECT_EQ(*last.chaserMaze, Picture(rows));
    EXPECT_TRUE(HasLine(lines, "not find target cell type7"));

    EXPECT_TRUE(Walk(3000).empty());
    EXPECT_EQ(Opponent().facing, Facing::Down);
}

TEST_F(ChaseGame, StandsAndHandsOutNoMazeOutsidePlaying)
{
    NewGame();
    SwitchToOneHuman();
    for (int i = 0; i < 40; ++i) {
        Frame();
        ASSERT_FALSE(last.chaserMaze.has_value());
    }
    EXPECT_EQ(Where(), (Square{ 0, 0 }));
    // The second record stands unseen on the same square: only the opponent is shown there.
    const std::vector<Event> shown = CharactersShown(last);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].side, 0);
    EXPECT_EQ(shown[1], (Event{ .kind = EventKind::CharacterShown, .side = 1, .square = { 0, 0 },
                                .facing = Facing::Down, .lastFacing = Facing::Down }));

    StartPlaying();
    std::vector<std::string> mazes;
    Walk(2000, nullptr, &mazes);
    // Pictures do come during play, so their absence before the start and in the pause is not just
    // a matter of too few frames.
    EXPECT_FALSE(mazes.empty());
    PassKeyGate();
    Frame(FunctionKey(&Intents::pause));
    ASSERT_EQ(state.status, Status::Paused);
    const Square paused = Where();
    mazes.clear();
    EXPECT_TRUE(Walk(3000, nullptr, &mazes).empty());
    EXPECT_EQ(Where(), paused);
    EXPECT_TRUE(mazes.empty());
}

TEST_F(ChaseGame, WalksOverItemsAndBombsLeavingThemAlone)
{
    PlayRules rules = TestRules();
    rules.timings.bombFuse = Timing{ 30000 };
    NewGame(rules, MapWith({ { 0, 1, 101 }, { 0, 2, 102 } }));
    SwitchToOneHuman();
    Red().square = Square{ 0, 4 };
    PassKeyGate();
    Intents startWithBomb = Keys(Red(), keys::Bomb);
    startWithBomb.start = true;
    Frame(startWithBomb);
    ASSERT_EQ(state.status, Status::Playing);
    Frame(Keys(Red(), keys::Bomb));
    ASSERT_TRUE(Red().bombs.HasBombOn(Square{ 0, 4 }));
    // The opponent has already stepped onto the item during these two frames, which is why the
    // expected walk starts at {0, 2}.
    ASSERT_EQ(Where(), (Square{ 0, 1 }));
    // Moving the red player away leaves its bomb on {0, 4} between the two; the opponent crosses
    // it and stops on {0, 5}, beside {0, 6}.
    Red().square.column = 6;
    const std::vector<Square> walked = Walk(6000);
    const std::vector<Square> expected{ { 0, 2 }, { 0, 3 }, { 0, 4 }, { 0, 5 } };
    EXPECT_EQ(walked, expected);
    EXPECT_EQ(state.field.At(Square{ 0, 1 }), 101);
    EXPECT_EQ(state.field.At(Square{ 0, 2 }), 102);
    EXPECT_EQ(Red().bombs.maxBombs, 1u);
}

// Below the opponent a wall; the player two rows down. The ways round left and right are equally
// good, and the right neighbour, offered after the left one, is taken first among equal keys.
TEST_F(ChaseGame, ATieBetweenLeftAndRightGoesRight)
{
    StartChase({ 0, 5 }, { 2, 5 }, MapWith({ { 1, 5, 1 } }));
    // The mirror route over {2, 4}, {1, 4} and {0, 4} has five squares as well, so length alone
    // cannot decide.
    const std::vector<Square> path{ { 2, 5 }, { 2, 6 }, { 1, 6 }, { 0, 6 }, { 0, 5 } };
    EXPECT_EQ(Opponent().path, path);
    EXPECT_EQ(Where(), (Square{ 0, 6 }));
    EXPECT_EQ(Opponent().facing, Facing::Right);
}

TEST_F(ChaseGame, AHitOpponentIsNoLongerShownAndANewGameFacesItDown)
{
    StartChase({ 0, 3 }, { 0, 0 });
    ASSERT_EQ(Where(), (Square{ 0, 2 }));
    ASSERT_EQ(Opponent().facing, Facing::Left);
    Frame();
    EXPECT_EQ(OpponentShown(), (std::vector{ Event{ .kind = EventKind::CharacterShown, .side = 1, .square = { 0, 2 },
                                                    .facing = Facing::Left, .lastFacing = Facing::Left } }));

    Opponent().hit = true;
    Frame();
    EXPECT_TRUE(OpponentShown().empty());

    PassKeyGate();
    Frame(FunctionKey(&Intents::newMap));
    // The new game resets square and facing and shows the opponent again, but the facing of its
    // last step, Left from the walk above, is kept.
    EXPECT_EQ(Opponent().facing, Facing::Down);
    EXPECT_EQ(OpponentShown(), (std::vector{ Event{ .kind = EventKind::CharacterShown, .side = 1, .square = { 0, 0 },
                                                    .facing = Facing::Down, .lastFacing = Facing::Left } }));
}

}  // namespace
