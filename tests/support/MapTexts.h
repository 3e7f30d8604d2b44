#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// One square of a map that differs from the open field.
struct MapCell {
    int32_t row;
    int32_t column;
    int32_t index;
};

// A 13 by 15 map text of background squares (index 0) with the given squares changed.
inline std::string MapWith(const std::vector<MapCell>& cells = {})
{
    std::vector<std::vector<int32_t>> grid(13, std::vector<int32_t>(15, 0));
    for (const MapCell& cell : cells)
        grid[static_cast<size_t>(cell.row)][static_cast<size_t>(cell.column)] = cell.index;
    std::string text = "0\n";
    for (const auto& row : grid) {
        for (size_t column = 0; column < row.size(); ++column) {
            if (column)
                text += '-';
            text += std::to_string(row[column]);
        }
        text += "\n";
    }
    return text;
}

}  // namespace testsupport
