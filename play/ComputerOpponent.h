#pragma once

#include <cstdint>
#include <vector>

#include "play/Records.h"
#include "platform/Screen.h"

// The computer-controlled second character of the one-human game: it chases the first player along a
// best-first path at half a human's pace and never lays bombs.
class ComputerOpponent {
public:
    ComputerOpponent();
    ~ComputerOpponent();
    ComputerOpponent(const ComputerOpponent&) = delete;
    ComputerOpponent& operator=(const ComputerOpponent&) = delete;

    bool UpdateOpponent(platform::Screen* destination);

    std::vector<Square> m_vtPath;
    int32_t m_nStepInterval = 500;
    uint32_t m_dwLastStep = 0;
    int32_t m_nSide = 0;
    int32_t m_nColumn = 0;
    int32_t m_nRow = 0;
    int32_t m_nFacing = 3;
    int32_t m_nLastFacing = 3;
    std::vector<int32_t> m_anPathCode;  // 8192 codes, the last search's path ended by -1
    int32_t m_bHit = 0;

private:
    struct SearchState;
    void Decide(uint32_t now);
    void BuildMaze();
    void FindPath();
    void DumpPath();

    SearchState* m_pSearch;
};
