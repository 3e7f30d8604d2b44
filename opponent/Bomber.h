#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "play/GameState.h"
#include "play/Intents.h"
#include "play/Random.h"

// A computer player that plays a player record by the players' own rules: it sees the state, and
// answers with the seat intents a human would give. It keeps its own small mind (its level, what it
// last planned and its own random generator), so the same seed plays the same game.

enum class BomberLevel { Easy, Normal, Hard };

// "easy", "normal" or "hard"; nothing for any other word.
std::optional<BomberLevel> BomberLevelNamed(std::string_view name);

// How a level plays.
struct BomberTraits {
    uint32_t reaction = 0;   // ms before it sees a bomb the other player laid
    int32_t lookAhead = 0;   // steps of the search for where to go
    int32_t errPercent = 0;  // of its free steps taken at random instead of as planned
    bool traps = false;      // lays a bomb where the other player has no way out, wherever it is
    bool wanders = false;    // the baseline: walks at random, and bombs at random where it can escape
};

BomberTraits TraitsOf(BomberLevel level);
// The baseline to measure the bomber against: it walks at random, never onto a square that burns
// when it gets there, and lays a bomb at random when it can escape it; it flees only its own bombs.
BomberTraits WandererTraits();

// Whether a blast of the bomb, lying on the state's field, reaches the square.
bool BlastReaches(const GameState& state, const Bomb& bomb, Square square);

class Bomber {
public:
    // Plays the player record `record` (0 red, 1 green) of the states it is shown. `framePace` is the
    // shortest frame of the game in ms: a step falls on a frame.
    Bomber(BomberTraits traits, uint32_t seed, size_t record = 1, uint32_t framePace = 30);
    Bomber(Bomber&&) noexcept;
    Bomber& operator=(Bomber&&) noexcept;
    ~Bomber();

    // What the player wants in the frame that begins at `now`: at most one movement, or a bomb.
    SeatIntents Decide(const GameState& state, uint32_t now);

private:
    struct Memory;

    BomberTraits m_traits;
    Random m_random;
    size_t m_record;
    uint32_t m_framePace;
    std::unique_ptr<Memory> m_memory;  // what it saw last, kept while it still holds
};
