#pragma once

#include <cstdint>
#include <string_view>

#include "platform/Picture.h"
#include "platform/Screen.h"

namespace platform {

// Lays GBK text over the picture in the colour, its top left corner at (x, y), cut off at the
// picture's edges.
bool DrawGbkText(Picture& picture, int32_t x, int32_t y, std::string_view gbk, Rgb colour);

}  // namespace platform
