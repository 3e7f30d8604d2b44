#include <cstddef>
#include <cstdlib>

#include "play/Game.h"
#include "platform/Clock.h"
#include "platform/Keyboard.h"
#include "sound/Sound.h"

namespace {

// What a blast arm does at a square: passes over it, takes it and ends there, or ends before it.
enum class ArmAtSquare { Passes, Destroys, Stops };

struct ArmDirection {
    int32_t rowStep;
    int32_t columnStep;
};

constexpr ArmDirection kLeft{ 0, -1 };
constexpr ArmDirection kRight{ 0, 1 };
constexpr ArmDirection kUp{ -1, 0 };
constexpr ArmDirection kDown{ 1, 0 };

void DrawOnSquare(BombPicture picture, int32_t row, int32_t column, platform::Screen* destination)
{
    Game& game = TheGame();
    const GameMap& map = game.m_GameMap;
    const int32_t x = (column + map.m_nOffsetX) * map.m_nCellWidth;
    const int32_t y = (row + map.m_nOffsetY) * map.m_nCellHeight;
    game.DDraw_Blit(game.m_lpddsBomb[picture].get(), x, y, map.m_nCellWidth, map.m_nCellHeight, destination, 1);
}

ArmAtSquare ArmMeets(int32_t row, int32_t column)
{
    GameMap& map = TheGame().m_GameMap;
    const CellType* cell = map.FindCellType(map.m_ppGrid[row][column]);
    // A square the catalogue does not know stands like a wall.
    if (cell == nullptr || (!cell->CanPass && !cell->CanDestroy))
        return ArmAtSquare::Stops;
    return cell->CanDestroy ? ArmAtSquare::Destroys : ArmAtSquare::Passes;
}

// The fuse and blast clocks stand still while paused: each bomb keeps the age it had when the pause
// began. The picture swapping goes on.
void HoldFusesWhilePaused(std::vector<Bomb>& bombs, uint32_t now)
{
    const Game& game = TheGame();
    if (game.m_nGameStatus != Paused) {
        for (Bomb& bomb : bombs)
            bomb.dwPauseElapsed = 0;
        return;
    }
    for (Bomb& bomb : bombs) {
        if (bomb.dwPauseElapsed == 0)
            bomb.dwPauseElapsed = game.m_dwPauseTick - bomb.dwLayTick;
        bomb.dwLayTick = now - bomb.dwPauseElapsed;
    }
}

void DrawLying(Bomb& bomb, uint32_t now, platform::Screen* destination)
{
    DrawOnSquare(bomb.bAct ? BombAct : BombStart, bomb.nRow, bomb.nColumn, destination);
    if (now - bomb.dwChangeTick > bomb.dwChangeInterval) {
        bomb.bAct = bomb.bAct ? 0 : 1;
        bomb.dwChangeTick = now;
    }
}

// One arm of a blast: up to `reach` squares from the bomb in one direction, within the grid.
void RunArm(const Bomb& bomb, ArmDirection direction, int32_t reach, std::vector<Square>& destroyed,
            platform::Screen* destination)
{
    Game& game = TheGame();
    const GameMap& map = game.m_GameMap;
    for (int32_t i = 1; i <= reach; ++i) {
        const int32_t row = bomb.nRow + direction.rowStep * i;
        const int32_t column = bomb.nColumn + direction.columnStep * i;
        if (row < 0 || row >= map.m_nRows || column < 0 || column >= map.m_nColumns)
            return;
        const ArmAtSquare effect = ArmMeets(row, column);
        if (effect == ArmAtSquare::Stops)
            return;
        DrawOnSquare(BombRStop, row, column, destination);
        game.BlastCell(row, column);
        if (effect == ArmAtSquare::Destroys) {
            destroyed.push_back(Square{ row, column });
            return;
        }
    }
}

// A bomb is heard going off once, in the first frame of its blast (or at its end, when no frame fell
// within the blast).
void SoundBlastOnce(Bomb& bomb)
{
    if (bomb.bBlastHeard)
        return;
    bomb.bBlastHeard = 1;
    Sound_Play(Cue::Blast);
}

void RunBlast(Bomb& bomb, std::vector<Square>& destroyed, platform::Screen* destination)
{
    SoundBlastOnce(bomb);
    RunArm(bomb, kLeft, bomb.nPowerX, destroyed, destination);
    RunArm(bomb, kRight, bomb.nPowerX, destroyed, destination);
    RunArm(bomb, kUp, bomb.nPowerY, destroyed, destination);
    RunArm(bomb, kDown, bomb.nPowerY, destroyed, destination);
    DrawOnSquare(BombMStop, bomb.nRow, bomb.nColumn, destination);
    TheGame().BlastCell(bomb.nRow, bomb.nColumn);
}

// Each destroyed square becomes the background or, at random, one of the item squares 101 and up.
// Without any eatable cell type there is nothing to draw from, and it becomes the background.
void DropOnDestroyed(std::vector<Square>& destroyed)
{
    GameMap& map = TheGame().m_GameMap;
    if (!destroyed.empty())
        Sound_Play(Cue::SquareBroken);
    for (const Square& square : destroyed) {
        const int32_t draw = map.m_nEatableCount > 0 ? std::rand() % map.m_nEatableCount : 0;
        map.m_ppGrid[square.row][square.column] = draw == 0 ? map.m_nBackgroundIndex : 100 + draw;
    }
    destroyed.clear();
}

int BombKeyOf(const Player& owner)
{
    if (TheGame().m_bTwoPlayer == 0)
        return platform::VK_SPACE;
    return owner.m_bMainPlayer ? platform::VK_RCONTROL : platform::VK_SPACE;
}

bool MayLay(const BombList& list, const Player& owner, uint32_t now)
{
    return now - list.m_dwLayTime > owner.m_nStepInterval && list.m_vtBomb.size() < list.m_nMaxBombs &&
           platform::IsKeyHeld(BombKeyOf(owner)) && TheGame().m_nGameStatus == Playing && owner.m_bHit == 0;
}

void LayBomb(BombList& list, uint32_t now, platform::Screen* destination)
{
    const Player* owner = list.m_pPlayer;
    if (owner == nullptr || !MayLay(list, *owner, now))
        return;
    Bomb bomb;
    bomb.nColumn = owner->m_nColumn;
    bomb.nRow = owner->m_nRow;
    bomb.nPowerY = list.m_nPowerY;
    bomb.nPowerX = list.m_nPowerX;
    bomb.dwLayTick = platform::GetTickCount();
    bomb.dwPauseElapsed = 0;
    bomb.dwChangeTick = 0;
    bomb.dwChangeInterval = list.m_dwChangeInterval;
    bomb.bAct = 1;
    list.m_vtBomb.push_back(bomb);
    DrawOnSquare(BombStart, bomb.nRow, bomb.nColumn, destination);
    list.m_dwLayTime = now;
    Sound_Play(Cue::BombLaid);
}

}  // namespace

void Game::BlastCell(int32_t row, int32_t column)
{
    // Only a character in play is heard being hit: the second record with one human, or the computer
    // opponent with two, stands unseen.
    for (Player& player : m_vtPlayer) {
        if (player.m_nRow == row && player.m_nColumn == column) {
            if (!player.m_bHit && (player.m_bMainPlayer || m_bTwoPlayer == 1))
                Sound_Play(Cue::CharacterHit);
            player.m_bHit = 1;
        }
    }
    if (m_ComputerOpponent.m_nRow == row && m_ComputerOpponent.m_nColumn == column) {
        if (!m_ComputerOpponent.m_bHit && m_bTwoPlayer == 0)
            Sound_Play(Cue::CharacterHit);
        m_ComputerOpponent.m_bHit = 1;
    }
}

bool BombList::UpdateBombs(platform::Screen* destination)
{
    std::srand(platform::GetTickCount());
    const uint32_t now = platform::GetTickCount();

    HoldFusesWhilePaused(m_vtBomb, now);

    std::vector<size_t> ended;
    for (size_t i = 0; i < m_vtBomb.size(); ++i) {
        Bomb& bomb = m_vtBomb[i];
        const uint32_t age = now - bomb.dwLayTick;
        if (age <= m_dwBombInterval) {
            DrawLying(bomb, now, destination);
        } else if (age >= m_dwBombInterval + m_dwPowerInterval) {
            ended.push_back(i);
            SoundBlastOnce(bomb);
            DropOnDestroyed(m_vtDestroy);
        } else {
            RunBlast(bomb, m_vtDestroy, destination);
        }
    }
    for (auto it = ended.rbegin(); it != ended.rend(); ++it)
        m_vtBomb.erase(m_vtBomb.begin() + static_cast<std::ptrdiff_t>(*it));

    LayBomb(*this, now, destination);
    return true;
}
