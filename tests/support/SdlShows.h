#pragma once

#include <cstdint>
#include <vector>

struct SDL_Surface;

namespace testsupport {

// What SDL's own software renderer shows of a picture given the picture's size as its logical size,
// in an output of the given size (the picture scaled by nearest pixels between black bars): the
// reference the game's presentation must equal pixel for pixel. Rows of outputWidth pixels.
std::vector<uint32_t> SdlShows(const uint32_t* picture, int32_t width, int32_t height, int32_t outputWidth,
                               int32_t outputHeight);

// The pixels of a 32-bit surface as rows of its width, without the unused top byte.
std::vector<uint32_t> PixelsOf(const SDL_Surface& surface);

}  // namespace testsupport
