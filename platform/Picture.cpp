/*
 * Creates black pictures of checked size and remembers whether a picture holds the key colour, so
 * that repeated keyed draws need not scan it again.
 */
#include "platform/Picture.h"

#include <algorithm>

namespace platform {

// The pixel buffer is declared after the sides, so it is sized from the clamped values.
Picture::Picture(int32_t width, int32_t height)
    : m_width(std::max(width, 0))
    , m_height(std::max(height, 0))
    , m_pixels(static_cast<size_t>(m_width) * static_cast<size_t>(m_height))
{
}

bool Picture::HoldsKeyColour() const
{
    // Only the writable Pixels() drops the remembered answer, so fetch that pointer anew before
    // writing after a scan.
    if (!m_keyScanned) {
        m_holdsKeyColour = HoldsColor(m_pixels.data(), m_pixels.size(), kKeyColour);
        m_keyScanned = true;
    }
    return m_holdsKeyColour;
}

std::unique_ptr<Picture> MakePicture(int32_t width, int32_t height)
{
    if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide)
        return nullptr;
    return std::make_unique<Picture>(width, height);
}

}  // namespace platform
