#include "graphics/FieldPainter.h"

#include <algorithm>
#include <optional>

#include "base/Log.h"

namespace {

constexpr int32_t kCellSize = 40;
constexpr int32_t kOffset = 1;  // squares between the screen corner and the field
// A position this far off lies outside every surface, with room for a picture's width or height
// after it: a cell placed farther off is copied from here and shows nothing, as it would from there.
constexpr int64_t kFarOutside = int64_t{ 1 } << 30;

int32_t CellEdge(int64_t squares)
{
    return static_cast<int32_t>(std::clamp(squares * kCellSize, -kFarOutside, kFarOutside));
}

// Where the catalogue holds the kind with the index; nothing, written, when it does not.
std::optional<size_t> FindKind(const Config& config, int32_t index, FieldLog log)
{
    const CellRules& rules = config.play.cells;
    const CellRule* cell = rules.Find(index);
    if (cell == nullptr) {
        if (log == FieldLog::Written)
            WriteLog("not find target cell type" + std::to_string(index));
        return std::nullopt;
    }
    return static_cast<size_t>(cell - rules.cells.data());
}

// Copies a cell picture, keyed, so that it covers its square and reaches leftCells squares to the left
// and topCells squares up.
bool DrawCell(const Config& config, const Pictures& pictures, size_t kind, Square square, Display& display)
{
    const CellLook& look = config.looks[kind];
    const Pictures::Cell& cell = pictures.Cells()[kind];
    const int32_t x = CellEdge(int64_t{ kOffset } + square.column - look.leftCells);
    const int32_t y = CellEdge(int64_t{ kOffset } + square.row - look.topCells);
    const int32_t width = cell.bitmap ? cell.bitmap->width : 0;
    const int32_t height = cell.bitmap ? cell.bitmap->height : 0;
    return display.Draw(cell.surface.get(), x, y, width, height, true);
}

}  // namespace

bool DrawField(const Field& field, const Config& config, const Pictures& pictures, Display& display, FieldLog log,
               bool* clean)
{
    bool found = true;
    if (clean)
        *clean = false;
    const std::optional<size_t> background = FindKind(config, field.background, log);
    if (!background) {
        if (log == FieldLog::Written)
            WriteLog("Can not find background cell");
        return false;
    }
    for (int32_t row = 0; row < Field::kRows; ++row) {
        for (int32_t column = 0; column < Field::kColumns; ++column) {
            const Square square{ row, column };
            if (!DrawCell(config, pictures, *background, square, display))
                return false;
            const std::optional<size_t> kind = FindKind(config, field.At(square), log);
            if (!kind) {
                if (log == FieldLog::Written)
                    WriteLog("nCellIndex>m_vtBitmap size");
                found = false;
                continue;
            }
            if (!DrawCell(config, pictures, *kind, square, display))
                return false;
        }
    }
    if (clean)
        *clean = found;
    return true;
}
