#include "graphics/Bitmap.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <new>

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint16_t kBmpMagic = 0x4D42;  // "BM"
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kV4HeaderSize = 108;
constexpr uint32_t kV5HeaderSize = 124;
constexpr uint32_t kRgb = 0;
constexpr uint32_t kBitFields = 3;
constexpr uint32_t kJpeg = 4;
constexpr uint32_t kPng = 5;
constexpr uint64_t kBitFieldMasksSize = 12;

uint16_t Read16(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

uint32_t Read32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// What the info header says, whichever of its layouts the file uses.
struct PictureHeader {
    int64_t width = 0;
    int64_t height = 0;  // negative: rows stored top row first
    uint32_t bitCount = 0;
    uint32_t compression = kRgb;
    uint64_t rowsOffset = 0;  // from the start of the info header
};

bool ReadPictureHeader(const uint8_t* data, size_t size, PictureHeader& header)
{
    const uint32_t headerSize = Read32(data);
    if (headerSize == kCoreHeaderSize) {
        header.width = Read16(data + 4);
        header.height = Read16(data + 6);
        header.bitCount = Read16(data + 10);
        const uint64_t tableSize = header.bitCount <= 8 ? (uint64_t { 1 } << header.bitCount) * 3 : 0;
        header.rowsOffset = kCoreHeaderSize + tableSize;
        return true;
    }
    if (headerSize != kInfoHeaderSize && headerSize != kV4HeaderSize && headerSize != kV5HeaderSize)
        return false;
    if (size < kInfoHeaderSize)
        return false;
    header.width = static_cast<int32_t>(Read32(data + 4));
    header.height = static_cast<int32_t>(Read32(data + 8));
    header.bitCount = Read16(data + 14);
    header.compression = Read32(data + 16);
    uint64_t colourCount = Read32(data + 32);
    if (colourCount == 0 && header.bitCount <= 8)
        colourCount = uint64_t { 1 } << header.bitCount;
    const uint64_t masksSize = header.compression == kBitFields ? kBitFieldMasksSize : 0;
    header.rowsOffset = headerSize + masksSize + colourCount * 4;
    return true;
}

bool IsAcceptedBitCount(uint32_t bitCount, uint32_t compression)
{
    switch (bitCount) {
    case 1: case 2: case 4: case 8: case 16: case 24: case 32:
        return true;
    case 0:
        return compression == kJpeg || compression == kPng;
    default:
        return false;
    }
}

void ReverseRows(uint8_t* rows, int32_t stride, int32_t height)
{
    if (stride == 0)
        return;  // rows of no bytes, however many
    for (int32_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        uint8_t* topRow = rows + static_cast<ptrdiff_t>(top) * stride;
        uint8_t* bottomRow = rows + static_cast<ptrdiff_t>(bottom) * stride;
        std::swap_ranges(topRow, topRow + stride, bottomRow);
    }
}

// The whole file at `path` from offset 14 on, as the file header's size asks for it.
bool ReadFileData(const std::string& path, std::unique_ptr<uint8_t[]>& data, size_t& dataSize)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    const uintmax_t fileSize = std::filesystem::file_size(path, error);
    if (error)
        return false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    uint8_t fileHeader[kFileHeaderSize] {};
    bool ok = std::fread(fileHeader, 1, kFileHeaderSize, file) == kFileHeaderSize &&
              Read16(fileHeader) == kBmpMagic;
    const uint32_t claimedSize = Read32(fileHeader + 2);
    ok = ok && claimedSize <= fileSize;
    if (ok) {
        data.reset(new (std::nothrow) uint8_t[std::max<size_t>(claimedSize, 1)]());
        ok = data != nullptr;
    }
    if (ok)
        dataSize = std::fread(data.get(), 1, claimedSize, file);
    std::fclose(file);
    return ok;
}

}  // namespace

bool Bitmap::Load(const std::string& path)
{
    if (path.empty())
        return false;
    std::unique_ptr<uint8_t[]> data;
    size_t size = 0;
    if (!ReadFileData(path, data, size))
        return false;
    fileData = std::move(data);
    dataSize = size;
    ForgetPicture();
    return Parse();
}

// Rows are only ever read inside the bytes that were read from the file. The rows that are read are
// those reordered here (uncompressed, 8 or more bits, stored bottom row first) and those of 24-bit
// pictures, which the surface loaders convert: a file too short for these fails to load, with its
// size known and no rows. Other rows, compressed ones among them, are kept as stored however long
// they are.
bool Bitmap::Parse()
{
    if (dataSize < kCoreHeaderSize)
        return false;
    PictureHeader header;
    if (!ReadPictureHeader(fileData.get(), dataSize, header))
        return false;
    const int64_t rowCount = header.height < 0 ? -header.height : header.height;
    const int64_t rowBytes = (header.width * header.bitCount + 31) / 32 * 4;
    constexpr int64_t largest = std::numeric_limits<int32_t>::max();
    if (header.width < 0 || rowCount > largest || rowBytes > largest)
        return false;
    width = static_cast<int32_t>(header.width);
    height = static_cast<int32_t>(rowCount);
    bitCount = static_cast<int32_t>(header.bitCount);
    stride = static_cast<int32_t>(rowBytes);
    if (!IsAcceptedBitCount(header.bitCount, header.compression))
        return false;
    const bool storedBottomUp = header.height > 0;
    const bool uncompressed = header.compression == kRgb || header.compression == kBitFields;
    const bool reordered = storedBottomUp && header.bitCount >= 8 && uncompressed;
    const bool rowsAreRead = reordered || header.bitCount == 24;
    const uint64_t rowsSize = static_cast<uint64_t>(stride) * static_cast<uint64_t>(height);
    if (header.rowsOffset > dataSize)
        return false;
    if (rowsAreRead && rowsSize > dataSize - header.rowsOffset)
        return false;
    uint8_t* const first = fileData.get() + header.rowsOffset;
    if (reordered)
        ReverseRows(first, stride, height);
    rows = first;
    return true;
}

void Bitmap::ForgetPicture()
{
    rows = nullptr;
    width = 0;
    height = 0;
    bitCount = 1;
    stride = 0;
}
