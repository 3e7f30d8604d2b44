#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/CellType.h"
#include "platform/Screen.h"

// The playing field: 13 rows by 15 columns of 40 by 40 pixel squares, drawn one square right and down
// from the screen corner, and the cell catalogue that says what each index looks like and does.
class GameMap {
public:
    GameMap();

    bool LoadCellSurface();
    CellType* FindCellType(int32_t index);
    bool DrawMap(platform::Screen* destination);
    bool FreeCellSurface();
    bool LoadMap(const std::string& path);

    int32_t m_nCellWidth = 40;
    int32_t m_nCellHeight = 40;
    int32_t m_nRows = 13;
    int32_t m_nColumns = 15;
    int32_t m_nOffsetX = 1;
    int32_t m_nOffsetY = 1;
    std::vector<std::vector<int32_t>> m_ppGrid;  // [row][column]
    int32_t m_nEatableCount = 0;
    int32_t m_nBackgroundIndex = 0;
    std::vector<CellType> m_vtBitmap;
};
