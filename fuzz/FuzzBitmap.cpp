// Any bytes as a picture file: the loader must fail or describe a consistent picture whose rows, where
// anything reads them (24-bit pictures, which the surface loaders convert), lie inside what it read.
// Other pictures, compressed ones among them, keep their rows as stored however long they are.
#include <cstdlib>
#include <vector>

#include "FuzzSupport.h"
#include "graphics/Dib.h"

namespace {

constexpr int32_t kSurfaceWidth = 40;
constexpr int32_t kSurfaceHeight = 80;

void CheckThePicture(const Dib& dib)
{
    if (dib.m_nWidth < 0 || dib.m_nHeight < 0 || dib.m_nStride < 0 || !dib.m_pBits)
        std::abort();
    const int64_t rowBits = static_cast<int64_t>(dib.m_nWidth) * dib.m_nBitCount;
    if (rowBits > static_cast<int64_t>(dib.m_nStride) * 8)
        std::abort();
    if (dib.m_nBitCount != 24)
        return;
    const uint8_t* const begin = dib.m_pFileData.get();
    const size_t offset = static_cast<size_t>(dib.m_pBits - begin);
    const size_t rows = static_cast<size_t>(dib.m_nStride) * static_cast<size_t>(dib.m_nHeight);
    if (dib.m_pBits < begin || offset > dib.m_nDataSize || rows > dib.m_nDataSize - offset)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = fuzzsupport::AppFolder() + "/picture.bmp";
    fuzzsupport::WriteFile(path, data, size);
    Dib dib;
    if (!dib.Load_Bitmap_File(path))
        return 0;
    CheckThePicture(dib);
    if (dib.m_nBitCount == 24) {
        std::vector<uint32_t> pixels(static_cast<size_t>(kSurfaceWidth) * kSurfaceHeight);
        ConvertDib24(dib, pixels.data(), kSurfaceWidth * 4, kSurfaceWidth, kSurfaceHeight);
    }
    return 0;
}
