#include "play/StepParts.h"

namespace {

// Aims at the neighbour square of the first movement asked, up before down before left before right,
// and turns that way; with none asked the target is the player's own square.
Square AimStep(Player& player, const SeatIntents& seat)
{
    Square target = player.square;
    if (seat.up) {
        --target.row;
        player.facing = Facing::Up;
    } else if (seat.down) {
        ++target.row;
        player.facing = Facing::Down;
    } else if (seat.left) {
        --target.column;
        player.facing = Facing::Left;
    } else if (seat.right) {
        ++target.column;
        player.facing = Facing::Right;
    }
    return target;
}

void PickUp(GameState& state, Player& player, const CellRule& cell, Square square, std::vector<Event>& events)
{
    if (cell.item == Item::MoreBombs) {
        ++player.bombs.maxBombs;
    } else if (cell.item == Item::BiggerBlast) {
        ++player.bombs.reachVertical;
        ++player.bombs.reachHorizontal;
    }
    int32_t& index = state.field.At(square);
    // the ground itself may be eatable too: only a square that changes is an item picked up
    if (index != state.field.background)
        events.push_back(Event{ .kind = EventKind::ItemPickedUp, .side = player.side, .square = square });
    index = state.field.background;
}

void Walk(GameState& state, Player& player, const SeatIntents& seat, uint32_t now, std::vector<Event>& events)
{
    const Square target = Field::Clamp(AimStep(player, seat));
    const CellRule* cell = FindCell(state, state.field.At(target), events);
    if (cell == nullptr) {
        events.push_back(Event{ .kind = EventKind::NoCellAtTarget });
    } else if (cell->passable && !player.bombs.HasBombOn(target)) {
        player.square = target;
        if (cell->eatable)
            PickUp(state, player, *cell, target, events);
    }
    player.moving = AsksToMove(seat);
    if (player.moving) {
        player.lastStep = now;
        player.lastFacing = player.facing;
    }
}

}  // namespace

bool AsksToMove(const SeatIntents& seat)
{
    return seat.up || seat.down || seat.left || seat.right;
}

void StepPlayer(GameState& state, size_t record, const Intents& intents, Clock& clock, Outcome& outcome)
{
    Player& player = state.players[record];
    if (player.hit)
        return;
    if (state.status == Status::Playing) {
        const uint32_t now = clock.Read();
        if (now - player.lastStep >= player.stepInterval)
            Walk(state, player, IntentsOf(state, player, intents), now, outcome.events);
    }
    outcome.events.push_back(Event{ .kind = EventKind::CharacterShown, .side = player.side, .square = player.square,
                                    .facing = player.facing, .lastFacing = player.lastFacing });
}
