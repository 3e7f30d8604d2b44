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

// The file header and a 40-byte info header, for a colour table of `tableEntries` entries and
// `rowsSize` bytes of rows that follow them.
inline std::string BmpHeaders(int32_t width, int32_t height, uint32_t bitCount, uint32_t compression,
                              uint32_t tableEntries, uint32_t rowsSize)
{
    const uint32_t rowsOffset = 14 + 40 + tableEntries * 4;
    std::string out = "BM";
    PutLittleEndian32(out, rowsOffset + rowsSize);
    PutLittleEndian32(out, 0);
    PutLittleEndian32(out, rowsOffset);
    PutLittleEndian32(out, 40);
    PutLittleEndian32(out, static_cast<uint32_t>(width));
    PutLittleEndian32(out, static_cast<uint32_t>(height));
    PutLittleEndian16(out, 1);
    PutLittleEndian16(out, bitCount);
    PutLittleEndian32(out, compression);
    PutLittleEndian32(out, rowsSize);
    PutLittleEndian32(out, 2835);
    PutLittleEndian32(out, 2835);
    PutLittleEndian32(out, tableEntries);
    PutLittleEndian32(out, 0);
    return out;
}

// A 24-bit BMP file (40-byte header, rows bottom first) whose pixel (x, y) is the 0x00RRGGBB word
// colour(x, y) gives.
template <class Colour>
std::string EncodeBmp24(int32_t width, int32_t height, const Colour& colour)
{
    const uint32_t stride = (static_cast<uint32_t>(width) * 24 + 31) / 32 * 4;
    std::string out = BmpHeaders(width, height, 24, 0, 0, stride * static_cast<uint32_t>(height));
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

// A run-length encoded BMP file, RLE8 for 8 bits or RLE4 for 4 bits (40-byte header, a table of two
// colours, black and white), every pixel white: far shorter than its rows would be unpacked.
inline std::string EncodeRleBmp(int32_t width, int32_t height, int bitCount)
{
    const uint32_t compression = bitCount == 8 ? 1 : 2;
    const char twoPixels = bitCount == 8 ? 0x01 : 0x11;
    std::string rows;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t left = width; left > 0; left -= 255) {
            rows.push_back(static_cast<char>(left < 255 ? left : 255));
            rows.push_back(twoPixels);
        }
        rows += y + 1 < height ? std::string("\0\0", 2) : std::string("\0\1", 2);  // end of row, of picture
    }
    std::string out = BmpHeaders(width, height, static_cast<uint32_t>(bitCount), compression, 2,
                                 static_cast<uint32_t>(rows.size()));
    PutLittleEndian32(out, 0x000000);
    PutLittleEndian32(out, 0xFFFFFF);
    return out + rows;
}
