/*
 * Copies, fills and scales rows of 32-bit pixels through the function pointers in g_paths. They
 * are chosen during static initialisation: AVX2 versions where the build and the processor have
 * them, plain loops otherwise, with the same resulting pixels. UseWidePixelPaths swaps the
 * pointers without a lock, so it must not run while another thread draws.
 */
#include "platform/PixelRows.h"

#include <algorithm>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KABLOOM_WIDE_PIXEL_PATHS 1
#endif

namespace platform {

namespace {

void CopyRowsKeyedPlain(uint32_t* dest, ptrdiff_t destPitch, const uint32_t* source, ptrdiff_t sourcePitch,
                        size_t width, size_t rows, uint32_t key)
{
    // Pitches count pixels, not bytes, and may be larger than the width; what lies between the
    // rows is left alone.
    for (size_t y = 0; y < rows; ++y, dest += destPitch, source += sourcePitch) {
        for (size_t x = 0; x < width; ++x) {
            const uint32_t pixel = source[x];
            // A key pixel writes the destination's own value back, so every pixel in the area is
            // stored to, even where nothing changes.
            dest[x] = pixel != key ? pixel : dest[x];
        }
    }
}

void FillRowsPlain(uint32_t* dest, ptrdiff_t pitch, size_t width, size_t rows, uint32_t color)
{
    for (size_t y = 0; y < rows; ++y, dest += pitch)
        std::fill_n(dest, width, color);
}

void ScaleRowPlain(uint32_t* dest, const uint32_t* source, const int32_t* columns, size_t width)
{
    // The column numbers are not checked here: each must lie within the source row.
    for (size_t x = 0; x < width; ++x)
        dest[x] = source[columns[x]];
}

#ifdef KABLOOM_WIDE_PIXEL_PATHS

// The target attribute allows AVX2 in this function alone, so the rest still runs on processors
// without it. Call it only after ProcessorHasAvx2 has said yes.
__attribute__((target("avx2"))) void CopyRowsKeyedWide(uint32_t* dest, ptrdiff_t destPitch, const uint32_t* source,
                                                       ptrdiff_t sourcePitch, size_t width, size_t rows, uint32_t key)
{
    const __m256i keys = _mm256_set1_epi32(static_cast<int>(key));
    // Rounds down to a multiple of eight: a width of 21 gives 16, so two steps of eight and then
    // five single pixels. The wide steps thus never touch memory past the row.
    const size_t wide = width & ~size_t { 7 };
    for (size_t y = 0; y < rows; ++y, dest += destPitch, source += sourcePitch) {
        size_t x = 0;
        for (; x < wide; x += 8) {
            const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + x));
            const __m256i under = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dest + x));
            const __m256i isKey = _mm256_cmpeq_epi32(pixels, keys);
            // The compare sets all bits of a lane whose pixel equals the key, and the blend takes
            // `under` in those lanes and the source pixel in the others.
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + x), _mm256_blendv_epi8(pixels, under, isKey));
        }
        for (; x < width; ++x) {
            const uint32_t pixel = source[x];
            dest[x] = pixel != key ? pixel : dest[x];
        }
    }
}

__attribute__((target("avx2"))) void FillRowsWide(uint32_t* dest, ptrdiff_t pitch, size_t width, size_t rows,
                                                  uint32_t color)
{
    const __m256i colors = _mm256_set1_epi32(static_cast<int>(color));
    const size_t wide = width & ~size_t { 7 };
    for (size_t y = 0; y < rows; ++y, dest += pitch) {
        size_t x = 0;
        for (; x < wide; x += 8)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + x), colors);
        for (; x < width; ++x)
            dest[x] = color;
    }
}

__attribute__((target("avx2"))) void ScaleRowWide(uint32_t* dest, const uint32_t* source, const int32_t* columns,
                                                  size_t width)
{
    const size_t wide = width & ~size_t { 7 };
    const int* base = reinterpret_cast<const int*>(source);
    size_t x = 0;
    for (; x < wide; x += 8) {
        const __m256i at = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns + x));
        // Fetches eight source pixels at once by their column numbers; the 4 is the size of a
        // pixel in bytes.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + x), _mm256_i32gather_epi32(base, at, 4));
    }
    for (; x < width; ++x)
        dest[x] = source[columns[x]];
}

bool ProcessorHasAvx2()
{
    // The feature data must be filled before it is asked for, and this can run as early as static
    // initialisation.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

#else

bool ProcessorHasAvx2()
{
    return false;
}

#endif

// The types come from the plain functions, so a wide version must keep exactly the same
// parameters.
struct Paths {
    decltype(&CopyRowsKeyedPlain) copyRowsKeyed = &CopyRowsKeyedPlain;
    decltype(&ScaleRowPlain) scaleRow = &ScaleRowPlain;
    decltype(&FillRowsPlain) fillRows = &FillRowsPlain;
};

// Asking for the wide paths is only a wish: without AVX2 the plain defaults stay.
Paths ChoosePaths(bool wide)
{
    Paths paths;
#ifdef KABLOOM_WIDE_PIXEL_PATHS
    if (wide && ProcessorHasAvx2()) {
        paths.copyRowsKeyed = &CopyRowsKeyedWide;
        paths.scaleRow = &ScaleRowWide;
        paths.fillRows = &FillRowsWide;
    }
#else
    (void)wide;
#endif
    return paths;
}

Paths g_paths = ChoosePaths(true);

}  // namespace

void CopyRowsKeyed(uint32_t* dest, ptrdiff_t destPitch, const uint32_t* source, ptrdiff_t sourcePitch,
                   size_t width, size_t rows, uint32_t key)
{
    g_paths.copyRowsKeyed(dest, destPitch, source, sourcePitch, width, rows, key);
}

void FillRows(uint32_t* dest, ptrdiff_t pitch, size_t width, size_t rows, uint32_t color)
{
    g_paths.fillRows(dest, pitch, width, rows, color);
}

bool HoldsColor(const uint32_t* pixels, size_t count, uint32_t color)
{
    return std::find(pixels, pixels + count, color) != pixels + count;
}

void ScaleRow(uint32_t* dest, const uint32_t* source, const int32_t* columns, size_t width)
{
    g_paths.scaleRow(dest, source, columns, width);
}

// Tells what the processor can do, not what is in use: it stays true after
// UseWidePixelPaths(false).
bool HasWidePixelPaths()
{
    return ProcessorHasAvx2();
}

void UseWidePixelPaths(bool wide)
{
    g_paths = ChoosePaths(wide);
}

}  // namespace platform
