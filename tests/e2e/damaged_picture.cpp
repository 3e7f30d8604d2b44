// Damages a 24-bit BMP file of the game's data in place, for the damaged-input tests:
//   damaged_picture rle8 FILE   the same size as a valid RLE8 picture
//   damaged_picture rle4 FILE   the same size as a valid RLE4 picture
//   damaged_picture cut FILE    the file ends halfway through its rows, and its header says so
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/bmp/BmpWriter.h"

namespace {

uint32_t Read32(const std::string& bytes, size_t at)
{
    return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24;
}

std::string CutRowsInHalf(std::string bmp)
{
    const size_t rowsOffset = Read32(bmp, 10);
    bmp.resize(rowsOffset + (bmp.size() - rowsOffset) / 2);
    std::string size;
    PutLittleEndian32(size, static_cast<uint32_t>(bmp.size()));
    bmp.replace(2, 4, size);
    return bmp;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: damaged_picture rle8|rle4|cut FILE\n");
        return 2;
    }
    const std::string how = argv[1];
    std::ifstream in(argv[2], std::ios::binary);
    const std::string bmp((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bmp.size() < 54 || bmp.compare(0, 2, "BM") != 0) {
        std::fprintf(stderr, "damaged_picture: %s is no BMP file\n", argv[2]);
        return 1;
    }
    const auto width = static_cast<int32_t>(Read32(bmp, 18));
    const auto height = static_cast<int32_t>(Read32(bmp, 22));
    std::string damaged;
    if (how == "rle8" || how == "rle4")
        damaged = EncodeRleBmp(width, height < 0 ? -height : height, how == "rle8" ? 8 : 4);
    else if (how == "cut")
        damaged = CutRowsInHalf(bmp);
    else
        return 2;
    std::ofstream(argv[2], std::ios::binary | std::ios::trunc) << damaged;
    return 0;
}
