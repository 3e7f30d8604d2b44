/*
 * Moves a player square by square from the keys held and draws the figure. Once the step interval
 * has passed, UpdatePlayer calls Step, which aims with AimStep, keeps the target on the map with
 * ClampToGrid, enters it if the cell allows and lets PickUp change the map. DrawCharacter then
 * paints the player where it now stands. The map and the one- or two-player setting come from the
 * game that TheGame() returns.
 */
#include "play/CharacterDrawing.h"
#include "play/Game.h"
#include "platform/Clock.h"
#include "platform/Keyboard.h"
#include "shell/Log.h"
#include "sound/Sound.h"

namespace {

struct MoveKeys {
    int up;
    int down;
    int left;
    int right;
};

constexpr MoveKeys kArrowKeys{ platform::VK_UP, platform::VK_DOWN, platform::VK_LEFT, platform::VK_RIGHT };
constexpr MoveKeys kLetterKeys{ platform::VK_E, platform::VK_D, platform::VK_S, platform::VK_F };

constexpr int32_t kFigureWidth = 40;
constexpr int32_t kFigureHeight = 80;
constexpr int32_t kFigureRise = 40;  // the figure reaches one square above its own

const MoveKeys& KeysOf(const Player& player)
{
    // In a one-player game the arrows serve whichever player asks; with two, the main player has
    // the arrows and the other the letters.
    const bool arrows = TheGame().m_bTwoPlayer == 0 || player.m_bMainPlayer != 0;
    return arrows ? kArrowKeys : kLetterKeys;
}

bool AnyKeyHeld(const MoveKeys& keys)
{
    return platform::IsKeyHeld(keys.up) || platform::IsKeyHeld(keys.down) || platform::IsKeyHeld(keys.left) ||
           platform::IsKeyHeld(keys.right);
}

// Aims at the neighbour square of the first movement key held, up before down before left before
// right, and turns that way; with no key held the target is the player's own square.
Square AimStep(Player& player, const MoveKeys& keys)
{
    Square target{ player.m_nRow, player.m_nColumn };
    if (platform::IsKeyHeld(keys.up)) {
        --target.row;
        player.m_nFacing = FacingUp;
    } else if (platform::IsKeyHeld(keys.down)) {
        ++target.row;
        player.m_nFacing = FacingDown;
    } else if (platform::IsKeyHeld(keys.left)) {
        --target.column;
        player.m_nFacing = FacingLeft;
    } else if (platform::IsKeyHeld(keys.right)) {
        ++target.column;
        player.m_nFacing = FacingRight;
    }
    return target;
}

// gridIndex refers to the map's own entry, so the assignment at the end is what takes the item off
// the field. An eatable cell that is neither of the two items changes nothing on the player.
void PickUp(Player& player, const CellType& cell, int32_t& gridIndex, int32_t backgroundIndex)
{
    if (cell.EquipType == EquipMoreBomb) {
        ++player.m_BombList.m_nMaxBombs;
    } else if (cell.EquipType == EquipBiggerPower) {
        ++player.m_BombList.m_nPowerY;
        ++player.m_BombList.m_nPowerX;
    }
    // the ground itself is eatable too: only a square that changes is heard
    if (gridIndex != backgroundIndex)
        Sound_Play(Cue::ItemPickedUp);
    gridIndex = backgroundIndex;
}

// A blocked target still turns the player and restarts the interval. With no key held the target
// is the player's own square and m_dwLastStep stays as it was, so standing still does not delay
// the next step.
void Step(Player& player, uint32_t now)
{
    GameMap& map = TheGame().m_GameMap;
    const MoveKeys& keys = KeysOf(player);
    const Square target = ClampToGrid(AimStep(player, keys), map);
    int32_t& gridIndex = map.m_ppGrid[target.row][target.column];
    const CellType* cell = map.FindCellType(gridIndex);
    if (cell == nullptr) {
        WriteLog("pCell == NULL");
    } else if (cell->CanPass && !player.m_BombList.HasBomb(target.row, target.column)) {
        player.m_nRow = target.row;
        player.m_nColumn = target.column;
        if (cell->CanEat)
            PickUp(player, *cell, gridIndex, map.m_nBackgroundIndex);
    }
    player.m_bMoving = AnyKeyHeld(keys) ? 1 : 0;
    if (player.m_bMoving) {
        player.m_dwLastStep = now;
        player.m_nLastFacing = player.m_nFacing;
    }
}

PlayerPicture FirstPictureOf(int32_t facing)
{
    switch (facing) {
    case FacingLeft:
        return Left1;
    case FacingRight:
        return Right1;
    case FacingUp:
        return Up1;
    default:
        return Down1;
    }
}

}  // namespace

// On a map of 13 rows, row -1 becomes 0 and row 13 becomes 12, so a step over the edge ends on the
// square it began from. The map needs at least one row and one column, or the upper bound is -1.
Square ClampToGrid(Square square, const GameMap& map)
{
    if (square.column < 0)
        square.column = 0;
    if (square.column > map.m_nColumns - 1)
        square.column = map.m_nColumns - 1;
    if (square.row < 0)
        square.row = 0;
    if (square.row > map.m_nRows - 1)
        square.row = map.m_nRows - 1;
    return square;
}

void DrawCharacter(platform::Screen* destination, int32_t side, int32_t facing, int32_t lastFacing, int32_t row,
                   int32_t column)
{
    Game& game = TheGame();
    const PlayerSet set = side == 0 ? RedSet : GreenSet;
    const int first = FirstPictureOf(facing);
    // Relies on PlayerPicture listing each direction's second picture right after its first.
    const int picture = facing == lastFacing ? first : first + 1;
    const platform::Picture* surface = game.m_lpddsPlayer[set][picture].get();
    if (surface == nullptr) {
        WriteLog("player surface is null");
        return;
    }
    const GameMap& map = game.m_GameMap;
    const int32_t x = (column + map.m_nOffsetX) * map.m_nCellWidth;
    // With offset 0 and cells 40 high, row 2 gives y = 2 * 40 - 40 = 40, so the figure covers rows
    // 1 and 2.
    const int32_t y = (row + map.m_nOffsetY) * map.m_nCellHeight - kFigureRise;
    game.DDraw_Blit(surface, x, y, kFigureWidth, kFigureHeight, destination, 1);
}

bool Player::UpdatePlayer(platform::Screen* destination)
{
    // A hit player is neither moved nor drawn.
    if (m_bHit)
        return true;
    if (TheGame().m_nGameStatus == Playing) {
        const uint32_t now = platform::GetTickCount();
        if (now - m_dwLastStep >= m_nStepInterval)
            Step(*this, now);
    }
    DrawCharacter(destination, m_nSide, m_nFacing, m_nLastFacing, m_nRow, m_nColumn);
    return true;
}
