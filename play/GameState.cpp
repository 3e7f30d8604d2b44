/*
 * Advances the game one frame at a time from key intents and clock readings, reporting what
 * happened as events. Step takes function keys first, then the match's next round and clock, then
 * moves players, bombs and the chaser, and judges the result last, so every hit of the frame
 * counts. New maps go through LoadNewMap, whether for a new game or the next round; the two differ
 * in whether the score survives. QuietUntil predicts from the same state when Step next has work,
 * so its tick sums must stay in agreement with the comparisons the steps make.
 */
#include "play/GameState.h"

#include <algorithm>

#include "map/MapText.h"
#include "play/StepParts.h"

namespace {

constexpr uint32_t kKeyGate = 500;  // ms between two function keys taken

// A missing timing is reported on every take, yet its stored milliseconds are still returned. With
// the step timing missing, one new game reports it three times: for the chaser and for each of the
// two players.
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
    // The chaser and the second player share side 1 and the top left square. Both are placed
    // whatever the mode, since GreenPlays picks which of them counts.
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
        // The whole bag is replaced before its timings are filled in; the other order would wipe
        // them.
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

// Decides the result once (in a match, it counts there), then keeps the game Over in every frame until
// a new game. Whether a result stands.
bool DecideResult(GameState& state, uint32_t now, std::vector<Event>& events)
{
    // Once decided, the result is not judged again, though bombs may still go off. If red is
    // caught now and green a few frames later, the win for side 1 stands, and the round is scored
    // once.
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
        if (state.match.rules.Played())
            ScoreRound(state, now, events);
    }
    state.status = Status::Over;
    return true;
}

void Emit(std::vector<Event>& events, EventKind kind)
{
    events.push_back(Event{ .kind = kind });
}

// A map drawn at random from the shelf (or the one named for it), every character on its start square,
// the bombs gone, the status Ready; the match goes on as it stood.
bool LoadNewMap(GameState& state, Clock& clock, MapShelf& shelf, std::vector<Event>& events)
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
    state.random.Seed(clock.Read());
    // The empty list was turned away above, so the remainder is defined: a draw of 17 among 5
    // names takes index 2. The draw is made even when a named map replaces it.
    std::string name = (*names)[static_cast<size_t>(state.random.Next()) % names->size()];
    if (std::find(names->begin(), names->end(), state.nextMap) != names->end())
        name = state.nextMap;
    // Cleared before the file is read, so a named map that proves unreadable is not asked for
    // again. The field, characters and status are still untouched at this point, and a failed read
    // leaves them so.
    state.nextMap.clear();
    const std::optional<std::string> text = shelf.Read(name);
    if (!text) {
        Emit(events, EventKind::MapFileUnreadable);
        Emit(events, EventKind::MapNotLoaded);
        return false;
    }
    ReadMapText(*text, state.field);
    Emit(events, EventKind::NewGame);

    PlaceCharacters(state, events);
    // Opens the key gate again. Callers that want the next key held back set lastKeyTick after
    // this function returns, because a value set before would be lost here.
    state.lastKeyTick = 0;
    state.resultDecided = false;
    state.result = Result::None;
    state.status = Status::Ready;
    return true;
}

// The next round of the match, on a new map, in play at once. When no map can be read, the result
// stays and the next round is tried again after the same wait.
void StartNextRound(GameState& state, uint32_t now, Clock& clock, MapShelf& shelf, std::vector<Event>& events)
{
    Match& match = state.match;
    // LoadNewMap is called rather than NewGame, which would reset the score and the round number
    // along with the map.
    if (!LoadNewMap(state, clock, shelf, events)) {
        match.resultTick = now;
        return;
    }
    ++match.round;
    match.playedMillis = 0;
    match.clockRunning = false;
    match.closedSquares = 0;
    // Overrides the Ready that LoadNewMap has just set, so the round needs no F2.
    state.status = Status::Playing;
    events.push_back(Event{ .kind = EventKind::RoundStarted, .number = match.round });
}

// F2 once a round's result stands: the next round at once, or a new match once the match is won.
void StartAfterResult(GameState& state, uint32_t now, Clock& clock, MapShelf& shelf, std::vector<Event>& events)
{
    if (!state.match.over) {
        StartNextRound(state, now, clock, shelf, events);
        return;
    }
    // On failure the match stays over and the status stays Over, so a later F2 can try again.
    if (!state.NewGame(clock, shelf, events))
        return;
    state.status = Status::Playing;
    Emit(events, EventKind::Started);
}

}  // namespace

bool GameState::NewGame(Clock& clock, MapShelf& shelf, std::vector<Event>& events)
{
    if (!LoadNewMap(*this, clock, shelf, events))
        return false;
    // Keeps the rules and returns everything else to its defaults: round 1, score 0 to 0, not
    // over. Done only after the map has loaded, so a failed new game keeps the score.
    match = Match{ .rules = match.rules };
    return true;
}

bool GameState::WaitsForKeys() const
{
    if (status == Status::Playing)
        return false;
    if (status == Status::Over && match.rules.Played() && !match.over)
        return false;  // the next round comes by itself
    // A bomb lying flickers, and after a result its fuse and blast still run.
    return std::all_of(players.begin(), players.end(), [](const Player& player) { return player.bombs.bombs.empty(); });
}

namespace {

// The earliest of the ticks it is given, or `now` as soon as one of them has come.
class Soonest {
public:
    explicit Soonest(uint32_t now) : m_now(now) {}

    void Add(uint32_t tick)
    {
        // The signed difference orders ticks across the 32-bit wrap, provided they lie less than
        // 2^31 ms apart. With now at 0xFFFFFFF0, tick 0x10 is 32 ms ahead, not long past. With now
        // at 1000, adding 1200 and 1100 keeps 1100, while adding 990 makes it due.
        if (static_cast<int32_t>(tick - m_now) <= 0)
            m_due = true;
        else if (!m_tick || static_cast<int32_t>(tick - *m_tick) < 0)
            m_tick = tick;
    }
    void Now() { m_due = true; }
    bool Due() const { return m_due; }
    std::optional<uint32_t> Tick() const { return m_due ? std::optional<uint32_t>(m_now) : m_tick; }

private:
    uint32_t m_now;
    bool m_due = false;
    std::optional<uint32_t> m_tick;
};

void AddPlayer(const GameState& state, const Player& player, const Intents& intents, Soonest& soonest)
{
    const SeatIntents& seat = IntentsOf(state, player, intents);
    if (AsksToMove(seat) || player.moving)  // a step without a move asked ends the moving
        soonest.Add(player.lastStep + player.stepInterval);
    if (!AsksToMove(seat) && state.field.At(player.square) != state.field.background)
        soonest.Now();  // standing still takes up what lies on its square
    const BombBag& bag = player.bombs;
    // With a full bag a held bomb key can lay nothing, so it adds no tick.
    if (seat.bomb && bag.bombs.size() < bag.maxBombs)
        soonest.Add(bag.lastLaid + player.stepInterval + 1);
}

void AddBombs(const BombBag& bag, uint32_t now, Soonest& soonest)
{
    for (const Bomb& bomb : bag.bombs) {
        // Strictly more than the fuse must have passed, hence the + 1 below: laid at 1000 with a
        // fuse of 2000, the bomb is first due at 3001. Once one is due, the remaining bombs cannot
        // bring an earlier tick.
        if (now - bomb.laidAt > bag.fuse) {
            soonest.Now();  // a blast changes what it reaches at each step
            return;
        }
        soonest.Add(bomb.flickeredAt + bomb.flickerInterval + 1);
        soonest.Add(bomb.laidAt + bag.fuse + 1);
    }
}

}  // namespace

std::optional<uint32_t> GameState::QuietUntil(const Intents& intents, uint32_t now) const
{
    const bool functionKey = intents.start || intents.pause || intents.newMap || intents.switchMode;
    // Must come before WaitsForKeys, which does not look at the intents: a Ready game with F2
    // pressed would otherwise be reported as having nothing to do.
    if (functionKey || match.rules.Played())
        return now;
    if (WaitsForKeys())
        return std::nullopt;
    if (opponent == Opponent::Bomber || status == Status::Paused)
        return now;  // the bomber decides at every step; a pause holds the fuses by moving each bomb on
    Soonest soonest(now);
    for (const Player& player : players) {
        if (!InPlay(player))
            continue;
        // A caught player no longer walks or lays, but the bombs already lying still count below.
        if (status == Status::Playing && !player.hit)
            AddPlayer(*this, player, intents, soonest);
        AddBombs(player.bombs, now, soonest);
    }
    // The chaser's turn comes after two step intervals: last step at 1000 with an interval of 200
    // gives 1400.
    if (status == Status::Playing && !GreenPlays() && !chaser.hit)
        soonest.Add(chaser.lastStep + 2u * chaser.stepInterval);
    if (soonest.Due())
        return now;
    return soonest.Tick();
}

Outcome GameState::Step(const Intents& intents, uint32_t now, Clock& clock, MapShelf& shelf)
{
    Outcome outcome;
    std::vector<Event>& events = outcome.events;
    // The status is tested before the keys are read, so the frame that resumes still carries the
    // pause's start tick through its steps, and the next call clears it.
    if (status != Status::Paused)
        pauseTick = 0;

    // Unsigned subtraction keeps the gate right across the wrap: from 0xFFFFFF00 to 0x100 is 512
    // ms, so the key is taken. At exactly 500 ms it is still refused.
    if (now - lastKeyTick > kKeyGate) {
        if (intents.switchMode) {
            mode = mode == Mode::TwoPlayers ? Mode::AgainstComputer : Mode::TwoPlayers;
            Emit(events, EventKind::ModeSwitched);
            NewGame(clock, shelf, events);
            // Set after NewGame, which zeroes it on success. The mode stays switched even when no
            // map could be loaded.
            lastKeyTick = now;
        }

        if (status == Status::Ready && intents.start) {
            status = Status::Playing;
            lastKeyTick = now;
            Emit(events, EventKind::Started);
        } else if (status == Status::Playing && intents.pause) {
            // The else chain lets one press of F3 either pause or resume, never both in the same
            // frame.
            status = Status::Paused;
            pauseTick = clock.Read();
            lastKeyTick = now;
            Emit(events, EventKind::Paused);
        } else if (status == Status::Paused && intents.pause) {
            status = Status::Playing;
            lastKeyTick = now;
            Emit(events, EventKind::Resumed);
        } else if (status == Status::Over && intents.start && match.rules.Played()) {
            StartAfterResult(*this, now, clock, shelf, events);
            lastKeyTick = now;
        }

        // A failure ends the frame here, before any character or bomb steps, and marks it as not
        // composed. On success the frame goes on with the new map.
        if (intents.newMap && !NewGame(clock, shelf, events)) {
            lastKeyTick = now;
            Emit(events, EventKind::NewMapFailed);
            outcome.composed = false;
            return outcome;
        }
    }

    if (match.rules.Played()) {
        // A result at tick 10000 brings the next round at 13000. The new round is in play at once,
        // so its clock and characters already run in this frame.
        if (status == Status::Over && !match.over && now - match.resultTick >= Match::kNextRoundDelay)
            StartNextRound(*this, now, clock, shelf, events);
        RunRoundClock(*this, now, events);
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
    // Judged after everyone has stepped, so two characters caught in the same frame make a draw,
    // whichever was hit first. It also comes before the match view is taken, so that view follows
    // the scoring.
    const bool decided = DecideResult(*this, now, events);
    if (match.rules.Played()) {
        outcome.match = ViewOf(match);
        Emit(events, EventKind::MatchShown);
    }
    if (decided)
        events.push_back(Event{ .kind = EventKind::ResultShown, .number = static_cast<int32_t>(result) });
    return outcome;
}

// An index without a rule is reported and gives null, which the caller has to handle.
const CellRule* FindCell(const GameState& state, int32_t index, std::vector<Event>& events)
{
    const CellRule* cell = state.rules.cells.Find(index);
    if (cell == nullptr)
        events.push_back(Event{ .kind = EventKind::UnknownCell, .number = index });
    return cell;
}

// Red changes seat with the mode, while green reads the TwoPlayersGreen seat in both.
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
        // Set even for a record out of play; DecideResult ignores that one, and PlaceCharacters
        // clears the mark on the next map. The test above keeps a character already caught from
        // being reported again.
        player.hit = true;
    }
    Chaser& chaser = state.chaser;
    if (chaser.square == square) {
        if (!chaser.hit && !state.GreenPlays())
            events.push_back(Event{ .kind = EventKind::CharacterHit, .side = chaser.side, .square = square, .number = 2 });
        chaser.hit = true;
    }
}
