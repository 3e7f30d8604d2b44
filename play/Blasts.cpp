#include "play/StepParts.h"

namespace {

// What a blast arm does at a square: passes over it, takes it and ends there, or ends before it.
enum class ArmAtSquare { Passes, Destroys, Stops };

struct Direction {
    int32_t rows;
    int32_t columns;
};

constexpr Direction kLeft{ 0, -1 };
constexpr Direction kRight{ 0, 1 };
constexpr Direction kUp{ -1, 0 };
constexpr Direction kDown{ 1, 0 };

void Show(BombPicture picture, Square square, std::vector<Event>& events)
{
    events.push_back(Event{ .kind = EventKind::BombShown, .square = square, .number = static_cast<int32_t>(picture) });
}

ArmAtSquare ArmMeets(const GameState& state, Square square, std::vector<Event>& events)
{
    const CellRule* cell = FindCell(state, state.field.At(square), events);
    // A square the catalogue does not know stands like a wall.
    if (cell == nullptr || (!cell->passable && !cell->destructible))
        return ArmAtSquare::Stops;
    return cell->destructible ? ArmAtSquare::Destroys : ArmAtSquare::Passes;
}

// The fuse and blast clocks stand still while paused: each bomb keeps the age it had when the pause
// began. The pictures go on swapping.
void HoldFusesWhilePaused(const GameState& state, std::vector<Bomb>& bombs, uint32_t now)
{
    if (state.status != Status::Paused) {
        for (Bomb& bomb : bombs)
            bomb.pausedAge = 0;
        return;
    }
    for (Bomb& bomb : bombs) {
        if (bomb.pausedAge == 0)
            bomb.pausedAge = state.pauseTick - bomb.laidAt;
        bomb.laidAt = now - bomb.pausedAge;
    }
}

void ShowLying(Bomb& bomb, uint32_t now, std::vector<Event>& events)
{
    Show(bomb.showsAct ? BombPicture::Act : BombPicture::Start, bomb.square, events);
    if (now - bomb.flickeredAt > bomb.flickerInterval) {
        bomb.showsAct = !bomb.showsAct;
        bomb.flickeredAt = now;
    }
}

// One arm of a blast: up to `reach` squares from the bomb in one direction, within the field.
void RunArm(GameState& state, const Bomb& bomb, Direction direction, int32_t reach, std::vector<Square>& reached,
            std::vector<Event>& events)
{
    for (int32_t i = 1; i <= reach; ++i) {
        const Square square{ bomb.square.row + direction.rows * i, bomb.square.column + direction.columns * i };
        if (!Field::Contains(square))
            return;
        const ArmAtSquare effect = ArmMeets(state, square, events);
        if (effect == ArmAtSquare::Stops)
            return;
        Show(BombPicture::Arm, square, events);
        BlastSquare(state, square, events);
        if (effect == ArmAtSquare::Destroys) {
            reached.push_back(square);
            return;
        }
    }
}

// A bomb is heard going off once, in the first frame of its blast (or at its end, when no frame fell
// within the blast).
void HearBlastOnce(Bomb& bomb, int32_t side, std::vector<Event>& events)
{
    if (bomb.blastHeard)
        return;
    bomb.blastHeard = true;
    events.push_back(Event{ .kind = EventKind::BlastHeard, .side = side, .square = bomb.square });
}

void RunBlast(GameState& state, Bomb& bomb, int32_t side, std::vector<Square>& reached, std::vector<Event>& events)
{
    HearBlastOnce(bomb, side, events);
    RunArm(state, bomb, kLeft, bomb.reachHorizontal, reached, events);
    RunArm(state, bomb, kRight, bomb.reachHorizontal, reached, events);
    RunArm(state, bomb, kUp, bomb.reachVertical, reached, events);
    RunArm(state, bomb, kDown, bomb.reachVertical, reached, events);
    Show(BombPicture::Centre, bomb.square, events);
    BlastSquare(state, bomb.square, events);
}

// Each square the blasts reached becomes the background or, at random, one of the item squares 101 and
// up. Without any eatable kind of square there is nothing to draw from, and it becomes the background.
void DropOnReached(GameState& state, std::vector<Square>& reached, int32_t side, std::vector<Event>& events)
{
    if (!reached.empty())
        events.push_back(Event{ .kind = EventKind::SquaresBroken, .side = side });
    const int32_t eatable = state.rules.cells.eatableCount;
    for (const Square& square : reached) {
        const int32_t draw = eatable > 0 ? state.random.Next() % eatable : 0;
        state.field.At(square) = draw == 0 ? state.field.background : 100 + draw;
    }
    reached.clear();
}

bool MayLay(const GameState& state, const Player& player, const SeatIntents& seat, uint32_t now)
{
    const BombBag& bag = player.bombs;
    return now - bag.lastLaid > player.stepInterval && bag.bombs.size() < bag.maxBombs && seat.bomb &&
           state.status == Status::Playing && !player.hit;
}

void LayBomb(GameState& state, Player& player, const Intents& intents, uint32_t now, Clock& clock,
             std::vector<Event>& events)
{
    if (!MayLay(state, player, IntentsOf(state, player, intents), now))
        return;
    BombBag& bag = player.bombs;
    Bomb bomb;
    bomb.square = player.square;
    bomb.reachVertical = bag.reachVertical;
    bomb.reachHorizontal = bag.reachHorizontal;
    bomb.laidAt = clock.Read();
    bomb.flickerInterval = bag.flicker;
    bag.bombs.push_back(bomb);
    Show(BombPicture::Start, bomb.square, events);
    bag.lastLaid = now;
    events.push_back(Event{ .kind = EventKind::BombLaid, .side = player.side, .square = bomb.square });
}

}  // namespace

void StepBombs(GameState& state, size_t record, const Intents& intents, Clock& clock, Outcome& outcome)
{
    std::vector<Event>& events = outcome.events;
    Player& player = state.players[record];
    BombBag& bag = player.bombs;
    state.random.Seed(clock.Read());
    const uint32_t now = clock.Read();

    HoldFusesWhilePaused(state, bag.bombs, now);

    size_t kept = 0;
    for (size_t i = 0; i < bag.bombs.size(); ++i) {
        Bomb& bomb = bag.bombs[i];
        const uint32_t age = now - bomb.laidAt;
        bool ended = false;
        if (age <= bag.fuse) {
            ShowLying(bomb, now, events);
        } else if (age >= bag.fuse + bag.blast) {
            ended = true;
            HearBlastOnce(bomb, player.side, events);
            DropOnReached(state, bag.reached, player.side, events);
        } else {
            RunBlast(state, bomb, player.side, bag.reached, events);
        }
        if (!ended)
            bag.bombs[kept++] = bomb;
    }
    bag.bombs.resize(kept);

    LayBomb(state, player, intents, now, clock, events);
}
