#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace testsupport {

// A 24-bit BMP file (40-byte header, rows bottom first) whose pixel (x, y) has the colour 0x00RRGGBB
// that `colour` gives.
std::string MakeBmp24(int32_t width, int32_t height, const std::function<uint32_t(int32_t x, int32_t y)>& colour);
std::string MakeSolidBmp24(int32_t width, int32_t height, uint32_t colour);

}  // namespace testsupport
