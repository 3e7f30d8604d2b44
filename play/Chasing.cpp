#include "play/PathSearch.h"
#include "play/StepParts.h"

namespace {

Facing FacingTowards(Facing facing, Square from, Square to)
{
    if (to.column == from.column && to.row < from.row)
        return Facing::Up;
    if (to.column == from.column && to.row > from.row)
        return Facing::Down;
    if (to.row == from.row && to.column < from.column)
        return Facing::Left;
    if (to.row == from.row && to.column > from.column)
        return Facing::Right;
    return facing;
}

// The field as the chaser sees it: squares its kind lets one pass are open, all others blocked; its
// own square and the first player's count as open whatever lies there.
Maze BuildMaze(const GameState& state, std::vector<Event>& events)
{
    Maze maze;
    for (int32_t row = 0; row < Field::kRows; ++row) {
        for (int32_t column = 0; column < Field::kColumns; ++column) {
            const Square square{ row, column };
            const CellRule* cell = FindCell(state, state.field.At(square), events);
            maze.At(square) = cell != nullptr && cell->passable ? Maze::kOpen : Maze::kBlocked;
        }
        maze.At(Square{ row, Field::kColumns }) = '\r';
    }
    maze.At(state.chaser.square) = Maze::kOpen;
    maze.At(state.players[0].square) = Maze::kOpen;
    return maze;
}

// Follows the path one square towards the first player, unless the path is too short to leave its
// own square (it stands next to the player, or on it) or its next square cannot be passed.
void Decide(GameState& state, uint32_t now, Outcome& outcome)
{
    Chaser& chaser = state.chaser;
    Maze maze = BuildMaze(state, outcome.events);
    chaser.path = FindPath(maze, chaser.square, state.players[0].square);
    for (const Square& square : chaser.path)
        maze.At(square) = Maze::kPath;
    outcome.chaserMaze = maze.Text();

    const Square own = chaser.square;
    Square target = own;
    if (chaser.path.size() >= 3)
        target = chaser.path[chaser.path.size() - 2];
    target = Field::Clamp(target);
    chaser.facing = FacingTowards(chaser.facing, own, target);
    const CellRule* cell = FindCell(state, state.field.At(target), outcome.events);
    if (cell != nullptr && cell->passable)
        chaser.square = target;
    chaser.lastStep = now;
    chaser.lastFacing = chaser.facing;
}

}  // namespace

void StepChaser(GameState& state, Clock& clock, Outcome& outcome)
{
    Chaser& chaser = state.chaser;
    if (chaser.hit)
        return;
    if (state.status == Status::Playing) {
        const uint32_t now = clock.Read();
        if (now - chaser.lastStep >= 2u * chaser.stepInterval)
            Decide(state, now, outcome);
    }
    outcome.events.push_back(Event{ .kind = EventKind::CharacterShown, .side = chaser.side, .square = chaser.square,
                                    .facing = chaser.facing, .lastFacing = chaser.lastFacing });
}
