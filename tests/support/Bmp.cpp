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
    const uint32_t stride = (static_cast<uint32_t>(width) + 3) / 4 * 4;
    const uint32_t rowsSize = stride * static_cast<uint32_t>(height);
    std::string out = BmpHeaders(width, height, 8, 0, 256, rowsSize);
    for (uint32_t entry = 0; entry < 256; ++entry)
        PutLittleEndian32(out, tableColour(entry));
    return out + std::string(rowsSize, '\x01');
}

std::string MakeRleBmp(int32_t width, int32_t height, int bitCount)
{
    const uint32_t compression = bitCount == 8 ? 1 : 2;
    const uint8_t twoPixels = bitCount == 8 ? 0x01 : 0x11;
    std::string rows;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t left = width; left > 0; left -= 255) {
            rows.push_back(static_cast<char>(left < 255 ? left : 255));
            rows.push_back(static_cast<char>(twoPixels));
        }
        rows += y + 1 < height ? std::string("\0\0", 2) : std::string("\0\1", 2);
    }
    std::string out = BmpHeaders(width, height, static_cast<uint32_t>(bitCount), compression, 2,
                                 static_cast<uint32_t>(rows.size()));
    PutLittleEndian32(out, 0x000000);
    PutLittleEndian32(out, 0xFFFFFF);
    return out + rows;
}

}  // namespace testsupport
