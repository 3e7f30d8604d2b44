#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>

// A square of the field: row 0 at the top, column 0 at the left.
struct Square {
    int32_t row = 0;
    int32_t column = 0;

    auto operator<=>(const Square&) const = default;
};

// The playing field: 13 rows by 15 columns of cell indexes, and the index of the background that lies
// under every square. It starts cleared: squares that the first map leaves out hold index 0.
struct Field {
    static constexpr int32_t kRows = 13;
    static constexpr int32_t kColumns = 15;

    std::array<int32_t, kRows * kColumns> cells{};
    int32_t background = 0;

    static bool Contains(Square square)
    {
        return square.row >= 0 && square.row < kRows && square.column >= 0 && square.column < kColumns;
    }
    int32_t& At(Square square) { return cells[static_cast<size_t>(square.row * kColumns + square.column)]; }
    int32_t At(Square square) const { return cells[static_cast<size_t>(square.row * kColumns + square.column)]; }

    // The square moved onto the field: its row and column each held within the grid.
    static Square Clamp(Square square);

    bool operator==(const Field&) const = default;
};

inline Square Field::Clamp(Square square)
{
    if (square.column < 0)
        square.column = 0;
    if (square.column > kColumns - 1)
        square.column = kColumns - 1;
    if (square.row < 0)
        square.row = 0;
    if (square.row > kRows - 1)
        square.row = kRows - 1;
    return square;
}
