/*
 * A plain record of one kind of map cell that owns its two picture objects through unique_ptr, so
 * it can be moved but not copied.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/Dib.h"
#include "platform/Picture.h"

enum EquipKind : int32_t {
    EquipNothing = 0,      // "bg"
    EquipMoreBomb = 1,     // "morebomb"
    EquipBiggerPower = 2,  // "biggerpower"
};

// One entry of the cell catalogue.
struct CellType {
    int32_t Index = 0;
    int32_t RowCells = 0;
    int32_t ColumnCells = 0;
    int32_t LeftCells = 0;
    int32_t TopCells = 0;
    bool CanPass = false;
    bool CanDestroy = false;
    bool CanEat = false;
    // Stored as a plain int32_t, so it needs no cast from EquipKind.
    int32_t EquipType = EquipNothing;
    std::unique_ptr<Dib> Bitmap;
    std::unique_ptr<platform::Picture> lpddsCell;
};
