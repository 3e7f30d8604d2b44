#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "support/PlayFixture.h"

// The game's random choices: its generator is the C library's, seeded from the clock right before each
// choice, so the test knows every draw from the tick it lets the choice happen at. std::srand and
// std::rand are the reference.

namespace {

using namespace playtest;

// The first `count` draws modulo `range` of the C library after seeding with `tick`.
std::vector<int32_t> Draws(uint32_t tick, int count, int32_t range)
{
    std::srand(tick);
    std::vector<int32_t> draws;
    for (int i = 0; i < count; ++i)
        draws.push_back(std::rand() % range);
    return draws;
}

TEST(Random, GivesTheCLibrarysSequenceAfterTheSameSeed)
{
    const uint32_t seeds[] = { 0u, 1u, 2u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu,
                               100000u, 202700u, 300019u, 0xFFFFFE0Bu, 0xFFFFFF00u, 123456789u };
    Random random;  // one generator for every seed: seeding forgets all that came before
    for (const uint32_t seed : seeds) {
        SCOPED_TRACE(seed);
        std::srand(seed);
        random.Seed(seed);
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ(random.Next(), std::rand()) << "draw " << i;
    }
}

TEST(Random, StartsAsTheCLibraryDoesUnseeded)
{
    std::srand(1);
    Random random;
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(random.Next(), std::rand()) << "draw " << i;
}

class RandomChoices : public PlayFixture {
protected:
    // The generator holds something no tick would give it: a choice that forgot to seed draws from it.
    void UnrelatedDraws()
    {
        state.random.Seed(1);
        for (int i = 0; i < 7; ++i)
            state.random.Next();
    }
};

TEST_F(RandomChoices, ANewGameTakesTheMapThatADrawSeededFromTheTickPicks)
{
    NewGame();
    shelf.Clear();
    for (int32_t column = 0; column < 4; ++column)
        shelf.Put("wall" + std::to_string(column) + ".map", MapWith({ { 3, column, 1 } }));
    const std::vector<std::string> names = shelf.List().value();

    std::set<int32_t> picked;
    for (uint32_t tick = 300000; tick < 300020; ++tick) {
        SCOPED_TRACE(tick);
        UnrelatedDraws();
        clock.now = tick;
        std::vector<Event> events;
        ASSERT_TRUE(state.NewGame(clock, shelf, events));
        const std::string& name = names[static_cast<size_t>(Draws(tick, 1, 4)[0])];
        const int32_t column = name[4] - '0';
        picked.insert(column);
        for (int32_t c = 0; c < 4; ++c)
            EXPECT_EQ(state.field.At(Square{ 3, c }), c == column ? 1 : 0) << name;
    }
    EXPECT_EQ(picked.size(), 4u);  // every map of the shelf, the last one too, comes up
}

// Five eatable kinds of square: each broken square becomes the background (a draw of 0) or item 101
// to 104.
PlayRules FiveEatableKinds()
{
    PlayRules rules = TestRules();
    rules.cells.cells.push_back(CellRule{ .index = 103, .passable = true, .eatable = true });
    rules.cells.cells.push_back(CellRule{ .index = 104, .passable = true, .eatable = true });
    rules.cells.eatableCount = 5;
    return rules;
}

// Blocks on the four sides of the bomb, reached by the arms left, right, up and down in every frame
// of the blast. When the bomb ends, every record draws its own value in that order, and of a square
// recorded twice the later draw stays.
TEST_F(RandomChoices, EveryRecordOfABrokenSquareDrawsItsOwnValueInTheOrderOfTheArms)
{
    NewGame(FiveEatableKinds(), MapWith({ { 6, 6, 2 }, { 6, 8, 2 }, { 5, 7, 2 }, { 7, 7, 2 } }));
    StartPlaying();
    Red().square = Square{ 6, 7 };
    FrameAt(200000, Keys(Red(), keys::Bomb));
    Red().square = Square{ 12, 14 };
    FrameAt(202501);
    FrameAt(202502);
    ASSERT_EQ(Red().bombs.reached.size(), 8u);

    // An end tick whose last four draws differ from each other, and from the first four somewhere.
    uint32_t end = 202700;
    std::vector<int32_t> draws;
    for (;; ++end) {
        draws = Draws(end, 8, 5);
        const std::set<int32_t> lastFour(draws.begin() + 4, draws.end());
        if (lastFour.size() == 4 && !std::equal(draws.begin(), draws.begin() + 4, draws.begin() + 4))
            break;
    }
    UnrelatedDraws();
    FrameAt(end);
    ASSERT_TRUE(Red().bombs.bombs.empty());

    const Square armOrder[] = { { 6, 6 }, { 6, 8 }, { 5, 7 }, { 7, 7 } };
    for (int i = 0; i < 4; ++i) {
        const int32_t draw = draws[static_cast<size_t>(4 + i)];
        EXPECT_EQ(state.field.At(armOrder[i]), draw == 0 ? 0 : 100 + draw) << testing::PrintToString(armOrder[i]);
    }
}

}  // namespace
