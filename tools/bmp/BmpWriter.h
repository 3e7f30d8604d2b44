#pragma once

#include <cstdint>
#include <string>

// Writing BMP files, for the picture tool and the tests (the game itself only reads them).

inline void PutLittleEndian16(std::string& out, uint32_t value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

inline void PutLittleEndian32(std::string& out, uint32_t value)
{
    PutLittleEndian16(out, value & 0xFFFF);
    PutLittleEndian16(out, value >> 16);
}

// A 24-bit BMP file (40-byte header, rows bottom first) whose pixel (x, y) is the 0x00RRGGBB word
// colour(x, y) gives.
template <class Colour>
std::string EncodeBmp24(int32_t width, int32_t height, const Colour& colour)
{
    const uint32_t stride = (static_cast<uint32_t>(width) * 24 + 31) / 32 * 4;
    const uint32_t imageSize = stride * static_cast<uint32_t>(height);
    std::string out = "BM";
    PutLittleEndian32(out, 14 + 40 + imageSize);
    PutLittleEndian32(out, 0);
    PutLittleEndian32(out, 14 + 40);
    PutLittleEndian32(out, 40);
    PutLittleEndian32(out, static_cast<uint32_t>(width));
    PutLittleEndian32(out, static_cast<uint32_t>(height));
    PutLittleEndian16(out, 1);
    PutLittleEndian16(out, 24);
    PutLittleEndian32(out, 0);
    PutLittleEndian32(out, imageSize);
    PutLittleEndian32(out, 2835);
    PutLittleEndian32(out, 2835);
    PutLittleEndian32(out, 0);
    PutLittleEndian32(out, 0);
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
