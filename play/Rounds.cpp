/*
 * Runs the clock of a timed round, closes the field square by square once the time is up, and
 * keeps the score of the match. RunRoundClock adds up the time spent in play and works out how
 * many squares should be closed by now; CloseSquare then walls them in, in the order of a spiral
 * built at compile time. ScoreRound adds the round's result to the same Match, and ViewOf turns
 * that Match into a MatchView.
 */
#include <algorithm>

#include "play/StepParts.h"

namespace {

using Spiral = std::array<Square, kSpiralLength>;

constexpr Spiral BuildSpiral()
{
    Spiral spiral{};
    size_t next = 0;
    int32_t top = 0;
    int32_t bottom = Field::kRows - 1;
    int32_t left = 0;
    int32_t right = Field::kColumns - 1;
    while (top <= bottom && left <= right) {
        for (int32_t column = left; column <= right; ++column)
            spiral[next++] = Square{ top, column };
        for (int32_t row = top + 1; row <= bottom; ++row)
            spiral[next++] = Square{ row, right };
        // The last ring may be a single row or column. Going back along it would store its squares
        // twice, so the bottom and left sides are walked only when they are not also the top and
        // right ones.
        if (top < bottom) {
            for (int32_t column = right - 1; column >= left; --column)
                spiral[next++] = Square{ bottom, column };
        }
        if (left < right) {
            for (int32_t row = bottom - 1; row > top; --row)
                spiral[next++] = Square{ row, left };
        }
        ++top;
        --bottom;
        ++left;
        --right;
    }
    return spiral;
}

constexpr Spiral kSpiral = BuildSpiral();

// The kind a closing square becomes: the first wall of the catalogue (neither passable nor
// destructible), else the first kind that cannot be passed; the background when it has neither.
int32_t WallIndex(const GameState& state)
{
    const std::vector<CellRule>& cells = state.rules.cells.cells;
    for (const bool wallOnly : { true, false }) {
        for (const CellRule& cell : cells) {
            if (!cell.passable && (!wallOnly || !cell.destructible))
                return cell.index;
        }
    }
    return state.field.background;
}

void CloseSquare(GameState& state, Square square, int32_t wall, std::vector<Event>& events)
{
    // Bombs of either player on the square vanish without blasting; whoever stands there is caught
    // last, in the way a blast catches.
    state.field.At(square) = wall;
    for (Player& player : state.players) {
        std::vector<Bomb>& bombs = player.bombs.bombs;
        std::erase_if(bombs, [square](const Bomb& bomb) { return bomb.square == square; });
        // A crate a blast has reached is not broken open once it is wall.
        std::erase(player.bombs.reached, square);
    }
    BlastSquare(state, square, events);
}

uint32_t RoundMillis(const MatchRules& rules)
{
    return static_cast<uint32_t>(rules.roundSeconds) * 1000u;
}

}  // namespace

Square SpiralSquare(int32_t index)
{
    return kSpiral[static_cast<size_t>(index)];
}

void RunRoundClock(GameState& state, uint32_t now, std::vector<Event>& events)
{
    Match& match = state.match;
    // With the clock stopped, the first call after a pause only sets clockTick, so the paused time
    // is not counted.
    if (state.status != Status::Playing) {
        match.clockRunning = false;
        return;
    }
    // The unsigned difference stays right when the clock wraps round to 0 between two frames.
    if (match.clockRunning)
        match.playedMillis += now - match.clockTick;
    match.clockTick = now;
    match.clockRunning = true;

    if (match.rules.roundSeconds <= 0 || match.playedMillis < RoundMillis(match.rules))
        return;
    // The first square is due the moment the time runs out: 0 ms past it gives 1, two and a half
    // intervals give 3. The minimum stops the count at the end of the spiral.
    const uint32_t intoSuddenDeath = match.playedMillis - RoundMillis(match.rules);
    const int32_t due = static_cast<int32_t>(
        std::min<uint32_t>(kSpiralLength, intoSuddenDeath / Match::kCloseInterval + 1));
    if (match.closedSquares >= due)
        return;
    const int32_t wall = WallIndex(state);
    // A late frame closes every square it missed: with 3 closed and 5 due, squares 3 and 4 go now.
    for (; match.closedSquares < due; ++match.closedSquares)
        CloseSquare(state, SpiralSquare(match.closedSquares), wall, events);
}

void ScoreRound(GameState& state, uint32_t now, std::vector<Event>& events)
{
    Match& match = state.match;
    // A win adds a point on each call, so this must run once per round; a draw adds none.
    match.resultTick = now;
    match.clockRunning = false;
    if (state.result == Result::RedWins)
        ++match.score[0];
    else if (state.result == Result::BlueWins)
        ++match.score[1];
    if (std::max(match.score[0], match.score[1]) >= match.rules.wins) {
        match.over = true;
        events.push_back(Event{ .kind = EventKind::MatchOver, .side = match.Winner() });
    }
}

MatchView ViewOf(const Match& match)
{
    MatchView view;
    view.score = match.score;
    view.wins = match.rules.wins;
    view.round = match.round;
    view.winner = match.Winner();
    if (match.rules.roundSeconds > 0) {
        const uint32_t limit = RoundMillis(match.rules);
        // The minimum keeps the unsigned subtraction from wrapping once sudden death has begun.
        // Seconds are rounded up, so 1001 ms left give 2, and 0 comes only when the time is out.
        const uint32_t left = limit - std::min(limit, match.playedMillis);
        view.secondsLeft = static_cast<int32_t>((left + 999) / 1000);
    }
    return view;
}
