#include "support/Bmp.h"

namespace testsupport {

namespace {

void Put16(std::string& out, uint32_t value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void Put32(std::string& out, uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

}  // namespace

std::string MakeBmp24(int32_t width, int32_t height, const std::function<uint32_t(int32_t x, int32_t y)>& colour)
{
    const uint32_t stride = (static_cast<uint32_t>(width) * 24 + 31) / 32 * 4;
    const uint32_t imageSize = stride * static_cast<uint32_t>(height);
    std::string out;
    out += "BM";
    Put32(out, 14 + 40 + imageSize);
    Put32(out, 0);
    Put32(out, 14 + 40);
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(width));
    Put32(out, static_cast<uint32_t>(height));
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);
    Put32(out, imageSize);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    for (int32_t y = height - 1; y >= 0; --y) {
        std::string row;
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t rgb = colour(x, y);
            row.push_back(static_cast<char>(rgb & 0xFF));
            row.push_back(static_cast<char>((rgb >> 8) & 0xFF));
            row.push_back(static_cast<char>((rgb >> 16) & 0xFF));
        }
        row.resize(stride, '\0');
        out += row;
    }
    return out;
}

std::string MakeSolidBmp24(int32_t width, int32_t height, uint32_t colour)
{
    return MakeBmp24(width, height, [colour](int32_t, int32_t) { return colour; });
}

}  // namespace testsupport
