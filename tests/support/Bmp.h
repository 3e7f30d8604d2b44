#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace testsupport {

// A 24-bit BMP file (40-byte header, rows bottom first) whose pixel (x, y) has the colour 0x00RRGGBB
// that `colour` gives.
std::string MakeBmp24(int32_t width, int32_t height, const std::function<uint32_t(int32_t x, int32_t y)>& colour);
std::string MakeSolidBmp24(int32_t width, int32_t height, uint32_t colour);

// An 8-bit BMP file whose every pixel is colour 1 of its table of 256 colours 0x00RRGGBB, entry by
// entry as `tableColour` gives them.
std::string MakeBmp8(int32_t width, int32_t height, const std::function<uint32_t(uint32_t entry)>& tableColour);

// A run-length encoded BMP file, RLE8 for 8 bits or RLE4 for 4 bits, every pixel of it colour 1 of
// a table of two: far shorter than its rows would be unpacked.
std::string MakeRleBmp(int32_t width, int32_t height, int bitCount);

}  // namespace testsupport
