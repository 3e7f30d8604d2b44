#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Ref.h"
#include "platform/Surface.h"
#include "platform/Window.h"

namespace platform {

// The display device, in the order the game sets it up: made, bound to the game window, given a
// display mode (the size of the picture the window shows), asked for the primary surface with its
// back buffer and for off-screen surfaces, and for a clipper that holds the back buffer's clip list.
// The mode's size is the picture's size only: the screen itself never changes mode.

// Set-up flags, with the values the game passes; they are accepted and ignored, since the game window
// already has the place and size it keeps (over the whole desktop, or a window of its own).
constexpr uint32_t DDSCL_FULLSCREEN = 0x1;
constexpr uint32_t DDSCL_ALLOWREBOOT = 0x2;
constexpr uint32_t DDSCL_EXCLUSIVE = 0x10;
constexpr uint32_t DDSCL_ALLOWMODEX = 0x40;
constexpr uint32_t DDSCL_MULTITHREADED = 0x400;

class Clipper : public RefCounted<Clipper> {
public:
    // The clip list is a region of rectangles; the game uses one. No flags are offered.
    Result SetClipList(const std::vector<Rect>& rects, uint32_t flags);
    const std::vector<Rect>& Rects() const { return m_rects; }

private:
    std::vector<Rect> m_rects;
};

class Presenter;

class Device : public RefCounted<Device> {
public:
    Device();
    ~Device();

    Result SetCooperativeLevel(Window* window, uint32_t flags);
    // The refresh rate and the flags are accepted and ignored; only 32 bits a pixel are offered.
    Result SetDisplayMode(int32_t width, int32_t height, int32_t bitsPerPixel, int32_t refreshRate,
                          uint32_t flags);
    // Neither call takes an outer object, nor a clipper any flags.
    Result CreateSurface(const SurfaceDesc* desc, Surface** surface, void* outer);
    Result CreateClipper(uint32_t flags, Clipper** clipper, void* outer);
    Result RestoreAllSurfaces();

    // Whether presentation has been lost (the window system reset its render device); surfaces
    // report DDERR_SURFACELOST until RestoreAllSurfaces. Tests can cause a loss.
    bool IsLost() const { return m_lost; }
    void SimulateLoss() { m_lost = true; }

    // Shows the pixels of a primary surface in the window; `onScreen`, the picture the window shows
    // (nullptr when unknown), lets it send only what changed.
    Result Present(const Surface& primary, const uint32_t* onScreen);

private:
    Window* m_window = nullptr;
    std::unique_ptr<Presenter> m_presenter;
    bool m_lost = false;
};

Result DirectDrawCreateEx(Device** device);

}  // namespace platform
