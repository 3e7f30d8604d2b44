// Any bytes as a picture file: the loader must fail or describe a consistent picture whose rows, where
// anything reads them (24-bit pictures, which the surface loaders convert), lie inside what it read.
// Other pictures, compressed ones among them, keep their rows as stored however long they are.
#include <cstdlib>
#include <vector>

#include "FuzzSupport.h"
#include "graphics/Bitmap.h"

namespace {

constexpr int32_t kSurfaceWidth = 40;
constexpr int32_t kSurfaceHeight = 80;

void CheckThePicture(const Bitmap& dib)
{
    if (dib.width < 0 || dib.height < 0 || dib.stride < 0 || !dib.rows)
        std::abort();
    const int64_t rowBits = static_cast<int64_t>(dib.width) * dib.bitCount;
    if (rowBits > static_cast<int64_t>(dib.stride) * 8)
        std::abort();
    if (dib.bitCount != 24)
        return;
    const uint8_t* const begin = dib.fileData.get();
    const size_t offset = static_cast<size_t>(dib.rows - begin);
    const size_t rows = static_cast<size_t>(dib.stride) * static_cast<size_t>(dib.height);
    if (dib.rows < begin || offset > dib.dataSize || rows > dib.dataSize - offset)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = fuzzsupport::AppFolder() + "/picture.bmp";
    fuzzsupport::WriteFile(path, data, size);
    Bitmap dib;
    if (!dib.Load(path))
        return 0;
    CheckThePicture(dib);
    if (dib.bitCount == 24) {
        std::vector<uint32_t> pixels(static_cast<size_t>(kSurfaceWidth) * kSurfaceHeight);
        CopyBitmap24(dib, pixels.data(), kSurfaceWidth * 4, kSurfaceWidth, kSurfaceHeight);
    }
    return 0;
}
