/*
 * Copies the part of a 24-bit bitmap that fits the surface into its 32-bit pixels, row by row from
 * the first, leaving pixels beyond the bitmap untouched.
 */
#include <algorithm>

#include "graphics/Bitmap.h"

void CopyBitmap24(const Bitmap& bitmap, void* pixels, int32_t pitch, int32_t surfaceWidth, int32_t surfaceHeight)
{
    if (!bitmap.rows)
        return;
    const int32_t rows = std::min(bitmap.height, surfaceHeight);
    const int32_t columns = std::min(bitmap.width, surfaceWidth);
    for (int32_t i = 0; i < rows; ++i) {
        const uint8_t* source = bitmap.rows + static_cast<ptrdiff_t>(i) * bitmap.stride;
        auto* destination = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + static_cast<ptrdiff_t>(i) * pitch);
        for (int32_t j = 0; j < columns; ++j) {
            const uint8_t* pixel = source + 3 * j;
            // Bytes 0x10, 0x20, 0x30 become 0x00302010; the top byte stays zero.
            destination[j] = static_cast<uint32_t>(pixel[0]) | static_cast<uint32_t>(pixel[1]) << 8 |
                             static_cast<uint32_t>(pixel[2]) << 16;
        }
    }
}
