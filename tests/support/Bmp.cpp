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
    const uint32_t offset = 14 + 40 + 2 * 4;
    std::string out = "BM";
    PutLittleEndian32(out, offset + static_cast<uint32_t>(rows.size()));
    PutLittleEndian32(out, 0);
    PutLittleEndian32(out, offset);
    PutLittleEndian32(out, 40);
    PutLittleEndian32(out, static_cast<uint32_t>(width));
    PutLittleEndian32(out, static_cast<uint32_t>(height));
    PutLittleEndian16(out, 1);
    PutLittleEndian16(out, static_cast<uint32_t>(bitCount));
    PutLittleEndian32(out, compression);
    PutLittleEndian32(out, static_cast<uint32_t>(rows.size()));
    PutLittleEndian32(out, 2835);
    PutLittleEndian32(out, 2835);
    PutLittleEndian32(out, 2);
    PutLittleEndian32(out, 0);
    PutLittleEndian32(out, 0x000000);
    PutLittleEndian32(out, 0xFFFFFF);
    return out + rows;
}

}  // namespace testsupport
