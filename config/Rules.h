#pragma once

#include <cstdint>
#include <vector>

// What Config.xml tells the rules of play: the timings and what each kind of square does. Plain
// values, read once at start-up.

// What a square gives the character that walks onto it.
enum class Item : int32_t {
    None = 0,         // "bg", and every kind the game does not know
    MoreBombs = 1,    // "morebomb": one more bomb may lie at a time
    BiggerBlast = 2,  // "biggerpower": blasts reach one square further each way
};

// What one kind of square does, by the index that the map files use for it.
struct CellRule {
    int32_t index = 0;
    bool passable = false;
    bool destructible = false;
    bool eatable = false;
    Item item = Item::None;

    bool operator==(const CellRule&) const = default;
};

// A timing in milliseconds. `missing` is set when the configuration document lacks the element: a new
// game then logs the timing's error line each time it takes the value.
struct Timing {
    int32_t milliseconds = 0;
    bool missing = false;

    bool operator==(const Timing&) const = default;
};

enum class TimingName { Step, BombFuse, BombFlicker, Blast };

struct Timings {
    Timing step{ 500 };         // Config/StepInterval: between two moves, and two bombs, of one character
    Timing bombFuse{ 2500 };    // Config/Bombs/BombInterval: how long a bomb lies before it blasts
    Timing bombFlicker{ 2500 }; // Config/Bombs/BombChangeInterval: how long each of a lying bomb's pictures stays
    Timing blast{ 200 };        // Config/Bombs/BombPowerInterval: how long a blast burns

    bool operator==(const Timings&) const = default;
};

// The cell catalogue as the rules see it, in the order of Config.xml, and how many of its kinds are
// eatable (the drop rule draws among them).
struct CellRules {
    std::vector<CellRule> cells;
    int32_t eatableCount = 0;

    // The first kind with the index, or nullptr.
    const CellRule* Find(int32_t index) const
    {
        for (const CellRule& cell : cells) {
            if (cell.index == index)
                return &cell;
        }
        return nullptr;
    }

    bool operator==(const CellRules&) const = default;
};

// Everything of the configuration that decides play.
struct PlayRules {
    Timings timings;
    CellRules cells;

    bool operator==(const PlayRules&) const = default;
};
