#include "play/Records.h"

BombList::BombList()
{
    Reset();
}

bool BombList::Reset()
{
    m_nPowerY = 1;
    m_nPowerX = 1;
    m_nMaxBombs = 1;
    m_dwBombInterval = 2500;
    m_dwChangeInterval = 500;
    m_dwPowerInterval = 200;
    m_dwLayTime = 0;
    m_pPlayer = nullptr;
    std::vector<Bomb>().swap(m_vtBomb);
    // Squares recorded by a blast still under way must not change the next game's map.
    std::vector<Square>().swap(m_vtDestroy);
    return true;
}

bool BombList::HasBomb(int32_t row, int32_t column) const
{
    for (const Bomb& bomb : m_vtBomb) {
        if (bomb.nRow == row && bomb.nColumn == column)
            return true;
    }
    return false;
}
