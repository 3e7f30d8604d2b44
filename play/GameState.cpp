#include "play/GameState.h"

#include <algorithm>

#include "map/MapText.h"
#include "play/StepParts.h"

namespace {

constexpr uint32_t kKeyGate = 500;  // ms between two function keys taken

uint32_t TakeTiming(const Timings& timings, TimingName name, std::vector<Event>& events)
{
    const Timing* timing = &timings.step;
    switch (name) {
    case TimingName::Step:
        timing = &timings.step;
        break;
    case TimingName::BombFuse:
        timing = &timings.bombFuse;
        break;
    case TimingName::BombFlicker:
        timing = &timings.bombFlicker;
        break;
    case TimingName::Blast:
        timing = &timings.blast;
        break;
    }
    if (timing->missing)
        events.push_back(Event{ .kind = EventKind::TimingMissing, .number = static_cast<int32_t>(name) });
    return static_cast<uint32_t>(timing->milliseconds);
}

void PlaceCharacters(GameState& state, std::vector<Event>& events)
{
    const Timings& timings = state.rules.timings;
    Chaser& chaser = state.chaser;
    chaser.side = 1;
    chaser.stepInterval = TakeTiming(timings, TimingName::Step, events);
    chaser.square = Square{ 0, 0 };
    chaser.hit = false;
    chaser.facing = Facing::Down;

    for (size_t i = 0; i < state.players.size(); ++i) {
        Player& player = state.players[i];
        player.side = i == 0 ? 0 : 1;
        player.first = i == 0;
        player.stepInterval = TakeTiming(timings, TimingName::Step, events);
        player.square = Square{ i == 0 ? Field::kRows - 1 : 0, 0 };
        player.hit = false;
        player.bombs = BombBag{};
        player.bombs.fuse = TakeTiming(timings, TimingName::BombFuse, events);
        player.bombs.flicker = TakeTiming(timings, TimingName::BombFlicker, events);
        player.bombs.blast = TakeTiming(timings, TimingName::Blast, events);
        player.facing = Facing::Down;
    }
}

Result WinnerOf(int32_t side)
{
    return side == 0 ? Result::RedWins : Result::BlueWins;
}

// Decides the result once, then keeps the game Over in every frame until a new game. Whether a result
// stands.
bool DecideResult(GameState& state, std::vector<Event>& events)
{
    if (!state.resultDecided) {
        const Player& a = state.players[0];
        const Character& b = state.GreenPlays() ? static_cast<const Character&>(state.players[1])
                                                : static_cast<const Character&>(state.chaser);
        if (a.hit && b.hit)
            state.result = Result::Draw;
        else if (b.hit)
            state.result = WinnerOf(a.side);
        else if (a.hit)
            state.result = WinnerOf(b.side);
        else
            return false;
        state.resultDecided = true;
        if (state.result == Result::Draw)
            events.push_back(Event{ .kind = EventKind::Drawn });
        else
            events.push_back(Event{ .kind = EventKind::Won, .side = state.result == Result::RedWins ? 0 : 1 });
    }
    state.status = Status::Over;
    return true;
}

void Emit(std::vector<Event>& events, EventKind kind)
{
    events.push_back(Event{ .kind = kind });
}

}  // namespace

bool GameState::NewGame(Clock& clock, MapShelf& shelf, std::vector<Event>& events)
{
    const std::optional<std::vector<std::string>> names = shelf.List();
    if (!names) {
        Emit(events, EventKind::MapListFailed);
        return false;
    }
    if (names->empty()) {
        Emit(events, EventKind::NoMapFiles);
        return false;
    }
    random.Seed(clock.Read());
    std::string name = (*names)[static_cast<size_t>(random.Next()) % names->size()];
    if (std::find(names->begin(), names->end(), nextMap) != names->end())
        name = nextMap;
    nextMap.clear();
    const std::optional<std::string> text = shelf.Read(name);
    if (!text) {
        Emit(events, EventKind::MapFileUnreadable);
        Emit(events, EventKind::MapNotLoaded);
        return false;
    }
    ReadMapText(*text, field);
    Emit(events, EventKind::NewGame);

    PlaceCharacters(*this, events);
    lastKeyTick = 0;
    resultDecided = false;
    result = Result::None;
    status = Status::Ready;
    return true;
}

Outcome GameState::Step(const Intents& intents, uint32_t now, Clock& clock, MapShelf& shelf)
{
    Outcome outcome;
    std::vector<Event>& events = outcome.events;
    if (status != Status::Paused)
        pauseTick = 0;

    if (now - lastKeyTick > kKeyGate) {
        if (intents.switchMode) {
            mode = mode == Mode::TwoPlayers ? Mode::AgainstComputer : Mode::TwoPlayers;
            Emit(events, EventKind::ModeSwitched);
            NewGame(clock, shelf, events);
            lastKeyTick = now;
        }

        if (status == Status::Ready && intents.start) {
            status = Status::Playing;
            lastKeyTick = now;
            Emit(events, EventKind::Started);
        } else if (status == Status::Playing && intents.pause) {
            status = Status::Paused;
            pauseTick = clock.Read();
            lastKeyTick = now;
            Emit(events, EventKind::Paused);
        } else if (status == Status::Paused && intents.pause) {
            status = Status::Playing;
            lastKeyTick = now;
            Emit(events, EventKind::Resumed);
        }

        if (intents.newMap && !NewGame(clock, shelf, events)) {
            lastKeyTick = now;
            Emit(events, EventKind::NewMapFailed);
            outcome.composed = false;
            return outcome;
        }
    }

    outcome.shownField = field;
    Emit(events, EventKind::FieldShown);
    for (size_t record = 0; record < players.size(); ++record) {
        if (InPlay(players[record])) {
            StepPlayer(*this, record, intents, clock, outcome);
            StepBombs(*this, record, intents, clock, outcome);
        }
    }
    if (!GreenPlays())
        StepChaser(*this, clock, outcome);
    Emit(events, EventKind::PanelShown);
    if (DecideResult(*this, events))
        events.push_back(Event{ .kind = EventKind::ResultShown, .number = static_cast<int32_t>(result) });
    return outcome;
}

const CellRule* FindCell(const GameState& state, int32_t index, std::vector<Event>& events)
{
    const CellRule* cell = state.rules.cells.Find(index);
    if (cell == nullptr)
        events.push_back(Event{ .kind = EventKind::UnknownCell, .number = index });
    return cell;
}

const SeatIntents& IntentsOf(const GameState& state, const Player& player, const Intents& intents)
{
    if (state.mode == Mode::AgainstComputer)
        return intents.Of(player.first ? Seat::AgainstComputerRed : Seat::TwoPlayersGreen);
    return intents.Of(player.first ? Seat::TwoPlayersRed : Seat::TwoPlayersGreen);
}

void BlastSquare(GameState& state, Square square, std::vector<Event>& events)
{
    // Only a character in play is heard being caught: the second record against the chaser, or the
    // chaser when green is a player, stands unseen.
    for (size_t record = 0; record < state.players.size(); ++record) {
        Player& player = state.players[record];
        if (player.square != square)
            continue;
        if (!player.hit && state.InPlay(player)) {
            events.push_back(Event{ .kind = EventKind::CharacterHit, .side = player.side, .square = square,
                                    .number = static_cast<int32_t>(record) });
        }
        player.hit = true;
    }
    Chaser& chaser = state.chaser;
    if (chaser.square == square) {
        if (!chaser.hit && !state.GreenPlays())
            events.push_back(Event{ .kind = EventKind::CharacterHit, .side = chaser.side, .square = square, .number = 2 });
        chaser.hit = true;
    }
}
