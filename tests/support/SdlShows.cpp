/*
 * Draws a picture with SDL's software renderer into plain memory, giving tests a reference image
 * to compare with. The renderer writes straight into the storage of the vector that is returned,
 * so nothing is copied back. Both functions end by clearing the top byte, so their results compare
 * word for word.
 */
#include "SdlShows.h"

#include <SDL.h>

#include <cstring>

namespace testsupport {

std::vector<uint32_t> SdlShows(const uint32_t* picture, int32_t width, int32_t height, int32_t outputWidth,
                               int32_t outputHeight)
{
    // If setup fails before drawing, this fill comes back as 0x00ADBEEF pixels, which can't pass
    // for black bars.
    std::vector<uint32_t> shown(static_cast<size_t>(outputWidth) * static_cast<size_t>(outputHeight), 0xDEADBEEF);
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(picture), width, height, 32,
                                                             width * 4, SDL_PIXELFORMAT_RGB888);
    SDL_Surface* output = SDL_CreateRGBSurfaceWithFormatFrom(shown.data(), outputWidth, outputHeight, 32,
                                                             outputWidth * 4, SDL_PIXELFORMAT_RGB888);
    // Must precede the texture's creation, when SDL2 fixes its scale mode.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_Renderer* renderer = source && output ? SDL_CreateSoftwareRenderer(output) : nullptr;
    SDL_Texture* texture = renderer ? SDL_CreateTextureFromSurface(renderer, source) : nullptr;
    if (texture && SDL_RenderSetLogicalSize(renderer, width, height) == 0) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        // Clears the whole output, beyond the logical area too, which blackens the bars.
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    }
    if (texture)
        SDL_DestroyTexture(texture);
    if (renderer)
        SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(output);
    SDL_FreeSurface(source);
    // The renderer writes an opaque alpha byte the game's pixels do not carry.
    for (uint32_t& pixel : shown)
        pixel &= 0x00FFFFFF;
    return shown;
}

std::vector<uint32_t> PixelsOf(const SDL_Surface& surface)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(surface.w) * static_cast<size_t>(surface.h));
    // Row by row, since pitch may exceed w * 4: with width 3 and pitch 16, row 1 starts at byte
    // 16, not 12.
    for (int y = 0; y < surface.h; ++y)
        std::memcpy(pixels.data() + static_cast<size_t>(y) * surface.w,
                    static_cast<const uint8_t*>(surface.pixels) + static_cast<size_t>(y) * surface.pitch,
                    static_cast<size_t>(surface.w) * 4);
    for (uint32_t& pixel : pixels)
        pixel &= 0x00FFFFFF;
    return pixels;
}

}  // namespace testsupport
