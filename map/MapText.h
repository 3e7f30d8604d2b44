#pragma once

#include <cstddef>
#include <string_view>

#include "map/Field.h"

// A map file is text: the background index on its first line, then one line for each row of the grid,
// the cell indexes of its columns joined by '-'. A line ends at a line feed (a carriage return before
// it belongs to the line end); a line is cut after its 199th character, and every line after a cut one,
// like every line after the end of the text, reads as empty. A piece that holds no number reads as 0.
// Squares the text leaves out keep what they held.
void ReadMapText(std::string_view text, Field& field);

// No more of a map file than this is ever read: the first line and one for each row, at their longest.
constexpr size_t kMapTextLimit = (Field::kRows + 1) * 202;
