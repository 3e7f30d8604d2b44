#include "map/GameMap.h"

#include <algorithm>

#include "play/Game.h"
#include "shell/Log.h"

namespace {

// A position this far off lies outside every surface, with room for a picture's width or height
// after it: a cell placed farther off is copied from here and shows nothing, as it would from there.
constexpr int64_t kFarOutside = int64_t { 1 } << 30;

int32_t CellEdge(int64_t squares, int32_t squareSize)
{
    return static_cast<int32_t>(std::clamp(squares * squareSize, -kFarOutside, kFarOutside));
}

// Copies a cell picture, keyed, so that it covers its square and reaches LeftCells squares to the left
// and TopCells squares up.
bool DrawCell(const GameMap& map, const CellType& cell, int32_t row, int32_t column, platform::Screen* destination)
{
    const int32_t x = CellEdge(int64_t { map.m_nOffsetX } + column - cell.LeftCells, map.m_nCellWidth);
    const int32_t y = CellEdge(int64_t { map.m_nOffsetY } + row - cell.TopCells, map.m_nCellHeight);
    const int32_t width = cell.Bitmap ? cell.Bitmap->m_nWidth : 0;
    const int32_t height = cell.Bitmap ? cell.Bitmap->m_nHeight : 0;
    return TheGame().DDraw_Blit(cell.lpddsCell.get(), x, y, width, height, destination, 1);
}

}  // namespace

// Row by row from the top, left to right, each square's background just before its cell: a picture
// that reaches left or up lies over squares already drawn and is not covered by later backgrounds.
bool GameMap::DrawMap(platform::Screen* destination)
{
    const CellType* background = FindCellType(m_nBackgroundIndex);
    if (!background) {
        WriteLog("Can not find background cell");
        return false;
    }
    for (int32_t row = 0; row < m_nRows; ++row) {
        for (int32_t column = 0; column < m_nColumns; ++column) {
            if (!DrawCell(*this, *background, row, column, destination))
                return false;
            const int32_t nCellIndex = m_ppGrid[row][column];
            const CellType* cell = FindCellType(nCellIndex);
            if (!cell) {
                WriteLog("nCellIndex>m_vtBitmap size");
                continue;
            }
            if (!DrawCell(*this, *cell, row, column, destination))
                return false;
        }
    }
    return true;
}
