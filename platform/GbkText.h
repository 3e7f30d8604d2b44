#pragma once

#include <cstdint>
#include <string_view>

#include "platform/Picture.h"
#include "platform/Screen.h"

namespace platform {

// Lays GBK text over the picture in the colour, its top left corner at (x, y), only on the pixels
// inside `within` (which lies on the picture).
bool DrawGbkText(Picture& picture, int32_t x, int32_t y, std::string_view gbk, Rgb colour, const Rect& within);

}  // namespace platform
