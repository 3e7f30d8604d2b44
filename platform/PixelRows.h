#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace platform {

// The inner loops over rows of 32-bit pixels that the screen and the presentation share. Where the
// processor has AVX2 they run eight pixels at a time; the choice is made when the program starts,
// so the same program runs on any processor.

// Pixels start on a cache line, so rows whose pitch and offsets are multiples of eight pixels are
// read and written in whole aligned blocks.
template <class T>
struct CacheLineAllocator {
    using value_type = T;
    static constexpr std::align_val_t kAlignment { 64 };

    CacheLineAllocator() = default;
    template <class U>
    CacheLineAllocator(const CacheLineAllocator<U>&) noexcept
    {
    }

    T* allocate(size_t count) { return static_cast<T*>(::operator new(count * sizeof(T), kAlignment)); }
    void deallocate(T* pointer, size_t) noexcept { ::operator delete(pointer, kAlignment); }

    template <class U>
    bool operator==(const CacheLineAllocator<U>&) const noexcept
    {
        return true;
    }
};

using PixelBuffer = std::vector<uint32_t, CacheLineAllocator<uint32_t>>;

// Copies `rows` rows of `width` pixels, leaving the destination pixel wherever the source pixel has
// the key colour. Pitches are in pixels. Source and destination must not overlap.
void CopyRowsKeyed(uint32_t* dest, ptrdiff_t destPitch, const uint32_t* source, ptrdiff_t sourcePitch,
                   size_t width, size_t rows, uint32_t key);

// Sets `rows` rows of `width` pixels to the colour. The pitch is in pixels.
void FillRows(uint32_t* dest, ptrdiff_t pitch, size_t width, size_t rows, uint32_t color);

// Whether any of the pixels has the colour.
bool HoldsColor(const uint32_t* pixels, size_t count, uint32_t color);

// dest[i] = source[columns[i]] for every i below width.
void ScaleRow(uint32_t* dest, const uint32_t* source, const int32_t* columns, size_t width);

// Whether this processor offers the wide paths. Tests and benchmarks switch between the wide and the
// plain paths to compare them; asking for the wide ones where there are none keeps the plain ones.
bool HasWidePixelPaths();
void UseWidePixelPaths(bool wide);

}  // namespace platform
