#pragma once

#include <cstdint>

#include "map/GameMap.h"
#include "play/Records.h"
#include "platform/Screen.h"

// Draws a walking character onto its square: the red set for side 0, the green one otherwise; the
// first picture of the facing when it equals the last facing, the second when it does not. The
// 80-pixel-high figure stands on its square and reaches one square up. A missing picture is logged
// and nothing is drawn.
void DrawCharacter(platform::Screen* destination, int32_t side, int32_t facing, int32_t lastFacing,
                   int32_t row, int32_t column);

// The square moved onto the field: its column and row each held within the grid.
Square ClampToGrid(Square square, const GameMap& map);
