#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/Rules.h"
#include "map/MapShelf.h"
#include "opponent/Bomber.h"

// Games without a display, played on the rules' step with a clock that moves one frame at a time, to
// measure the computer players against each other.

enum class ArenaKind { Bomber, Chaser, Idle, Wanderer };

struct ArenaSide {
    ArenaKind kind = ArenaKind::Bomber;
    BomberLevel level = BomberLevel::Normal;
};

struct ArenaOptions {
    uint32_t rounds = 0;
    ArenaSide red;
    ArenaSide green;
    std::string map = "all";  // a map of the shelf, or every map in turn
    uint32_t seed = 1;
    uint32_t roundSeconds = 180;  // a round that lasts this long is a draw
};

struct ArenaCommand {
    std::optional<ArenaOptions> options;  // nothing: `error` says why, or help was asked
    bool help = false;
    std::string error;
};

ArenaCommand ParseArenaCommand(const std::vector<std::string>& arguments);
std::string ArenaUsage();

struct ArenaFigures {
    uint32_t rounds = 0;
    uint32_t redWins = 0;
    uint32_t greenWins = 0;
    uint32_t draws = 0;
    uint32_t redOwnBomb = 0;  // rounds in which red was caught by its own bomb
    uint32_t greenOwnBomb = 0;
    uint64_t totalMs = 0;     // game time of every round, from F2 to its result
    uint32_t longestMs = 0;

    bool operator==(const ArenaFigures&) const = default;
};

// Plays the rounds. Nothing, with `error` set, when a map cannot be played.
std::optional<ArenaFigures> RunArena(const ArenaOptions& options, const PlayRules& rules, MapShelf& shelf,
                                     std::string& error);

// "rounds N: red W, green W, draws D; caught by own bomb: red A, green B; mean round S s; longest L s"
std::string FiguresLine(const ArenaFigures& figures);
