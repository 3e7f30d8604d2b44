/*
 * Makes BMP files as strings for tests. The 24-bit and run-length encoded ones come from the
 * encoders in BmpWriter; only the 8-bit file is put together here, as headers, colour table and
 * rows.
 */
#include "support/Bmp.h"

#include "tools/bmp/BmpWriter.h"

namespace testsupport {

std::string MakeBmp24(int32_t width, int32_t height, const std::function<uint32_t(int32_t x, int32_t y)>& colour)
{
    return EncodeBmp24(width, height, colour);
}

std::string MakeSolidBmp24(int32_t width, int32_t height, uint32_t colour)
{
    return MakeBmp24(width, height, [colour](int32_t, int32_t) { return colour; });
}

std::string MakeBmp8(int32_t width, int32_t height, const std::function<uint32_t(uint32_t entry)>& tableColour)
{
    // Rows are padded to a multiple of 4 bytes: width 5 gives a stride of 8.
    const uint32_t stride = (static_cast<uint32_t>(width) + 3) / 4 * 4;
    const uint32_t rowsSize = stride * static_cast<uint32_t>(height);
    std::string out = BmpHeaders(width, height, 8, 0, 256, rowsSize);
    for (uint32_t entry = 0; entry < 256; ++entry)
        PutLittleEndian32(out, tableColour(entry));
    // Each byte is one pixel's table index; the padding is filled with 1 too.
    return out + std::string(rowsSize, '\x01');
}

std::string MakeRleBmp(int32_t width, int32_t height, int bitCount)
{
    return EncodeRleBmp(width, height, bitCount);
}

}  // namespace testsupport
