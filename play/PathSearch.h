#pragma once

#include <array>
#include <string>
#include <vector>

#include "map/Field.h"

// The chaser's picture of the field: one row of characters for each row of the field, its columns
// followed by a carriage return; a space is open, 'o' blocked, '+' a square of the path.
struct Maze {
    static constexpr int32_t kWidth = Field::kColumns + 1;
    static constexpr char kOpen = ' ';
    static constexpr char kBlocked = 'o';
    static constexpr char kPath = '+';

    std::array<char, Field::kRows * kWidth> squares{};

    char& At(Square square) { return squares[static_cast<size_t>(square.row * kWidth + square.column)]; }
    char At(Square square) const { return squares[static_cast<size_t>(square.row * kWidth + square.column)]; }
    bool IsOpen(Square square) const
    {
        return square.row >= 0 && square.row < Field::kRows && square.column >= 0 && square.column < kWidth &&
               At(square) == kOpen;
    }
    std::string Text() const { return std::string(squares.begin(), squares.end()); }
};

// A best-first search through the open squares of the maze, from `start` to `goal`: the path from
// the goal back to the start, both included, or empty when there is none. The open list takes the
// lowest key (steps so far plus the distance left) first and, among equal keys, the entry put in last;
// neighbours are offered up, down, left, right.
std::vector<Square> FindPath(const Maze& maze, Square start, Square goal);
