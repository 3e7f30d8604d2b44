#pragma once

#include <array>
#include <cstdint>

#include "map/Field.h"

// A match of rounds: the first side to win `wins` rounds wins it. With `wins` 0 there is no match and
// every game stands alone, without a score or a round time.
struct MatchRules {
    static constexpr int32_t kMostWins = 9;
    static constexpr int32_t kDefaultRoundSeconds = 120;

    int32_t wins = 0;
    int32_t roundSeconds = kDefaultRoundSeconds;  // 0: a round has no time limit

    bool Played() const { return wins > 0; }
    bool operator==(const MatchRules&) const = default;
};

// How far the match has gone. Only a match moves these members from their defaults.
struct Match {
    static constexpr uint32_t kNextRoundDelay = 3000;  // ms from a round's result to the next round
    static constexpr uint32_t kCloseInterval = 250;    // ms between two squares closing in sudden death

    MatchRules rules;
    int32_t round = 1;
    std::array<int32_t, 2> score{};  // rounds won: red, green
    uint32_t playedMillis = 0;       // the round's time in play: it stands still while paused
    uint32_t clockTick = 0;          // the tick playedMillis counts from, while the round is in play
    bool clockRunning = false;
    uint32_t resultTick = 0;         // when the round's result came
    int32_t closedSquares = 0;       // how many squares sudden death has closed this round
    bool over = false;               // a side has won the match

    // The side that won the match, or -1.
    int32_t Winner() const
    {
        if (!over)
            return -1;
        return score[0] >= rules.wins ? 0 : 1;
    }

    bool operator==(const Match&) const = default;
};

// Sudden death closes the field from its outer ring inwards: clockwise from the top left square,
// each ring from its own top left square, every square once.
constexpr int32_t kSpiralLength = Field::kRows * Field::kColumns;
Square SpiralSquare(int32_t index);

// What the frame shows of the match: the score, and the round time left.
struct MatchView {
    std::array<int32_t, 2> score{};
    int32_t wins = 0;
    int32_t round = 1;
    int32_t secondsLeft = -1;  // -1: the round has no time limit
    int32_t winner = -1;       // the side that won the match, or -1

    bool operator==(const MatchView&) const = default;
};
