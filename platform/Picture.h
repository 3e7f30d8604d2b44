#pragma once

#include <cstdint>
#include <memory>

#include "platform/PixelRows.h"

namespace platform {

// The colour that a keyed draw leaves out: pure black is transparent.
constexpr uint32_t kKeyColour = 0;

// A picture in memory: width by height pixels, each a 32-bit word 0x00RRGGBB, row after row from the
// top with nothing between the rows (the pitch is the width). It starts black.
class Picture {
public:
    // A side below zero counts as zero.
    Picture(int32_t width, int32_t height);

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    // The pixels to write; whatever is written there may hold the key colour.
    uint32_t* Pixels()
    {
        m_keyScanned = false;
        return m_pixels.data();
    }
    const uint32_t* Pixels() const { return m_pixels.data(); }
    uint32_t PixelAt(int32_t x, int32_t y) const { return m_pixels[static_cast<size_t>(y) * m_width + x]; }
    // Whether a pixel has the key colour: a picture without one is drawn keyed as it is, row by row.
    bool HoldsKeyColour() const;

private:
    int32_t m_width;
    int32_t m_height;
    PixelBuffer m_pixels;
    mutable bool m_keyScanned = false;  // whether m_holdsKeyColour is known for the pixels as they are
    mutable bool m_holdsKeyColour = false;
};

// The largest side of a picture.
constexpr int32_t kLargestSide = 8192;

// A black picture whose sides are 1 to kLargestSide pixels long; none for any other size.
std::unique_ptr<Picture> MakePicture(int32_t width, int32_t height);

}  // namespace platform
