#pragma once

#include <cstdint>
#include <vector>

#include "map/Field.h"
#include "play/Facing.h"

// What the players and the computer share: where a character stands and looks, how often it may step,
// and whether a blast has caught it.
struct Character {
    int32_t side = 0;  // 0 red, 1 green (the result texts call it blue)
    Square square{};
    Facing facing = Facing::Down;
    Facing lastFacing = Facing::Down;  // the facing of the last step: a turn shows the second picture
    uint32_t stepInterval = 500;       // ms between two steps (and, for a player, two bombs)
    uint32_t lastStep = 0;             // tick of the last step
    bool hit = false;

    bool operator==(const Character&) const = default;
};

struct Bomb {
    Square square{};
    int32_t reachVertical = 1;
    int32_t reachHorizontal = 1;
    uint32_t laidAt = 0;         // start of the fuse; moved forward while paused
    uint32_t pausedAge = 0;      // the bomb's age when the pause began; 0 outside pauses
    uint32_t flickeredAt = 0;    // tick of the last swap of its two pictures
    uint32_t flickerInterval = 0;
    bool showsAct = true;        // which of its two pictures it shows while lying
    bool blastHeard = false;

    bool operator==(const Bomb&) const = default;
};

// A player's bomb settings, the bombs it has laid and not yet finished, and the squares its blasts
// have reached and that change when one of its bombs ends.
struct BombBag {
    int32_t reachVertical = 1;
    int32_t reachHorizontal = 1;
    uint32_t maxBombs = 1;
    uint32_t fuse = 2500;
    uint32_t flicker = 500;
    uint32_t blast = 200;
    uint32_t lastLaid = 0;
    std::vector<Bomb> bombs;
    std::vector<Square> reached;

    bool HasBombOn(Square square) const
    {
        for (const Bomb& bomb : bombs) {
            if (bomb.square == square)
                return true;
        }
        return false;
    }

    bool operator==(const BombBag&) const = default;
};

// A character driven by a seat: the keyboard, a pad or a recording.
struct Player : Character {
    bool moving = false;  // a movement was asked at the last step
    bool first = true;    // the first of the two records: red, who plays in both modes
    BombBag bombs;

    bool operator==(const Player&) const = default;
};

// The computer's character in the one-human game: it chases the first player along a best-first path
// at half a human's pace and never lays bombs.
struct Chaser : Character {
    std::vector<Square> path;  // the latest path, from the first player back to the chaser

    bool operator==(const Chaser&) const = default;
};
