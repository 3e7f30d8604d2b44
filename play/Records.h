/*
 * Plain data for bombs, squares and keyboard-driven players, with the values they start from. A
 * BombList sits inside its Player by value and can point back at one, which is why Player is
 * declared ahead of it. The constructor of BombList runs Reset, which sets the same numbers again,
 * so a starting value changed here must be changed there too.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Screen.h"

struct Bomb {
    int32_t nColumn = 0;
    int32_t nRow = 0;
    int32_t nPowerY = 1;
    int32_t nPowerX = 1;
    uint32_t dwLayTick = 0;
    uint32_t dwPauseElapsed = 0;
    uint32_t dwChangeTick = 0;
    uint32_t dwChangeInterval = 0;
    uint8_t bAct = 1;
    uint8_t bBlastHeard = 0;
};

struct Square {
    int32_t row = 0;
    int32_t column = 0;
};

class Player;

// A player's bomb settings, the bombs it has laid and not yet finished, and the squares its blasts
// have reached.
class BombList {
public:
    BombList();

    bool Reset();
    bool HasBomb(int32_t row, int32_t column) const;
    bool UpdateBombs(platform::Screen* destination);

    int32_t m_nPowerY = 1;
    int32_t m_nPowerX = 1;
    uint32_t m_nMaxBombs = 1;
    uint32_t m_dwBombInterval = 2500;
    uint32_t m_dwChangeInterval = 500;
    uint32_t m_dwPowerInterval = 200;
    uint32_t m_dwLayTime = 0;
    // Reset sets it to null and deletes nothing, so it has to be set again after a Reset before it
    // is used.
    Player* m_pPlayer = nullptr;
    std::vector<Bomb> m_vtBomb;
    std::vector<Square> m_vtDestroy;
};

// A keyboard-controlled character.
class Player {
public:
    Player() = default;

    bool UpdatePlayer(platform::Screen* destination);

    uint32_t m_nStepInterval = 500;
    uint32_t m_dwLastStep = 0;
    int32_t m_nSide = 0;
    int32_t m_nColumn = 0;
    int32_t m_nRow = 0;
    // 3 is FacingDown.
    int32_t m_nFacing = 3;
    int32_t m_nLastFacing = 3;
    uint8_t m_bMoving = 0;
    int32_t m_bHit = 0;
    BombList m_BombList;
    uint8_t m_bMainPlayer = 1;
};

enum Facing : int32_t { FacingLeft = 0, FacingRight = 1, FacingUp = 2, FacingDown = 3 };
