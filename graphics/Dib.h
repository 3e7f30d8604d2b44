#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// A BMP picture in memory: its rows, top row first, at m_pBits, m_nStride bytes apart.
class Dib {
public:
    Dib() = default;
    virtual ~Dib() = default;
    Dib(const Dib&) = delete;
    Dib& operator=(const Dib&) = delete;

    bool Load_Bitmap_File(const std::string& path);

    std::unique_ptr<uint8_t[]> m_pFileData;  // the file from offset 14 on
    size_t m_nDataSize = 0;                  // bytes of m_pFileData actually read from the file
    uint8_t* m_pBits = nullptr;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_nBitCount = 1;
    int32_t m_nStride = 0;

private:
    bool Parse();
    void ForgetPicture();  // back to the empty picture a new Dib holds
};

// Copies a 24-bit picture into locked surface memory as 0x00RRGGBB words, row by row from the top;
// whatever of the picture lies beyond the surface's width or height is left out. A picture whose load
// failed has no rows and copies nothing.
void ConvertDib24(const Dib& dib, void* pixels, int32_t pitch, int32_t surfaceWidth, int32_t surfaceHeight);
