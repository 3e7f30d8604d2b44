/*
 * Loads the cell catalogue, gives each cell type a surface to draw from and finds types by index.
 * LoadCellSurface has to succeed before drawing.
 */
#include "map/GameMap.h"

#include "config/GameConfig.h"
#include "graphics/Dib.h"
#include "play/Game.h"
#include "shell/Log.h"

// The grid starts cleared: squares that the first map leaves out hold index 0.
GameMap::GameMap()
    : m_ppGrid(static_cast<size_t>(m_nRows), std::vector<int32_t>(static_cast<size_t>(m_nColumns), 0))
{
}

// Searches by the Index field, not by position, and the first match wins. The pointer leads into
// m_vtBitmap, so refilling that vector invalidates it.
CellType* GameMap::FindCellType(int32_t index)
{
    for (CellType& cell : m_vtBitmap) {
        if (cell.Index == index)
            return &cell;
    }
    WriteLog("not find target cell type" + std::to_string(index));
    return nullptr;
}

bool GameMap::LoadCellSurface()
{
    if (!TheConfig().GetMapCellInfo(m_vtBitmap, m_nEatableCount)) {
        WriteLog("GetMapCellInfo error");
        return false;
    }
    for (CellType& cell : m_vtBitmap) {
        // A type without a bitmap still gets a surface, sized from this default Dib, because a
        // null surface would fail the whole load.
        static const Dib kNoPicture;
        const Dib& picture = cell.Bitmap ? *cell.Bitmap : kNoPicture;
        cell.lpddsCell = TheGame().DDraw_CreateSurface(picture.m_nWidth, picture.m_nHeight);
        if (!cell.lpddsCell) {
            WriteLog("Create Cell Surface error");
            return false;
        }
        platform::Picture& surface = *cell.lpddsCell;
        if (picture.m_nBitCount == 24)
            ConvertDib24(picture, surface.Pixels(), surface.Width() * 4, surface.Width(), surface.Height());
    }
    return true;
}

bool GameMap::FreeCellSurface()
{
    // The entries themselves stay, so FindCellType still finds them, now without picture or
    // surface.
    for (CellType& cell : m_vtBitmap) {
        cell.Bitmap.reset();
        cell.lpddsCell.reset();
    }
    return true;
}
