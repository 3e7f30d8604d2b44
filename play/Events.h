#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "map/Field.h"
#include "play/Facing.h"
#include "play/Match.h"

// What one step of the game did, in the order it happened: for the log, the sound and the picture.

enum class BombPicture { Start, Act, Centre, Arm, Spare, Count };

enum class Result : int32_t { None, RedWins, BlueWins, Draw };

enum class EventKind : uint8_t {
    // The log's diagnostics.
    UnknownCell,      // number: the index the catalogue does not hold
    NoCellAtTarget,   // a character aimed at a square the catalogue does not know
    TimingMissing,    // number: the TimingName
    MapListFailed,    // the map folder holds a folder
    NoMapFiles,
    MapFileUnreadable,
    MapNotLoaded,
    NewMapFailed,     // F1's new game failed: the frame shows nothing

    // The status and the mode.
    NewGame,
    ModeSwitched,
    Started,
    Paused,
    Resumed,
    RoundStarted,     // number: the round, from 2, started by itself or by F2 after a result
    MatchOver,        // side: the winner of the match

    // Play. side: 0 red, 1 green; for a hit, `number` tells the record: 0 and 1 the players, 2 the
    // computer.
    BombLaid,         // square
    BlastHeard,       // a bomb going off, heard once
    SquaresBroken,    // the squares one bomb broke changed
    ItemPickedUp,     // square
    CharacterHit,     // a character in play caught for the first time
    Won,              // side: the winner
    Drawn,

    // What the frame shows, in the order it is drawn.
    FieldShown,       // the field as Outcome::shownField holds it
    CharacterShown,   // side, square, facing, lastFacing
    BombShown,        // square, number: the BombPicture
    PanelShown,
    ResultShown,      // number: the Result
    MatchShown,       // the score and the round time, as Outcome::match holds them
};

struct Event {
    EventKind kind;
    int32_t side = 0;
    Square square{};
    int32_t number = 0;
    Facing facing = Facing::Down;
    Facing lastFacing = Facing::Down;

    bool operator==(const Event&) const = default;
};

// The log line an event writes, or nothing when it writes none.
std::optional<std::string> LogLineOf(const Event& event);

struct Outcome {
    // False when the frame ends without a picture.
    bool composed = true;
    std::vector<Event> events;
    // The field as the frame shows it: as it was before the characters and bombs of the frame changed it.
    Field shownField;
    // When the computer decided its next step: the picture of its maze and path, result.dat's bytes.
    std::optional<std::string> chaserMaze;
    // In a match: what the frame shows of it.
    std::optional<MatchView> match;
};
