#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "play/GameState.h"
#include "support/MapTexts.h"

namespace playtest {

// The rules of the test data: timings 500 / 2500 / 500 / 200 and the catalogue
//   0 background, passable, eatable      1 wall          2 block, destructible
//   101 "morebomb", passable, eatable    102 "biggerpower", passable, eatable
PlayRules TestRules();

using testsupport::MapCell;
using testsupport::MapWith;

// A clock that every Read answers with `now`, moving it on by `step` afterwards.
class ScriptedClock final : public Clock {
public:
    uint32_t Read() override;

    uint32_t now = 100000;
    uint32_t step = 0;
};

// Map texts by name, listed in the order they were put.
class MemoryShelf final : public MapShelf {
public:
    std::optional<std::vector<std::string>> List() override;
    std::optional<std::string> Read(const std::string& name) override;

    void Put(const std::string& name, const std::string& text);
    void Clear() { maps.clear(); }

    std::vector<std::pair<std::string, std::string>> maps;
    std::set<std::string> unreadable;
    bool listFails = false;
};

// Keys of one seat.
namespace keys {
constexpr SeatIntents Up{ .up = true };
constexpr SeatIntents Down{ .down = true };
constexpr SeatIntents Left{ .left = true };
constexpr SeatIntents Right{ .right = true };
constexpr SeatIntents Bomb{ .bomb = true };
constexpr SeatIntents None{};
}  // namespace keys

// The seat's keys held, nothing else.
Intents Held(Seat seat, SeatIntents keys);
// One function key held: &Intents::start, &Intents::pause, &Intents::newMap, &Intents::switchMode.
Intents FunctionKey(bool Intents::*key);

// The log lines of the events, in order.
std::vector<std::string> Lines(const std::vector<Event>& events);
std::vector<std::string> Lines(const Outcome& outcome);
bool HasLine(const std::vector<std::string>& lines, const std::string& line);

// The events of one kind, in order.
std::vector<Event> EventsOf(const std::vector<Event>& events, EventKind kind);
// The pictures of the bombs the frame shows on the square, in the order drawn.
std::vector<BombPicture> BombsShownOn(const Outcome& outcome, Square square);
// The characters the frame shows.
std::vector<Event> CharactersShown(const Outcome& outcome);

// A game on the test rules, its maps on an in-memory shelf, stepped frame by frame on a scripted clock
// as the shell steps it: each frame reads the clock once for its start and lasts 30 ms.
class PlayFixture : public testing::Test {
protected:
    static constexpr uint32_t kFrameTime = 30;

    // A new game on the map text (the only map of the shelf), as the game starts: two players, Ready.
    void NewGame(const std::string& mapText = MapWith());
    // The same with the rules given.
    void NewGame(const PlayRules& playRules, const std::string& mapText);

    Player& Red() { return state.players[0]; }
    Player& Green() { return state.players[1]; }
    Chaser& Opponent() { return state.chaser; }

    // The seat that drives the player in the state's mode.
    Seat SeatOf(const Player& player) const;
    Intents Keys(const Player& player, SeatIntents keys) const { return Held(SeatOf(player), keys); }

    // One frame at the clock's reading; afterwards the clock stands 30 ms after the frame's start.
    const Outcome& Frame(const Intents& intents = {});
    const Outcome& FrameAt(uint32_t tick, const Intents& intents = {});
    void Frames(int count, const Intents& intents = {});
    // Frames until the gate of the function keys is open again, with a margin: where exactly it opens
    // is for the gate's own tests to find.
    void PassKeyGate();
    // Frames until the player may step again, then one with the intents.
    const Outcome& StepWith(const Player& player, const Intents& intents);
    const Outcome& StepWith(const Player& player, SeatIntents keys) { return StepWith(player, Keys(player, keys)); }
    // Puts the player on the square and lays one of its bombs there in one frame; returns the bomb.
    Bomb LayBombAt(Player& player, Square square);
    // Frames until one has started at least `age` milliseconds after `since`.
    void RunUntilAge(uint32_t since, uint32_t age);
    void StartPlaying();
    void SwitchToOneHuman();

    ScriptedClock clock;
    MemoryShelf shelf;
    GameState state;
    std::vector<Event> newGameEvents;  // of the fixture's NewGame
    Outcome last;                      // of the last frame
    uint32_t lastFrameStart = 0;
};

}  // namespace playtest

[[maybe_unused]] void PrintTo(const Square& square, std::ostream* out);
[[maybe_unused]] void PrintTo(BombPicture picture, std::ostream* out);
[[maybe_unused]] void PrintTo(const Event& event, std::ostream* out);
