/*
 * Drives the rules of play alone, through GameState::Step, with maps held in memory and a clock
 * that moves only when read or set. NewGame puts a map on the shelf and starts a state; Frame then
 * feeds it intents and keeps the Outcome in `last`, from which the helpers pick log lines, events
 * and bomb pictures. The PrintTo functions make failed comparisons readable.
 */
#include "support/PlayFixture.h"

#include <algorithm>
#include <ostream>

namespace playtest {

PlayRules TestRules()
{
    PlayRules rules;
    rules.timings.step = Timing{ 500 };
    rules.timings.bombFuse = Timing{ 2500 };
    rules.timings.bombFlicker = Timing{ 500 };
    rules.timings.blast = Timing{ 200 };
    rules.cells.cells = {
        CellRule{ .index = 0, .passable = true, .destructible = false, .eatable = true, .item = Item::None },
        CellRule{ .index = 1, .passable = false, .destructible = false, .eatable = false, .item = Item::None },
        CellRule{ .index = 2, .passable = false, .destructible = true, .eatable = false, .item = Item::None },
        CellRule{ .index = 101, .passable = true, .destructible = false, .eatable = true, .item = Item::MoreBombs },
        CellRule{ .index = 102, .passable = true, .destructible = false, .eatable = true, .item = Item::BiggerBlast },
    };
    // Must equal the number of eatable cells above: 0, 101 and 102.
    rules.cells.eatableCount = 3;
    return rules;
}

// Returns the time before the advance, so with a step of 5 two readings from 100 give 100 and 105.
uint32_t ScriptedClock::Read()
{
    const uint32_t reading = now;
    now += step;
    return reading;
}

// No value means that listing failed; an empty shelf gives an empty list instead. Names come in
// the order of `maps`.
std::optional<std::vector<std::string>> MemoryShelf::List()
{
    if (listFails)
        return std::nullopt;
    std::vector<std::string> names;
    for (const auto& map : maps)
        names.push_back(map.first);
    return names;
}

std::optional<std::string> MemoryShelf::Read(const std::string& name)
{
    // Checked before the lookup, so a map can be listed by List and still fail to be read.
    if (unreadable.count(name) != 0)
        return std::nullopt;
    for (const auto& map : maps) {
        if (map.first == name)
            return map.second;
    }
    return std::nullopt;
}

// A known name keeps its place in the list and only its text changes; a new one goes to the end.
void MemoryShelf::Put(const std::string& name, const std::string& text)
{
    for (auto& map : maps) {
        if (map.first == name) {
            map.second = text;
            return;
        }
    }
    maps.emplace_back(name, text);
}

Intents Held(Seat seat, SeatIntents keys)
{
    Intents intents;
    intents.Of(seat) = keys;
    return intents;
}

// Takes a pointer to the member to set, as in FunctionKey(&Intents::start), so one helper serves
// each bool of Intents.
Intents FunctionKey(bool Intents::*key)
{
    Intents intents;
    intents.*key = true;
    return intents;
}

// Events for which LogLineOf gives no line are left out, so the result can be shorter than
// `events`.
std::vector<std::string> Lines(const std::vector<Event>& events)
{
    std::vector<std::string> lines;
    for (const Event& event : events) {
        if (std::optional<std::string> line = LogLineOf(event))
            lines.push_back(*line);
    }
    return lines;
}

std::vector<std::string> Lines(const Outcome& outcome)
{
    return Lines(outcome.events);
}

bool HasLine(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::vector<Event> EventsOf(const std::vector<Event>& events, EventKind kind)
{
    std::vector<Event> found;
    for (const Event& event : events) {
        if (event.kind == kind)
            found.push_back(event);
    }
    return found;
}

std::vector<BombPicture> BombsShownOn(const Outcome& outcome, Square square)
{
    std::vector<BombPicture> pictures;
    for (const Event& event : EventsOf(outcome.events, EventKind::BombShown)) {
        // For a BombShown event `number` carries the picture.
        if (event.square == square)
            pictures.push_back(static_cast<BombPicture>(event.number));
    }
    return pictures;
}

std::vector<Event> CharactersShown(const Outcome& outcome)
{
    return EventsOf(outcome.events, EventKind::CharacterShown);
}

void PlayFixture::NewGame(const std::string& mapText)
{
    NewGame(TestRules(), mapText);
}

// Maps put on the shelf earlier stay there beside only.map. The state is replaced as a whole, and
// the events are cleared so that a second game in one test does not mix with the first.
void PlayFixture::NewGame(const PlayRules& playRules, const std::string& mapText)
{
    shelf.Put("only.map", mapText);
    state = GameState(playRules);
    newGameEvents.clear();
    ASSERT_TRUE(state.NewGame(clock, shelf, newGameEvents));
    ASSERT_EQ(state.status, Status::Ready);
}

// Only red's seat depends on the mode, so ask again after a switch of mode.
Seat PlayFixture::SeatOf(const Player& player) const
{
    if (!player.first)
        return Seat::TwoPlayersGreen;  // green's seat in both modes: a second human's, or the bomber's
    return state.mode == Mode::AgainstComputer ? Seat::AgainstComputerRed : Seat::TwoPlayersRed;
}

// The reading taken here is the frame's start, and Step may read the clock further. Afterwards the
// clock is moved up to start + kFrameTime if it is not there yet; a frame that took longer keeps
// its time. The returned reference is to `last`, which the next frame overwrites.
const Outcome& PlayFixture::Frame(const Intents& intents)
{
    lastFrameStart = clock.Read();
    last = state.Step(intents, lastFrameStart, clock, shelf);
    if (clock.now - lastFrameStart < kFrameTime)
        clock.now = lastFrameStart + kFrameTime;
    return last;
}

const Outcome& PlayFixture::FrameAt(uint32_t tick, const Intents& intents)
{
    clock.now = tick;
    return Frame(intents);
}

void PlayFixture::Frames(int count, const Intents& intents)
{
    for (int i = 0; i < count; ++i)
        Frame(intents);
}

void PlayFixture::PassKeyGate()
{
    // Frames without intents let the time pass, so no function key is pressed while waiting.
    while (clock.now - state.lastKeyTick < 540)
        Frame();
}

const Outcome& PlayFixture::StepWith(const Player& player, const Intents& intents)
{
    // Idle frames run until the player's own interval is over, so the intents are not spent on a
    // frame too early for a step.
    while (clock.now - player.lastStep < player.stepInterval)
        Frame();
    return Frame(intents);
}

// Puts the player on the square directly, without walking there, then holds the bomb key for one
// frame. The result is a copy of the newest bomb and does not follow later changes.
Bomb PlayFixture::LayBombAt(Player& player, Square square)
{
    player.square = square;
    const size_t before = player.bombs.bombs.size();
    Frame(Keys(player, keys::Bomb));
    const std::vector<Bomb>& bombs = player.bombs.bombs;
    EXPECT_EQ(bombs.size(), before + 1);
    // EXPECT_EQ does not end the method, so an empty list must be handled here before back() is
    // called.
    return bombs.empty() ? Bomb{} : bombs.back();
}

// Stops after the first frame that starts at least `age` after `since`: from 1000 with age 2500,
// the first start at 3500 or later. `since` must not lie after the last frame's start, or the
// unsigned difference is huge and no frame runs.
void PlayFixture::RunUntilAge(uint32_t since, uint32_t age)
{
    while (lastFrameStart - since < age)
        Frame();
}

void PlayFixture::StartPlaying()
{
    PassKeyGate();
    Frame(FunctionKey(&Intents::start));
    ASSERT_EQ(state.status, Status::Playing);
}

// The gate is passed first, as the switch is a function key like the start.
void PlayFixture::SwitchToOneHuman()
{
    PassKeyGate();
    Frame(FunctionKey(&Intents::switchMode));
    ASSERT_EQ(state.mode, Mode::AgainstComputer);
    ASSERT_EQ(state.status, Status::Ready);
}

}  // namespace playtest

// GoogleTest finds PrintTo through the namespace of the printed type, so these functions stand
// outside playtest.
void PrintTo(const Square& square, std::ostream* out)
{
    *out << "(" << square.row << ", " << square.column << ")";
}

void PrintTo(BombPicture picture, std::ostream* out)
{
    // Indexed by the enumerator's value, so the names must keep the order of BombPicture and grow
    // with it.
    static const char* const kNames[] = { "Start", "Act", "Centre", "Arm", "Spare", "Count" };
    *out << kNames[static_cast<int>(picture)];
}

void PrintTo(const Event& event, std::ostream* out)
{
    *out << "{kind " << static_cast<int>(event.kind) << ", side " << event.side << ", square ";
    PrintTo(event.square, out);
    *out << ", number " << event.number << ", facing " << static_cast<int>(event.facing) << ", last facing "
         << static_cast<int>(event.lastFacing) << "}";
}
