/*
 * Numbers the four directions a character can face, 0 to 3.
 */
#pragma once

#include <cstdint>

enum class Facing : int32_t { Left = 0, Right = 1, Up = 2, Down = 3 };
