#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <random>

#include "support/PlayFixture.h"

// The state is a plain value: two copies stepped alike stay alike, and the hash sees every member.

namespace {

using namespace playtest;

// Intents drawn from a fixed seed: movement and bomb keys of every seat often, the function keys now
// and then (mute and quit are the shell's).
class ScriptedIntents {
public:
    explicit ScriptedIntents(uint32_t seed) : m_bits(seed) {}

    Intents Next()
    {
        Intents intents;
        for (SeatIntents& seat : intents.seats) {
            const uint32_t bits = static_cast<uint32_t>(m_bits());
            seat.up = (bits & 0x7) == 0;
            seat.down = ((bits >> 3) & 0x7) == 0;
            seat.left = ((bits >> 6) & 0x7) == 0;
            seat.right = ((bits >> 9) & 0x7) == 0;
            seat.bomb = ((bits >> 12) & 0xF) == 0;
        }
        const uint32_t bits = static_cast<uint32_t>(m_bits());
        intents.start = (bits & 0x1F) == 0;
        intents.pause = ((bits >> 5) & 0x7F) == 0;
        intents.newMap = ((bits >> 12) & 0x1FF) == 0;
        intents.switchMode = ((bits >> 21) & 0x3FF) == 0;
        return intents;
    }

private:
    std::mt19937 m_bits;
};

// A shelf of a few maps with blocks and items, so that blasts break squares and drop items.
void FillShelf(MemoryShelf& shelf)
{
    shelf.Clear();
    for (int32_t map = 0; map < 3; ++map) {
        std::vector<MapCell> cells;
        for (int32_t row = 1; row < Field::kRows - 1; row += 2) {
            for (int32_t column = 1; column < Field::kColumns - 1; ++column)
                cells.push_back({ row, column, (row + column + map) % 3 == 0 ? 1 : 2 });
        }
        cells.push_back({ 12, 3, 101 });
        cells.push_back({ 0, 3, 102 });
        shelf.Put("map" + std::to_string(map) + ".map", MapWith(cells));
    }
}

class Values : public PlayFixture {
protected:
    void SetUp() override
    {
        FillShelf(shelf);
        state = GameState(TestRules());
        std::vector<Event> events;
        ASSERT_TRUE(state.NewGame(clock, shelf, events));
    }
};

TEST_F(Values, TwoCopiesSteppedAlikeStayEqualWithEqualHashes)
{
    constexpr int kFrames = 6000;
    GameState other = state;
    ScriptedClock otherClock = clock;
    ScriptedIntents intents(20240601);
    const uint64_t startHash = HashOf(state);
    int bombsLaid = 0;
    int squaresBroken = 0;
    int newGames = 0;
    std::optional<GameState> halfway;
    ScriptedClock halfwayClock;
    std::vector<Intents> secondHalf;

    for (int frame = 0; frame < kFrames; ++frame) {
        const Intents frameIntents = intents.Next();
        if (frame == kFrames / 2) {
            halfway = state;
            halfwayClock = clock;
        }
        if (halfway)
            secondHalf.push_back(frameIntents);
        const uint32_t now = clock.Read();
        const Outcome outcome = state.Step(frameIntents, now, clock, shelf);
        const uint32_t otherNow = otherClock.Read();
        const Outcome otherOutcome = other.Step(frameIntents, otherNow, otherClock, shelf);
        clock.now = now + kFrameTime;
        otherClock.now = otherNow + kFrameTime;

        ASSERT_EQ(outcome.events, otherOutcome.events) << "frame " << frame;
        ASSERT_TRUE(state == other) << "frame " << frame;
        ASSERT_EQ(HashOf(state), HashOf(other)) << "frame " << frame;
        bombsLaid += static_cast<int>(EventsOf(outcome.events, EventKind::BombLaid).size());
        squaresBroken += static_cast<int>(EventsOf(outcome.events, EventKind::SquaresBroken).size());
        newGames += static_cast<int>(EventsOf(outcome.events, EventKind::NewGame).size());
    }
    // The script played: bombs went off, squares broke, new games came, and the state moved on.
    EXPECT_GT(bombsLaid, 20);
    EXPECT_GT(squaresBroken, 5);
    EXPECT_GT(newGames, 2);
    EXPECT_NE(HashOf(state), startHash);
    EXPECT_EQ(std::hash<GameState>{}(state), static_cast<size_t>(HashOf(state)));

    // A copy taken halfway and stepped the rest of the way alike ends the same.
    ASSERT_TRUE(halfway.has_value());
    for (const Intents& frameIntents : secondHalf) {
        const uint32_t now = halfwayClock.Read();
        halfway->Step(frameIntents, now, halfwayClock, shelf);
        halfwayClock.now = now + kFrameTime;
    }
    EXPECT_TRUE(*halfway == state);
    EXPECT_EQ(HashOf(*halfway), HashOf(state));
}

// A state that waits for keys is stepped without any a moment later and long after: the two frames
// show and tell the same, and the states differ in nothing but the random seed. Everywhere else in
// the script it does not claim to wait.
TEST_F(Values, AStateThatWaitsForKeysStepsAlikeAtAnyLaterTime)
{
    constexpr int kFrames = 6000;
    constexpr uint32_t kLongAfter = 4000;
    ScriptedIntents intents(20261219);
    std::map<Status, int> waiting;
    int pausedWithBombs = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        if (state.status == Status::Paused && !state.players[0].bombs.bombs.empty())
            ++pausedWithBombs;
        if (state.WaitsForKeys()) {
            ++waiting[state.status];
            GameState soon = state;
            GameState later = state;
            ScriptedClock soonClock = clock;
            ScriptedClock laterClock = clock;
            soonClock.now += kFrameTime;
            laterClock.now += kLongAfter;
            const Outcome next = soon.Step(Intents{}, soonClock.Read(), soonClock, shelf);
            const Outcome longAfter = later.Step(Intents{}, laterClock.Read(), laterClock, shelf);
            ASSERT_EQ(longAfter.events, next.events) << "frame " << frame;
            ASSERT_TRUE(longAfter.shownField == next.shownField && longAfter.match == next.match
                        && longAfter.chaserMaze == next.chaserMaze) << "frame " << frame;
            later.random = soon.random;
            ASSERT_TRUE(later == soon) << "frame " << frame << ", status " << static_cast<int>(state.status);
        }
        Intents next = intents.Next();
        if (frame / 1000 % 2 == 1) {  // spells without bombs, for pauses with none lying
            for (SeatIntents& seat : next.seats)
                seat.bomb = false;
        }
        const uint32_t now = clock.Read();
        state.Step(next, now, clock, shelf);
        clock.now = now + kFrameTime;
    }
    EXPECT_GT(waiting[Status::Ready], 0);
    EXPECT_GT(waiting[Status::Paused], 0);
    EXPECT_GT(waiting[Status::Over], 0);
    EXPECT_GT(pausedWithBombs, 0);
}

// After each frame of a script whose keys are held for spans of frames, the state names the tick it
// is quiet until: the frames before it, with the same keys, show and tell alike and leave the state as
// it is but for the random seed.
TEST_F(Values, AStateIsQuietWithTheSameKeysUntilTheTickItNames)
{
    constexpr int kFrames = 12000;
    ScriptedIntents intents(20261220);
    Intents held;
    int heldFor = 0;
    int quietWalking = 0;
    int quietWithBombs = 0;
    int quietAgainstTheChaser = 0;
    const auto stepAt = [this](const Intents& keys, uint32_t tick, GameState& copy) {
        ScriptedClock copyClock = clock;
        copyClock.now = tick;
        return copy.Step(keys, copyClock.Read(), copyClock, shelf);
    };
    for (int frame = 0; frame < kFrames; ++frame) {
        if (heldFor == 0) {
            held = intents.Next();
            heldFor = 1 + frame % 23;
            if (frame / 1500 % 2 == 1) {  // spells without bombs
                for (SeatIntents& seat : held.seats)
                    seat.bomb = false;
            }
        }
        --heldFor;
        const uint32_t now = clock.Read();
        state.Step(held, now, clock, shelf);
        clock.now = now + kFrameTime;

        const std::optional<uint32_t> quiet = state.QuietUntil(held, now);
        if (quiet && *quiet == now)
            continue;
        // the next frame, and a frame in the very tick before the one named
        const uint32_t lastQuiet = quiet ? *quiet - 1 : now + 4000;
        if (lastQuiet - now < kFrameTime)
            continue;
        for (const uint32_t tick : { now + kFrameTime, lastQuiet }) {
            GameState copy = state;
            const Outcome outcome = stepAt(held, tick, copy);
            copy.random = state.random;
            ASSERT_TRUE(copy == state) << "frame " << frame << ", a step at +" << tick - now << " of a quiet "
                                       << (quiet ? *quiet - now : 0) << " ms";
            ASSERT_TRUE(std::none_of(outcome.events.begin(), outcome.events.end(), [](const Event& event) {
                return LogLineOf(event).has_value();
            })) << "frame " << frame;
        }
        if (state.status == Status::Playing && lastQuiet - now >= 2 * kFrameTime) {
            const bool walking = std::any_of(held.seats.begin(), held.seats.end(), [](const SeatIntents& seat) {
                return seat.up || seat.down || seat.left || seat.right;
            });
            quietWalking += walking ? 1 : 0;
            quietWithBombs += state.players[0].bombs.bombs.empty() ? 0 : 1;
            quietAgainstTheChaser += state.mode == Mode::AgainstComputer ? 1 : 0;
        }
    }
    EXPECT_GT(quietWalking, 50);
    EXPECT_GT(quietWithBombs, 50);
    EXPECT_GT(quietAgainstTheChaser, 20);
}

// A state in the middle of a game: playing, two bombs lying, an item picked up.
class Changes : public Values {
protected:
    void SetUp() override
    {
        Values::SetUp();
        StartPlaying();
        Red().square = Square{ 12, 2 };
        StepWith(Red(), keys::Right);  // onto the item at (12, 3)
        LayBombAt(Green(), { 0, 0 });
        LayBombAt(Red(), Red().square);
        ASSERT_EQ(Red().bombs.maxBombs, 2u);
        ASSERT_EQ(Red().bombs.bombs.size(), 1u);
        ASSERT_EQ(Green().bombs.bombs.size(), 1u);
    }
};

struct ChangeCase {
    const char* name;
    std::function<void(GameState&)> change;
};

[[maybe_unused]] void PrintTo(const ChangeCase& change, std::ostream* out)
{
    *out << change.name;
}

class OneChange : public Changes, public testing::WithParamInterface<ChangeCase> {};

const ChangeCase kChangeCases[] = {
    { "RedSquare", [](GameState& s) { ++s.players[0].square.column; } },
    { "GreenSquare", [](GameState& s) { ++s.players[1].square.row; } },
    { "ChaserSquare", [](GameState& s) { ++s.chaser.square.row; } },
    { "RedFacing", [](GameState& s) { s.players[0].facing = Facing::Left; } },
    { "GreenLastStep", [](GameState& s) { ++s.players[1].lastStep; } },
    { "RedHit", [](GameState& s) { s.players[0].hit = true; } },
    { "OneBombsFuse", [](GameState& s) { ++s.players[1].bombs.bombs[0].laidAt; } },
    { "OneBombsPicture", [](GameState& s) { s.players[0].bombs.bombs[0].showsAct = !s.players[0].bombs.bombs[0].showsAct; } },
    { "AFuseSetting", [](GameState& s) { ++s.players[0].bombs.fuse; } },
    { "BombLimit", [](GameState& s) { ++s.players[1].bombs.maxBombs; } },
    { "ReachedSquares", [](GameState& s) { s.players[0].bombs.reached.push_back(Square{ 1, 1 }); } },
    { "RandomState", [](GameState& s) { s.random.Next(); } },
    { "FieldSquare", [](GameState& s) { ++s.field.At(Square{ 6, 0 }); } },
    { "FieldBackground", [](GameState& s) { ++s.field.background; } },
    { "Status", [](GameState& s) { s.status = Status::Paused; } },
    { "Mode", [](GameState& s) { s.mode = Mode::AgainstComputer; } },
    { "Result", [](GameState& s) { s.result = Result::Draw; } },
    { "ResultDecided", [](GameState& s) { s.resultDecided = true; } },
    { "PauseTick", [](GameState& s) { ++s.pauseTick; } },
    { "LastKeyTick", [](GameState& s) { ++s.lastKeyTick; } },
    { "NextMap", [](GameState& s) { s.nextMap = "map1.map"; } },
    { "ChaserPath", [](GameState& s) { s.chaser.path.push_back(Square{ 0, 0 }); } },
    { "Rules", [](GameState& s) { ++s.rules.timings.step.milliseconds; } },
};

TEST_P(OneChange, ChangesTheHashAndTheComparison)
{
    GameState changed = state;
    ASSERT_TRUE(changed == state);
    ASSERT_EQ(HashOf(changed), HashOf(state));
    GetParam().change(changed);
    EXPECT_FALSE(changed == state);
    EXPECT_NE(HashOf(changed), HashOf(state));
}

INSTANTIATE_TEST_SUITE_P(Values, OneChange, testing::ValuesIn(kChangeCases),
                         [](const testing::TestParamInfo<ChangeCase>& param) { return std::string(param.param.name); });

}  // namespace
