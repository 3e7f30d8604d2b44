#include "opponent/Bomber.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

constexpr int32_t kSquares = Field::kRows * Field::kColumns;
constexpr int32_t kMargin = 70;        // ms kept from a burning square on either side of its blast
constexpr int32_t kMaxLookAhead = 24;  // steps any level searches at most
constexpr int32_t kEscapeSteps = 12;   // steps an escape may take
constexpr int kWindowsPerSquare = 6;
constexpr int32_t kStandsUnthought = 3;  // frames it stands on unchanged before it thinks again
constexpr int32_t kHesitation = 240;  // ms the other player is taken to need before it runs from a new bomb
constexpr int32_t kEscapeStepCost = 12;                // an escape's score lost for each step
constexpr int32_t kMostEscapeBonus = 3 * 16 + 3 * 6;  // its most for room (16 squares) and distance
constexpr int32_t kNever = std::numeric_limits<int32_t>::max();

enum class Move : uint8_t { Stay, Up, Down, Left, Right };
constexpr std::array<Move, 5> kMoves = { Move::Stay, Move::Up, Move::Down, Move::Left, Move::Right };

constexpr int32_t IndexOf(Square square) { return square.row * Field::kColumns + square.column; }

constexpr Square Neighbour(Square square, Move move)
{
    switch (move) {
    case Move::Up:
        return { square.row - 1, square.column };
    case Move::Down:
        return { square.row + 1, square.column };
    case Move::Left:
        return { square.row, square.column - 1 };
    case Move::Right:
        return { square.row, square.column + 1 };
    case Move::Stay:
        break;
    }
    return square;
}

// Each square's neighbour by each move (itself for Stay), or -1 off the field.
constexpr std::array<std::array<int16_t, 5>, kSquares> kNeighbours = [] {
    std::array<std::array<int16_t, 5>, kSquares> table{};
    for (int32_t index = 0; index < kSquares; ++index) {
        for (size_t move = 0; move < kMoves.size(); ++move) {
            const Square next = Neighbour({ index / Field::kColumns, index % Field::kColumns }, kMoves[move]);
            const bool inside = next.row >= 0 && next.row < Field::kRows && next.column >= 0 && next.column < Field::kColumns;
            table[static_cast<size_t>(index)][move] = static_cast<int16_t>(inside ? IndexOf(next) : -1);
        }
    }
    return table;
}();

// When a square burns: open intervals in ms from now, as a blast catches whoever stands there in a
// frame after the fuse and before the blast's end.
struct Window {
    int32_t start;
    int32_t end;
};

enum class Ground : uint8_t { Open, Crate, Wall };

// The field as the bomber reads it in one decision.
struct Sight {
    std::array<Ground, kSquares> ground{};
    std::array<bool, kSquares> item{};
    std::array<std::array<Window, kWindowsPerSquare>, kSquares> windows{};
    std::array<uint8_t, kSquares> windowCount{};
    // When each crate a seen blast reaches becomes open ground; kNever for the others.
    std::array<int32_t, kSquares> opensAt{};

    void AddWindow(int32_t square, Window window)
    {
        auto& list = windows[static_cast<size_t>(square)];
        uint8_t& count = windowCount[static_cast<size_t>(square)];
        for (uint8_t i = 0; i < count; ++i) {
            Window& other = list[i];
            if (window.start <= other.end && other.start <= window.end) {
                other.start = std::min(other.start, window.start);
                other.end = std::max(other.end, window.end);
                return;
            }
        }
        if (count < kWindowsPerSquare) {
            list[count++] = window;
            return;
        }
        // Too many to keep apart: the last one grows over it, which only ever warns more.
        list[count - 1].start = std::min(list[count - 1].start, window.start);
        list[count - 1].end = std::max(list[count - 1].end, window.end);
    }

    // Whether the square burns at any time in [from, to], with the margin.
    bool BurnsDuring(int32_t square, int32_t from, int32_t to) const
    {
        const auto& list = windows[static_cast<size_t>(square)];
        for (uint8_t i = 0; i < windowCount[static_cast<size_t>(square)]; ++i) {
            if (list[i].start - kMargin < to && list[i].end + kMargin > from)
                return true;
        }
        return false;
    }

    // Whether the square never burns again once one stands there from `from`.
    bool SafeFrom(int32_t square, int32_t from) const
    {
        const auto& list = windows[static_cast<size_t>(square)];
        for (uint8_t i = 0; i < windowCount[static_cast<size_t>(square)]; ++i) {
            if (list[i].end + kMargin > from)
                return false;
        }
        return true;
    }
};

Ground GroundOf(const GameState& state, Square square)
{
    const CellRule* cell = state.rules.cells.Find(state.field.At(square));
    if (cell == nullptr || (!cell->passable && !cell->destructible))
        return Ground::Wall;
    return cell->passable ? Ground::Open : Ground::Crate;
}

// The squares a blast from the square reaches, as the rules run its arms: over open ground, onto the
// first crate and no further, never into a wall.
using Grounds = std::array<Ground, kSquares>;

template <class Visit>
void ForEachBlastSquare(const Grounds& grounds, Square centre, int32_t reachVertical, int32_t reachHorizontal,
                        Visit visit)
{
    visit(centre);
    for (const Move move : { Move::Left, Move::Right, Move::Up, Move::Down }) {
        const int32_t reach = move == Move::Up || move == Move::Down ? reachVertical : reachHorizontal;
        Square square = centre;
        for (int32_t i = 0; i < reach; ++i) {
            square = Neighbour(square, move);
            if (!Field::Contains(square))
                break;
            const Ground ground = grounds[static_cast<size_t>(IndexOf(square))];
            if (ground == Ground::Wall)
                break;
            visit(square);
            if (ground == Ground::Crate)
                break;
        }
    }
}

// A blast on the field as the rules run it over time: an arm that meets a crate which opens before
// the blast ends goes on past it from then on, to the end of its reach.
void AddBomb(Sight& sight, Square square, int32_t reachVertical, int32_t reachHorizontal, Window window)
{
    sight.AddWindow(IndexOf(square), window);
    for (const Move move : { Move::Left, Move::Right, Move::Up, Move::Down }) {
        const int32_t reach = move == Move::Up || move == Move::Down ? reachVertical : reachHorizontal;
        Window arm = window;
        int32_t index = IndexOf(square);
        for (int32_t i = 0; i < reach; ++i) {
            index = kNeighbours[static_cast<size_t>(index)][static_cast<size_t>(move)];
            if (index < 0 || sight.ground[static_cast<size_t>(index)] == Ground::Wall)
                break;
            sight.AddWindow(index, arm);
            if (sight.ground[static_cast<size_t>(index)] != Ground::Crate)
                continue;
            const int32_t opens = sight.opensAt[static_cast<size_t>(index)];
            if (opens >= arm.end)
                break;
            arm.start = std::max(arm.start, opens);
        }
    }
}

// The ground and the items, without the bombs.
Sight LookAtGround(const GameState& state)
{
    // The kinds of square by index, looked up once for the small indexes the maps use.
    constexpr int32_t kLookedUp = 256;
    std::array<Ground, kLookedUp> kinds;
    kinds.fill(Ground::Wall);
    const std::vector<CellRule>& catalogue = state.rules.cells.cells;
    for (auto cell = catalogue.rbegin(); cell != catalogue.rend(); ++cell) {  // the first of an index wins
        if (cell->index >= 0 && cell->index < kLookedUp)
            kinds[static_cast<size_t>(cell->index)] = !cell->passable && !cell->destructible ? Ground::Wall
                                                      : cell->passable                       ? Ground::Open
                                                                                             : Ground::Crate;
    }
    Sight sight;
    sight.opensAt.fill(kNever);
    for (int32_t row = 0; row < Field::kRows; ++row) {
        for (int32_t column = 0; column < Field::kColumns; ++column) {
            const Square square{ row, column };
            const size_t index = static_cast<size_t>(IndexOf(square));
            const int32_t cell = state.field.At(square);
            sight.ground[index] = cell >= 0 && cell < kLookedUp ? kinds[static_cast<size_t>(cell)] : GroundOf(state, square);
            sight.item[index] = cell > 100 && cell != state.field.background && sight.ground[index] == Ground::Open;
        }
    }
    return sight;
}

// The bombs as the player sees them: its own at once, the other player's after its reaction time.
void LookAtBombs(const GameState& state, size_t record, uint32_t now, uint32_t reaction, Sight& sight)
{
    struct Seen {
        size_t owner;
        Square square;
        int32_t reachVertical;
        int32_t reachHorizontal;
        Window window;
    };
    std::vector<Seen> seen;
    for (size_t owner = 0; owner < state.players.size(); ++owner) {
        const Player& player = state.players[owner];
        if (!state.InPlay(player))
            continue;
        const BombBag& bag = player.bombs;
        for (const Bomb& bomb : bag.bombs) {
            const int32_t age = static_cast<int32_t>(now - bomb.laidAt);
            if (owner != record && now - bomb.laidAt < reaction)
                continue;
            const int32_t fuse = static_cast<int32_t>(bag.fuse);
            seen.push_back({ owner, bomb.square, bomb.reachVertical, bomb.reachHorizontal,
                             Window{ fuse - age, fuse + static_cast<int32_t>(bag.blast) - age } });
        }
    }
    // A crate that a blast reaches opens when a bomb of the same player ends (the rules clear each
    // player's reached crates together), the earliest after the blast first reaches it; from then on
    // it is open ground for every blast.
    for (const Seen& bomb : seen) {
        ForEachBlastSquare(sight.ground, bomb.square, bomb.reachVertical, bomb.reachHorizontal, [&](Square reached) {
            const int32_t index = IndexOf(reached);
            if (sight.ground[static_cast<size_t>(index)] != Ground::Crate)
                return;
            int32_t opens = bomb.window.end;
            for (const Seen& other : seen)
                if (other.owner == bomb.owner && other.window.end >= bomb.window.start)
                    opens = std::min(opens, other.window.end);
            int32_t& known = sight.opensAt[static_cast<size_t>(index)];
            known = std::min(known, opens);
        });
    }
    for (const Seen& bomb : seen)
        AddBomb(sight, bomb.square, bomb.reachVertical, bomb.reachHorizontal, bomb.window);
}

// How a player steps: when its next step falls, and the time between two steps, both as frames fall.
struct Pace {
    int32_t first;   // ms from now to the first step
    int32_t period;  // ms between two steps

    // When the character stands on the square it reached at step `level` (0: where it is now).
    int32_t ArrivesAt(int32_t level) const { return level == 0 ? 0 : first + (level - 1) * period; }
    int32_t LeavesAt(int32_t level) const { return first + level * period; }
};

Pace PaceOf(const Player& player, uint32_t now, uint32_t framePace)
{
    const uint32_t interval = player.stepInterval;
    const uint32_t period = (interval + framePace - 1) / framePace * framePace;
    const uint32_t since = now - player.lastStep;
    const uint32_t left = since >= interval ? 0 : interval - since;
    const int32_t first = static_cast<int32_t>((left + framePace - 1) / framePace * framePace);
    return { first, static_cast<int32_t>(std::max(period, 1u)) };
}

// The search of reachable squares in steps: a square is taken at a step only when it does not burn
// while the character is there. `own` are the squares of the character's own bombs, which it may
// leave and never enter.
struct Reach {
    std::array<std::array<int8_t, kSquares>, kMaxLookAhead + 1> firstMove{};  // -1: not reached
    std::array<std::array<int16_t, kSquares>, kMaxLookAhead + 1> reached{};   // the squares of each step
    std::array<int16_t, kMaxLookAhead + 1> count{};
    int32_t levels = 0;
};

// `firstSafe`: the search ends at the first step that reaches a square that never burns again, and
// tells whether it found one.
// `movesOnArrival`: a square is left only at the step after it is first reached, and stood on after
// that, which misses ways that wait for a blast to end and is much quicker.
template <class Blocked>
bool Search(const Sight& sight, Square start, Pace pace, int32_t levels, Blocked blocked, Reach& reach,
            bool firstSafe = false, bool movesOnArrival = false)
{
    reach.levels = 0;
    for (int32_t level = 0; level <= levels; ++level)
        reach.firstMove[static_cast<size_t>(level)].fill(-1);
    reach.count.fill(0);
    const int32_t from = IndexOf(start);
    if (sight.BurnsDuring(from, 0, pace.LeavesAt(0)))
        return false;
    reach.firstMove[0][static_cast<size_t>(from)] = static_cast<int8_t>(Move::Stay);
    reach.reached[0][0] = static_cast<int16_t>(from);
    reach.count[0] = 1;
    // A square that never burns, among neighbours that never burn, offers at a later step only what it
    // offered at the step before: from there on it is only stood on.
    std::array<bool, kSquares> quiet{};
    for (int32_t index = 0; index < kSquares; ++index) {
        const Square square{ index / Field::kColumns, index % Field::kColumns };
        bool still = sight.windowCount[static_cast<size_t>(index)] == 0;
        for (const Move move : { Move::Up, Move::Down, Move::Left, Move::Right }) {
            const Square next = Neighbour(square, move);
            still = still && (!Field::Contains(next) || sight.windowCount[static_cast<size_t>(IndexOf(next))] == 0);
        }
        quiet[static_cast<size_t>(index)] = still;
    }
    for (int32_t level = 0; level < levels; ++level) {
        const auto& before = reach.firstMove[static_cast<size_t>(std::max(level - 1, 0))];
        const auto& here = reach.firstMove[static_cast<size_t>(level)];
        auto& next = reach.firstMove[static_cast<size_t>(level + 1)];
        auto& nextList = reach.reached[static_cast<size_t>(level + 1)];
        int16_t& nextCount = reach.count[static_cast<size_t>(level + 1)];
        const int32_t arrives = pace.ArrivesAt(level + 1);
        const int32_t leaves = pace.LeavesAt(level + 1);
        reach.levels = level + 1;
        for (int16_t at = 0; at < reach.count[static_cast<size_t>(level)]; ++at) {
            const int32_t index = reach.reached[static_cast<size_t>(level)][static_cast<size_t>(at)];
            const bool onlyStays = level > 0 && (quiet[static_cast<size_t>(index)] || movesOnArrival) &&
                                   before[static_cast<size_t>(index)] >= 0;
            for (size_t choice = 0; choice < kMoves.size(); ++choice) {
                const Move move = kMoves[choice];
                if (onlyStays && move != Move::Stay)
                    break;
                const int32_t to = kNeighbours[static_cast<size_t>(index)][choice];
                if (to < 0)
                    continue;
                if (next[static_cast<size_t>(to)] >= 0)
                    continue;
                if (move != Move::Stay &&
                    (sight.ground[static_cast<size_t>(to)] != Ground::Open || blocked(to)))
                    continue;
                if (sight.BurnsDuring(to, arrives, leaves))
                    continue;
                next[static_cast<size_t>(to)] =
                    level == 0 ? static_cast<int8_t>(move) : here[static_cast<size_t>(index)];
                nextList[static_cast<size_t>(nextCount++)] = static_cast<int16_t>(to);
                if (firstSafe && sight.SafeFrom(to, arrives))
                    return true;
            }
        }
    }
    return false;
}

struct OwnBombs {
    std::array<bool, kSquares> squares{};
    bool operator()(int32_t index) const { return squares[static_cast<size_t>(index)]; }
};

OwnBombs OwnBombsOf(const Player& player)
{
    OwnBombs own;
    for (const Bomb& bomb : player.bombs.bombs)
        own.squares[static_cast<size_t>(IndexOf(bomb.square))] = true;
    return own;
}

// How much room there is around the square: the open squares within two steps. A pocket with one way
// in is where a bomb of the other player's leaves no way out.
int32_t RoomAround(const Sight& sight, Square square, const OwnBombs& own)
{
    int32_t room = 0;
    for (const Move first : { Move::Up, Move::Down, Move::Left, Move::Right }) {
        const Square next = Neighbour(square, first);
        if (!Field::Contains(next) || sight.ground[static_cast<size_t>(IndexOf(next))] != Ground::Open || own(IndexOf(next)))
            continue;
        ++room;
        for (const Move second : { Move::Up, Move::Down, Move::Left, Move::Right }) {
            const Square further = Neighbour(next, second);
            if (further != square && Field::Contains(further) &&
                sight.ground[static_cast<size_t>(IndexOf(further))] == Ground::Open)
                ++room;
        }
    }
    return room;
}

// The first move of a way to a square that never burns again, when there is one: the quickest, unless
// a little further there is a square with more room, away from the other player.
std::optional<Move> EscapeMove(const Sight& sight, const Player& player, Pace pace, const OwnBombs& own,
                               const Player* other = nullptr)
{
    Reach reach;
    int32_t levels = kEscapeSteps;
    if (other != nullptr && !sight.SafeFrom(IndexOf(player.square), 0)) {
        // A square some steps beyond the first safe one loses more for the steps than its room and
        // distance can win back: the search need not go further.
        if (!Search(sight, player.square, pace, kEscapeSteps, own, reach, true))
            return std::nullopt;
        levels = std::min(kEscapeSteps, reach.levels + kMostEscapeBonus / kEscapeStepCost);
    }
    Search(sight, player.square, pace, levels, own, reach, other == nullptr);
    std::optional<Move> best;
    int32_t bestScore = std::numeric_limits<int32_t>::min();
    std::array<bool, kSquares> seen{};
    for (int32_t level = 0; level <= reach.levels; ++level) {
        const auto& found = reach.firstMove[static_cast<size_t>(level)];
        for (int16_t at = 0; at < reach.count[static_cast<size_t>(level)]; ++at) {
            const int32_t index = reach.reached[static_cast<size_t>(level)][static_cast<size_t>(at)];
            if (seen[static_cast<size_t>(index)] || !sight.SafeFrom(index, pace.ArrivesAt(level)))
                continue;
            seen[static_cast<size_t>(index)] = true;
            if (other == nullptr)
                return static_cast<Move>(found[static_cast<size_t>(index)]);
            const Square square{ index / Field::kColumns, index % Field::kColumns };
            const int32_t away = std::abs(square.row - other->square.row) + std::abs(square.column - other->square.column);
            const int32_t score = -kEscapeStepCost * level + 3 * RoomAround(sight, square, own) + 3 * std::min(away, 6);
            if (score > bestScore) {
                bestScore = score;
                best = static_cast<Move>(found[static_cast<size_t>(index)]);
            }
        }
    }
    return best;
}

// Whether it can escape a bomb laid where it stands, even should the other player lay one where it
// stands now.
bool SafeWithBomb(Sight sight, const Player& self, const Player& other, bool otherInPlay, Pace pace, OwnBombs own)
{
    const BombBag& bag = self.bombs;
    const Window fresh{ static_cast<int32_t>(bag.fuse), static_cast<int32_t>(bag.fuse + bag.blast) };
    AddBomb(sight, self.square, bag.reachVertical, bag.reachHorizontal, fresh);
    if (otherInPlay && other.bombs.bombs.size() < other.bombs.maxBombs)
        AddBomb(sight, other.square, other.bombs.reachVertical, other.bombs.reachHorizontal, fresh);
    own.squares[static_cast<size_t>(IndexOf(self.square))] = true;
    return EscapeMove(sight, self, pace, own).has_value();
}

bool MayLay(const GameState& state, const Player& player, uint32_t now)
{
    const BombBag& bag = player.bombs;
    return state.status == Status::Playing && !player.hit && bag.bombs.size() < bag.maxBombs &&
           now - bag.lastLaid > player.stepInterval && !bag.HasBombOn(player.square);
}

// What a bomb on the square would do: the crates it breaks, whether the other player stands in it.
struct BombValue {
    int32_t crates = 0;
    bool catchesOther = false;
};

BombValue ValueOfBomb(const Sight& sight, Square square, const BombBag& bag, Square other, bool otherInPlay)
{
    BombValue value;
    ForEachBlastSquare(sight.ground, square, bag.reachVertical, bag.reachHorizontal, [&](Square reached) {
        if (sight.ground[static_cast<size_t>(IndexOf(reached))] == Ground::Crate)
            ++value.crates;
        if (otherInPlay && reached == other)
            value.catchesOther = true;
    });
    return value;
}

// The squares where a bomb of the bag's reach would catch a player standing on `target`: as the arms
// run over the same open ground both ways, the squares a blast from the target reaches.
std::array<bool, kSquares> InLineWith(const Sight& sight, Square target, const BombBag& bag, bool targetInPlay)
{
    std::array<bool, kSquares> inLine{};
    if (targetInPlay)
        ForEachBlastSquare(sight.ground, target, bag.reachVertical, bag.reachHorizontal,
                           [&](Square reached) { inLine[static_cast<size_t>(IndexOf(reached))] = true; });
    return inLine;
}

// Steps from the square to every square that is not wall, ignoring bombs and blasts.
std::array<int16_t, kSquares> Distances(const Sight& sight, Square from)
{
    std::array<int16_t, kSquares> distance;
    distance.fill(std::numeric_limits<int16_t>::max());
    std::array<int32_t, kSquares> queue{};
    size_t head = 0;
    size_t tail = 0;
    distance[static_cast<size_t>(IndexOf(from))] = 0;
    queue[tail++] = IndexOf(from);
    while (head < tail) {
        const int32_t index = queue[head++];
        const Square square{ index / Field::kColumns, index % Field::kColumns };
        for (const Move move : { Move::Up, Move::Down, Move::Left, Move::Right }) {
            const Square next = Neighbour(square, move);
            if (!Field::Contains(next))
                continue;
            const size_t to = static_cast<size_t>(IndexOf(next));
            if (distance[to] != std::numeric_limits<int16_t>::max())
                continue;
            // Crates count as ground: a bomb opens the way through them.
            if (sight.ground[to] == Ground::Wall)
                continue;
            distance[to] = static_cast<int16_t>(distance[static_cast<size_t>(index)] + 1);
            queue[tail++] = static_cast<int32_t>(to);
        }
    }
    return distance;
}

SeatIntents IntentsOf(Move move)
{
    SeatIntents intents;
    intents.up = move == Move::Up;
    intents.down = move == Move::Down;
    intents.left = move == Move::Left;
    intents.right = move == Move::Right;
    return intents;
}

}  // namespace

std::optional<BomberLevel> BomberLevelNamed(std::string_view name)
{
    if (name == "easy")
        return BomberLevel::Easy;
    if (name == "normal")
        return BomberLevel::Normal;
    if (name == "hard")
        return BomberLevel::Hard;
    return std::nullopt;
}

BomberTraits TraitsOf(BomberLevel level)
{
    switch (level) {
    case BomberLevel::Easy:
        return { .reaction = 450, .lookAhead = 5, .errPercent = 20, .traps = false, .wanders = false };
    case BomberLevel::Normal:
        return { .reaction = 60, .lookAhead = 9, .errPercent = 4, .traps = true, .wanders = false };
    case BomberLevel::Hard:
        break;
    }
    return { .reaction = 0, .lookAhead = 10, .errPercent = 0, .traps = true, .wanders = false };
}

BomberTraits WandererTraits()
{
    return { .reaction = 0, .lookAhead = 1, .errPercent = 100, .traps = false, .wanders = true };
}

bool BlastReaches(const GameState& state, const Bomb& bomb, Square square)
{
    const Sight sight = LookAtGround(state);
    bool reaches = false;
    ForEachBlastSquare(sight.ground, bomb.square, bomb.reachVertical, bomb.reachHorizontal,
                       [&](Square reached) { reaches = reaches || reached == square; });
    return reaches;
}

// The ground changes only when a crate breaks or an item is taken: it is looked at again only then.
// What the player saw when it last chose to stand where it was, safe for good: while none of it
// changes (the field aside, which the memory watches), standing on is still its choice.
struct Glance {
    Square self;
    Square other;
    bool otherInPlay;
    bool mayLay;
    size_t ownBombs;
    size_t otherBombsSeen;

    bool operator==(const Glance&) const = default;
};

struct Bomber::Memory {
    Field field;
    bool known = false;
    Sight ground;
    std::optional<Glance> stood;
    int32_t stoodFor = 0;  // frames it has stood on since, without thinking again

    const Sight& GroundOf(const GameState& state)
    {
        if (!known || field != state.field) {
            ground = LookAtGround(state);
            field = state.field;
            known = true;
            stood.reset();
        }
        return ground;
    }
};

Bomber::Bomber(BomberTraits traits, uint32_t seed, size_t record, uint32_t framePace)
    : m_traits(traits), m_record(record), m_framePace(std::max(framePace, 1u)), m_memory(std::make_unique<Memory>())
{
    m_random.Seed(seed);
}

Bomber::Bomber(Bomber&&) noexcept = default;
Bomber& Bomber::operator=(Bomber&&) noexcept = default;
Bomber::~Bomber() = default;

SeatIntents Bomber::Decide(const GameState& state, uint32_t now)
{
    const Player& self = state.players[m_record];
    const Player& other = state.players[1 - m_record];
    if (state.status != Status::Playing || self.hit || !state.InPlay(self))
        return {};
    const Pace pace = PaceOf(self, now, m_framePace);
    const bool stepDue = pace.first == 0;
    const bool mayLay = MayLay(state, self, now);
    if (!stepDue && !mayLay)
        return {};

    const Sight& ground = m_memory->GroundOf(state);
    const bool otherInPlay = state.InPlay(other) && !other.hit;
    const BombValue value = ValueOfBomb(ground, self.square, self.bombs, other.square, otherInPlay);
    // Between two steps only a bomb can be laid: nothing more to see unless one is wanted.
    if (!stepDue && !m_traits.wanders && !value.catchesOther && !(value.crates > 0 && self.bombs.bombs.empty()))
        return {};
    const uint32_t reaction = m_traits.wanders ? UINT32_MAX : m_traits.reaction;
    const Glance glance{ self.square, other.square, otherInPlay, mayLay, self.bombs.bombs.size(),
                         static_cast<size_t>(std::count_if(other.bombs.bombs.begin(), other.bombs.bombs.end(),
                                                           [&](const Bomb& bomb) { return now - bomb.laidAt >= reaction; })) };
    if (stepDue) {
        if (m_memory->stood == glance && m_memory->stoodFor++ < kStandsUnthought)
            return {};
        m_memory->stood.reset();
    }
    Sight sight = ground;
    LookAtBombs(state, m_record, now, reaction, sight);
    const OwnBombs own = OwnBombsOf(self);
    const int32_t here = IndexOf(self.square);

    // In a blast's way: a way out, and nothing else.
    if (!sight.SafeFrom(here, 0)) {
        if (!stepDue)
            return {};
        const std::optional<Move> escape = EscapeMove(sight, self, pace, own, otherInPlay ? &other : nullptr);
        return IntentsOf(escape.value_or(Move::Stay));
    }

    if (mayLay) {
        bool wanted = false;
        if (m_traits.wanders) {
            wanted = stepDue && m_random.Next() % 15 == 0;  // about one bomb in every three seconds
        } else if (value.catchesOther) {
            wanted = true;
        } else if (value.crates > 0 && self.bombs.bombs.empty()) {
            // One bomb at a time for crates: more only fill its own way with blasts.
            wanted = true;
        } else if (m_traits.traps && otherInPlay && stepDue &&
                   std::abs(self.square.row - other.square.row) + std::abs(self.square.column - other.square.column) <= 8) {
            // No way out for the other player, even with the bomb not in line: worth it.
            Sight trap = sight;
            AddBomb(trap, self.square, self.bombs.reachVertical, self.bombs.reachHorizontal,
                    Window{ static_cast<int32_t>(self.bombs.fuse),
                            static_cast<int32_t>(self.bombs.fuse + self.bombs.blast) });
            Pace hesitant = PaceOf(other, now, m_framePace);
            hesitant.first += kHesitation;
            wanted = !EscapeMove(trap, other, hesitant, OwnBombsOf(other)).has_value();
        }
        if (wanted && SafeWithBomb(sight, self, other, otherInPlay && !m_traits.wanders, pace, own)) {
            SeatIntents intents;
            intents.bomb = true;
            return intents;
        }
    }
    if (!stepDue)
        return {};

    Reach reach;
    if (m_traits.wanders || m_random.Next() % 100 < m_traits.errPercent) {
        // A step at random among those that stay safe for good.
        Search(sight, self.square, pace, 1, own, reach);
        std::array<Move, 5> safe{};
        int32_t count = 0;
        for (const Move move : kMoves) {
            const Square target = Neighbour(self.square, move);
            if (!Field::Contains(target))
                continue;
            const int32_t index = IndexOf(target);
            if (reach.firstMove[1][static_cast<size_t>(index)] >= 0 && sight.SafeFrom(index, pace.ArrivesAt(1)))
                safe[static_cast<size_t>(count++)] = move;
        }
        if (count == 0)
            return {};
        return IntentsOf(safe[static_cast<size_t>(m_random.Next() % count)]);
    }

    // Where to go: the best square it can reach and stay on, for what it holds (an item, crates to
    // break, the other player in line) and how near it is to the other player. A pocket that a bomb
    // the other player may lay where it stands would catch is no place to wait.
    Sight threatened = sight;
    if (otherInPlay && other.bombs.bombs.size() < other.bombs.maxBombs)
        AddBomb(threatened, other.square, other.bombs.reachVertical, other.bombs.reachHorizontal,
                Window{ static_cast<int32_t>(other.bombs.fuse), static_cast<int32_t>(other.bombs.fuse + other.bombs.blast) });
    Search(sight, self.square, pace, std::min(m_traits.lookAhead, kMaxLookAhead), own, reach, false, true);
    const std::array<int16_t, kSquares> towardsOther = Distances(sight, other.square);
    const std::array<bool, kSquares> inLine = InLineWith(sight, other.square, self.bombs, otherInPlay);
    const bool canBomb = self.bombs.bombs.size() < self.bombs.maxBombs;
    std::array<bool, kSquares> seen{};
    int32_t bestScore = std::numeric_limits<int32_t>::min();
    Move best = Move::Stay;
    for (int32_t level = 0; level <= reach.levels; ++level) {
        const auto& found = reach.firstMove[static_cast<size_t>(level)];
        for (int16_t at = 0; at < reach.count[static_cast<size_t>(level)]; ++at) {
            const int32_t index = reach.reached[static_cast<size_t>(level)][static_cast<size_t>(at)];
            if (seen[static_cast<size_t>(index)] || !sight.SafeFrom(index, pace.ArrivesAt(level)))
                continue;
            seen[static_cast<size_t>(index)] = true;
            const Square square{ index / Field::kColumns, index % Field::kColumns };
            int32_t score = -3 * level;
            if (!threatened.SafeFrom(index, pace.ArrivesAt(level)) && RoomAround(sight, square, own) <= 2)
                score -= 50;
            if (sight.item[static_cast<size_t>(index)])
                score += 60;
            if (canBomb) {
                if (self.bombs.bombs.empty())
                    score += 15 * std::min(ValueOfBomb(sight, square, self.bombs, other.square, false).crates, int32_t{ 3 });
                if (inLine[static_cast<size_t>(index)])
                    score += 80;
            }
            if (otherInPlay) {
                const int32_t distance = towardsOther[static_cast<size_t>(index)];
                // Near, but not so near that a bomb of the other player's leaves no way out.
                score += std::max(0, 60 - 3 * std::min(std::abs(distance - 2), int32_t{ 20 }));
                if (distance < 2)
                    score -= 40;
            }
            score += m_random.Next() % 6;
            if (score > bestScore) {
                bestScore = score;
                best = static_cast<Move>(found[static_cast<size_t>(index)]);
            }
        }
    }
    if (best == Move::Stay) {
        m_memory->stood = glance;
        m_memory->stoodFor = 0;
    }
    return IntentsOf(best);
}
