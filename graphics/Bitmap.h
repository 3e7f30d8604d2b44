#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// A BMP picture in memory: its rows, top row first, from `rows` on, `stride` bytes apart.
class Bitmap {
public:
    Bitmap() = default;
    virtual ~Bitmap() = default;
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    bool Load(const std::string& path);

    std::unique_ptr<uint8_t[]> fileData;  // the file from offset 14 on
    size_t dataSize = 0;                  // bytes of fileData actually read from the file
    uint8_t* rows = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitCount = 1;
    int32_t stride = 0;

private:
    bool Parse();
    void ForgetPicture();  // back to the empty picture a new Bitmap holds
};

// Copies a 24-bit picture into a picture's memory as 0x00RRGGBB words, row by row from the top;
// whatever of the picture lies beyond the surface's width or height is left out. A picture whose load
// failed has no rows and copies nothing.
void CopyBitmap24(const Bitmap& bitmap, void* pixels, int32_t pitch, int32_t surfaceWidth, int32_t surfaceHeight);
