/*
 * Folds a game state into one 64-bit number, so that two runs can be compared frame by frame.
 * HashOf passes a single Hasher through the Add functions, which feed it the rules, field,
 * players, chaser, generator and match, member by member. The order and width of what is fed are
 * part of the result: moving, adding or dropping a member gives the same state another hash, and
 * recordings made before no longer verify.
 */
#include <string>
#include <type_traits>

#include "play/GameState.h"

namespace {

// FNV-1a over the members, each as little-endian bytes of a fixed width, so the hash is the same on
// every machine.
class Hasher {
public:
    void Add(uint32_t value)
    {
        // Shifting takes the low byte first whatever the byte order of the machine: 0x01020304 is
        // fed as 04, 03, 02, 01.
        for (int shift = 0; shift < 32; shift += 8)
            AddByte(static_cast<uint8_t>(value >> shift));
    }
    void Add(int32_t value) { Add(static_cast<uint32_t>(value)); }
    void Add(bool value) { AddByte(value ? 1 : 0); }
    void Add(Square square)
    {
        Add(square.row);
        Add(square.column);
    }
    template <class Enum>
        requires std::is_enum_v<Enum>
    void Add(Enum value)
    {
        // Widened to 32 bits, so an enum may change its underlying type without changing the hash.
        Add(static_cast<int32_t>(value));
    }
    void Add(const std::string& text)
    {
        // The length goes first and keeps the end of the text apart from whatever is fed next; an
        // empty text still feeds four zero bytes.
        Add(static_cast<uint32_t>(text.size()));
        for (const char c : text)
            AddByte(static_cast<uint8_t>(c));
    }
    uint64_t Value() const { return m_hash; }

private:
    void AddByte(uint8_t byte)
    {
        // FNV-1a mixes the byte in before it multiplies; the other order is a different hash. The
        // product is meant to wrap at 64 bits, which unsigned arithmetic defines.
        m_hash ^= byte;
        m_hash *= 0x100000001b3ULL;
    }

    uint64_t m_hash = 0xcbf29ce484222325ULL;
};

void Add(Hasher& hasher, const PlayRules& rules)
{
    for (const Timing& timing : { rules.timings.step, rules.timings.bombFuse, rules.timings.bombFlicker,
                                  rules.timings.blast }) {
        hasher.Add(timing.milliseconds);
        hasher.Add(timing.missing);
    }
    // The count ahead of the list marks where it ends, so a shorter list followed by other members
    // cannot feed the same bytes as a longer one.
    hasher.Add(static_cast<uint32_t>(rules.cells.cells.size()));
    for (const CellRule& cell : rules.cells.cells) {
        hasher.Add(cell.index);
        hasher.Add(cell.passable);
        hasher.Add(cell.destructible);
        hasher.Add(cell.eatable);
        hasher.Add(cell.item);
    }
    hasher.Add(rules.cells.eatableCount);
}

void Add(Hasher& hasher, const Character& character)
{
    hasher.Add(character.side);
    hasher.Add(character.square);
    hasher.Add(character.facing);
    hasher.Add(character.lastFacing);
    hasher.Add(character.stepInterval);
    hasher.Add(character.lastStep);
    hasher.Add(character.hit);
}

void Add(Hasher& hasher, const Bomb& bomb)
{
    hasher.Add(bomb.square);
    hasher.Add(bomb.reachVertical);
    hasher.Add(bomb.reachHorizontal);
    hasher.Add(bomb.laidAt);
    hasher.Add(bomb.pausedAge);
    hasher.Add(bomb.flickeredAt);
    hasher.Add(bomb.flickerInterval);
    hasher.Add(bomb.showsAct);
    hasher.Add(bomb.blastHeard);
}

void Add(Hasher& hasher, const Player& player)
{
    // The cast picks the overload for Character. Without it the call would pick this very function
    // again and never end.
    Add(hasher, static_cast<const Character&>(player));
    hasher.Add(player.moving);
    hasher.Add(player.first);
    const BombBag& bag = player.bombs;
    hasher.Add(bag.reachVertical);
    hasher.Add(bag.reachHorizontal);
    hasher.Add(bag.maxBombs);
    hasher.Add(bag.fuse);
    hasher.Add(bag.flicker);
    hasher.Add(bag.blast);
    hasher.Add(bag.lastLaid);
    // Bombs go in as they lie in the list, so the same bombs in another order give another hash;
    // code that reorders the list changes the recorded result.
    hasher.Add(static_cast<uint32_t>(bag.bombs.size()));
    for (const Bomb& bomb : bag.bombs)
        Add(hasher, bomb);
    hasher.Add(static_cast<uint32_t>(bag.reached.size()));
    for (const Square& square : bag.reached)
        hasher.Add(square);
}

void Add(Hasher& hasher, const Random& random)
{
    // With the generator in the hash, a replay that draws one number too many differs at that very
    // frame, and not only once the number shows in the game.
    for (const int32_t word : random.Words())
        hasher.Add(word);
    hasher.Add(random.Front());
    hasher.Add(random.Rear());
}

// Only a match adds to the hash: a state of single games hashes as it did before matches were played.
void Add(Hasher& hasher, const Match& match)
{
    if (!match.rules.Played())
        return;
    hasher.Add(match.rules.wins);
    hasher.Add(match.rules.roundSeconds);
    hasher.Add(match.round);
    hasher.Add(match.score[0]);
    hasher.Add(match.score[1]);
    hasher.Add(match.playedMillis);
    hasher.Add(match.clockTick);
    hasher.Add(match.clockRunning);
    hasher.Add(match.resultTick);
    hasher.Add(match.closedSquares);
    hasher.Add(match.over);
}

}  // namespace

uint64_t HashOf(const GameState& state)
{
    Hasher hasher;
    Add(hasher, state.rules);
    for (const int32_t cell : state.field.cells)
        hasher.Add(cell);
    hasher.Add(state.field.background);
    hasher.Add(state.status);
    hasher.Add(state.mode);
    // Added after the first recordings: hashed only away from its default, so theirs stay as they were.
    if (state.opponent != Opponent::Chaser)
        hasher.Add(state.opponent);
    for (const Player& player : state.players)
        Add(hasher, player);
    Add(hasher, static_cast<const Character&>(state.chaser));
    hasher.Add(static_cast<uint32_t>(state.chaser.path.size()));
    for (const Square& square : state.chaser.path)
        hasher.Add(square);
    hasher.Add(state.resultDecided);
    hasher.Add(state.result);
    hasher.Add(state.pauseTick);
    hasher.Add(state.lastKeyTick);
    Add(hasher, state.random);
    hasher.Add(state.nextMap);
    Add(hasher, state.match);
    return hasher.Value();
}
