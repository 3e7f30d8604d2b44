#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "config/Rules.h"
#include "map/Field.h"
#include "map/MapShelf.h"
#include "play/Character.h"
#include "play/Events.h"
#include "play/Intents.h"
#include "play/Match.h"
#include "play/Random.h"

enum class Status : int32_t {
    Ready = 0,    // a new game: nothing moves and no bomb can be laid
    Playing = 2,
    Paused = 3,   // nothing moves; every bomb keeps the age it had when the pause began
    Over = 4,     // a result stands, until a new game
};

enum class Mode : int32_t { TwoPlayers, AgainstComputer };

// Who plays green in the one-human game: the chaser of old, or the bomber, which drives the green
// player through the green seat's intents by the players' own rules.
enum class Opponent : int32_t { Chaser, Bomber };

// The millisecond tick count, wrapping at 32 bits; always compare two ticks by unsigned subtraction.
// The game reads it where each reading is needed, so a recording of the readings replays a game.
class Clock {
public:
    virtual uint32_t Read() = 0;

protected:
    ~Clock() = default;
};

// Everything the rules decide: the field, the two players and the computer's chaser with their bombs,
// the status, the result, the timers and the random generator. A plain value: copy it, compare it,
// hash it; nothing in it reaches a screen, a window or a file.
struct GameState {
    PlayRules rules;
    Field field;
    Status status = Status::Ready;
    Mode mode = Mode::TwoPlayers;
    Opponent opponent = Opponent::Chaser;
    std::array<Player, 2> players{};  // red, then green
    Chaser chaser;
    bool resultDecided = false;
    Result result = Result::None;
    uint32_t pauseTick = 0;    // when the pause began; 0 in every frame that is not paused
    uint32_t lastKeyTick = 0;  // when the last function key was taken; 0 right after a new game
    Random random;
    std::string nextMap;       // the map the next new game takes, when the shelf has it; then cleared
    Match match;               // the rounds and the score, when a match is played

    GameState() = default;
    explicit GameState(PlayRules playRules) : rules(std::move(playRules)) {}

    // A new game on a map drawn at random from the shelf (or the one named for it): every character on
    // its start square, the bombs gone, the status Ready; in a match, a new match from its first round.
    // False when no map could be read: what failed is in the events, and the game keeps what it had.
    bool NewGame(Clock& clock, MapShelf& shelf, std::vector<Event>& events);

    // One frame: the function keys (at most one every 500 ms), the next round of a match once its time
    // has come, the round time and sudden death, then the players with their bombs, the chaser, and the
    // result. `now` is the frame's reading of the clock; the steps read it again where
    // they need to.
    Outcome Step(const Intents& intents, uint32_t now, Clock& clock, MapShelf& shelf);

    // Whether a step without any key changes nothing but the random generator's seed and shows the
    // same frame: a game waiting for F2, a pause or a result with no bomb lying and no round to come.
    bool WaitsForKeys() const;
    // The earliest tick at which a step with the same intents could change more than the random seed
    // or show another frame: the next step of a player walking or of the chaser, the next bomb a held
    // key may lay, the next flicker or the end of a fuse. Every step before it changes nothing. `now`
    // itself when the next step may change something (a blast, a function key, a match's clock, a
    // pause, the bomber); nothing when only another key can change anything.
    std::optional<uint32_t> QuietUntil(const Intents& intents, uint32_t now) const;

    // Whether green is a player: two humans, or one against the bomber.
    bool GreenPlays() const { return mode == Mode::TwoPlayers || opponent == Opponent::Bomber; }
    // Whether the record takes part in the game: red always, green when it is a player.
    bool InPlay(const Player& player) const { return player.first || GreenPlays(); }

    bool operator==(const GameState&) const = default;
};

// A hash of every member of the state, the same on every machine for the same state.
uint64_t HashOf(const GameState& state);

template <>
struct std::hash<GameState> {
    size_t operator()(const GameState& state) const { return static_cast<size_t>(HashOf(state)); }
};
