#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "opponent/Bomber.h"
#include "support/PlayFixture.h"

namespace {

using namespace playtest;

// A lying bomb of one of the players, laid `age` ms ago.
struct LyingBomb {
    size_t owner;
    Square square;
    int32_t reach;
    uint32_t age;
};

enum class Expect { Move, NotMove, Lays, DoesNotLay };

// One position: the open squares (everything else is wall), where each player stands, the bombs, and
// what the bomber (green) must do in its next frame.
struct Position {
    const char* name;
    std::vector<Square> open;
    Square green;
    Square red;
    int32_t greenReach;
    std::vector<LyingBomb> bombs;
    Expect expect;
    SeatIntents move;  // Move, NotMove
    std::optional<Square> item = std::nullopt;
    std::vector<Square> crates = {};
};

std::vector<Square> Row(int32_t row, int32_t from, int32_t to)
{
    std::vector<Square> squares;
    for (int32_t column = from; column <= to; ++column)
        squares.push_back({ row, column });
    return squares;
}

std::vector<Square> Join(std::vector<Square> a, const std::vector<Square>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string WallsBut(const std::vector<Square>& open)
{
    std::vector<MapCell> cells;
    for (int32_t row = 0; row < Field::kRows; ++row)
        for (int32_t column = 0; column < Field::kColumns; ++column)
            if (std::find(open.begin(), open.end(), Square{ row, column }) == open.end())
                cells.push_back({ row, column, 1 });
    return MapWith(cells);
}

class BomberPositions : public PlayFixture {
protected:
    void SetUpPosition(const Position& position)
    {
        NewGame(WallsBut(position.open));
        if (position.item)
            state.field.At(*position.item) = 101;
        for (const Square crate : position.crates)
            state.field.At(crate) = 2;
        state.mode = Mode::AgainstComputer;
        state.opponent = Opponent::Bomber;
        StartPlaying();
        Green().square = position.green;
        Red().square = position.red;
        Green().bombs.reachHorizontal = Green().bombs.reachVertical = position.greenReach;
        for (const LyingBomb& lying : position.bombs) {
            Bomb bomb;
            bomb.square = lying.square;
            bomb.reachHorizontal = bomb.reachVertical = lying.reach;
            bomb.laidAt = clock.now - lying.age;
            state.players[lying.owner].bombs.bombs.push_back(bomb);
            state.players[lying.owner].bombs.maxBombs = 5;
        }
        // both may step and lay at once
        Green().lastStep = Red().lastStep = clock.now - 1000;
        Green().bombs.lastLaid = Red().bombs.lastLaid = clock.now - 1000;
    }

    Bomber bomber{ TraitsOf(BomberLevel::Hard), 7, 1 };
};

TEST_F(BomberPositions, StepsToSafetyAndLaysOnlyBombsItCanEscape)
{
    // A corridor along row 5, columns 1 to 9.
    const std::vector<Square> corridor = Row(5, 1, 9);
    const std::vector<Position> positions = {
        // Row 5 burns in 1.5 s; the pocket at (4, 8) is two steps away, the one at (4, 2) five.
        { "the only pocket in reach", Join(corridor, { { 4, 8 }, { 4, 2 } }), { 5, 7 }, { 12, 14 }, 1,
          { { 0, { 5, 1 }, 10, 1000 } }, Expect::Move, keys::Right },
        // Two lines: row 5 from (5, 1), and column 4 from (2, 4) over the pocket at (4, 4); only the
        // pocket at (6, 6) stays.
        { "crossing lines leave one pocket",
          Join(corridor, { { 4, 4 }, { 3, 4 }, { 2, 4 }, { 6, 6 } }), { 5, 5 }, { 12, 14 }, 1,
          { { 0, { 5, 1 }, 10, 1000 }, { 0, { 2, 4 }, 5, 1000 } }, Expect::Move, keys::Right },
        // Column 6 burns from 100 ms on for 200 ms: red, to the right, is not worth walking into it.
        { "never into a square burning on arrival", Join(Row(5, 0, 14), { { 4, 6 }, { 3, 6 }, { 2, 6 } }),
          { 5, 5 }, { 5, 9 }, 1, { { 0, { 2, 6 }, 10, 2400 } }, Expect::NotMove, keys::Right },
        // In the dead end with red in line and a blast that fills the corridor: no way out, no bomb.
        { "no bomb in a dead end it cannot leave", corridor, { 5, 1 }, { 5, 9 }, 10, {}, Expect::DoesNotLay, {} },
        // The same with a pocket at (4, 3): now it lays.
        { "a bomb on red with a way out", Join(corridor, { { 4, 3 } }), { 5, 1 }, { 5, 9 }, 10, {}, Expect::Lays,
          {} },
        // An item two squares to the left, red far to the right.
        { "goes for an item", Join(corridor, { { 4, 9 } }), { 5, 5 }, { 5, 9 }, 1, {}, Expect::Move, keys::Left,
          Square{ 5, 3 } },
        // Its own bomb lies on (5, 3): the pocket behind it cannot be reached, so no second bomb.
        { "its own bomb closes the way out", Join(corridor, { { 4, 2 } }), { 5, 1 }, { 5, 9 }, 10,
          { { 1, { 5, 2 }, 10, 0 } }, Expect::DoesNotLay, {} },
        // Its bomb at (5, 2) burns from 50 ms on, its arm held by the crate at (5, 4); the crate opens
        // when its other bomb, at (1, 1), ends at 100 ms, and the arm then runs on along the row.
        { "a crate its other bomb opens lets the blast on", Join(corridor, { { 4, 6 }, { 1, 1 } }), { 5, 6 },
          { 12, 14 }, 1, { { 1, { 5, 2 }, 10, 2450 }, { 1, { 1, 1 }, 1, 2600 } }, Expect::Move, keys::Up,
          std::nullopt, { { 5, 4 } } },
    };
    for (const Position& position : positions) {
        SCOPED_TRACE(position.name);
        SetUpPosition(position);
        const SeatIntents intents = bomber.Decide(state, clock.now);
        switch (position.expect) {
        case Expect::Move:
            EXPECT_EQ(intents, position.move);
            break;
        case Expect::NotMove:
            EXPECT_NE(intents, position.move);
            break;
        case Expect::Lays:
            EXPECT_TRUE(intents.bomb);
            break;
        case Expect::DoesNotLay:
            EXPECT_FALSE(intents.bomb);
            break;
        }
    }
}

// Played on: the bomber lays its bomb on red in the corridor, runs to the pocket, and wins.
TEST_F(BomberPositions, BombsAStandingPlayerAndEscapesItsOwnBlast)
{
    SetUpPosition({ "", Join(Row(5, 1, 9), { { 4, 3 } }), { 5, 1 }, { 5, 9 }, 10, {}, Expect::Lays, {} });
    for (int frame = 0; frame < 400 && state.status != Status::Over; ++frame) {
        Intents intents;
        intents.Of(Seat::TwoPlayersGreen) = bomber.Decide(state, clock.now);
        Frame(intents);
    }
    EXPECT_EQ(state.result, Result::BlueWins);
    EXPECT_FALSE(Green().hit);
    EXPECT_TRUE(Red().hit);
}

}  // namespace
