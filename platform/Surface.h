#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/PixelRows.h"
#include "platform/Ref.h"
#include "platform/Window.h"

namespace platform {

// A surface: a picture in memory that the game fills, copies onto another surface (clipped to a clip
// list, skipping a key colour), locks for its own pixel work and writes text on. Every pixel is a
// 32-bit word 0x00RRGGBB. The primary surface of the device also has a back buffer to flip with.

using Result = int32_t;
constexpr Result DD_OK = 0;
constexpr Result DDERR_GENERIC = static_cast<int32_t>(0x80004005u);
constexpr Result DDERR_INVALIDPARAMS = static_cast<int32_t>(0x80070057u);
constexpr Result DDERR_INVALIDRECT = static_cast<int32_t>(0x88760096u);
constexpr Result DDERR_NOTLOCKED = static_cast<int32_t>(0x887601E6u);
constexpr Result DDERR_SURFACELOST = static_cast<int32_t>(0x887601C2u);
constexpr Result DDERR_NODC = static_cast<int32_t>(0x887600DEu);
inline bool Failed(Result result) { return result < 0; }

// Flags of the surface calls, with the values the game passes. The wait flags are accepted and change
// nothing: every call is done when it returns.
constexpr uint32_t DDSD_CAPS = 0x1;
constexpr uint32_t DDSD_HEIGHT = 0x2;
constexpr uint32_t DDSD_WIDTH = 0x4;
constexpr uint32_t DDSD_BACKBUFFERCOUNT = 0x20;

constexpr uint32_t DDSCAPS_BACKBUFFER = 0x4;
constexpr uint32_t DDSCAPS_COMPLEX = 0x8;
constexpr uint32_t DDSCAPS_FLIP = 0x10;
constexpr uint32_t DDSCAPS_OFFSCREENPLAIN = 0x40;
constexpr uint32_t DDSCAPS_PRIMARYSURFACE = 0x200;

constexpr uint32_t DDBLT_COLORFILL = 0x400;
constexpr uint32_t DDBLT_KEYSRC = 0x8000;
constexpr uint32_t DDBLT_WAIT = 0x1000000;
constexpr uint32_t DDCKEY_SRCBLT = 0x8;
constexpr uint32_t DDLOCK_WAIT = 0x1;
constexpr uint32_t DDFLIP_WAIT = 0x1;

// The sizes a caller writes into the size field of a description; any other size is refused.
constexpr uint32_t kSurfaceDescSize = 124;
constexpr uint32_t kBltFxSize = 100;

struct SurfaceDesc {
    uint32_t size = 0;  // kSurfaceDescSize
    uint32_t flags = 0;
    uint32_t height = 0;
    uint32_t width = 0;
    int32_t pitch = 0;         // bytes from one row to the next, set by Lock
    uint32_t backBufferCount = 0;
    void* surface = nullptr;   // first pixel of the top row, set by Lock
    uint32_t caps = 0;
};

struct BltFx {
    uint32_t size = 0;  // kBltFxSize
    uint32_t fillColor = 0;
};

struct Rgb {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

// A rectangle whose right and bottom edges do not lie before its left and top ones (it may be empty).
inline bool IsWellFormed(const Rect& rect)
{
    return rect.left <= rect.right && rect.top <= rect.bottom;
}

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

class Surface;
class Clipper;
class Device;

// Text output onto a surface: the bytes are GBK text, drawn in the given colour with the top left
// corner of the text at (x, y).
class TextContext {
public:
    explicit TextContext(Surface* surface) : m_surface(surface) {}
    void SetTextColor(Rgb color) { m_color = color; }
    void SetBkMode(int mode) { m_bkMode = mode; }
    bool TextOut(int32_t x, int32_t y, const char* gbkText, int32_t length);

private:
    Surface* m_surface;
    Rgb m_color{};
    int m_bkMode = OPAQUE;
};

// What stopped the text font from opening at the first text output, which opens it for the process;
// the problem is handed out once, for the caller to report.
enum class TextProblem { None, NoFontEngine, NoFont };
TextProblem TakeTextProblem();

class Surface : public RefCounted<Surface> {
public:
    Surface(Device* device, int32_t width, int32_t height);
    ~Surface();

    // Colour fill (DDBLT_COLORFILL with fx) or copy from source (srcRect must lie inside source).
    // With a clipper the destination is clipped to its rectangles; without one the destination
    // rectangle must lie inside the surface. A null rectangle means the whole surface. The wait flag
    // is accepted and changes nothing: a copy is done when the call returns.
    Result Blt(const Rect* destRect, Surface* source, const Rect* sourceRect, uint32_t flags,
               const BltFx* fx);
    // The lock's flags and event are accepted and ignored, as is the rectangle given to Unlock.
    Result Lock(const Rect* rect, SurfaceDesc* desc, uint32_t flags, void* event);
    Result Unlock(const Rect* rect);
    // One source key colour (DDCKEY_SRCBLT, low and high the same); ranges of colours are refused.
    Result SetColorKey(uint32_t flags, uint32_t lowColor, uint32_t highColor);
    Result SetClipper(Clipper* clipper);
    // A primary surface's back buffer (DDSCAPS_BACKBUFFER), with a reference for the caller.
    Result GetAttachedSurface(uint32_t caps, Surface** attached);
    // Primary surface only: swaps the back buffer to the front and shows it in the window. The flags
    // are accepted and ignored; the override may only name the back buffer.
    Result Flip(Surface* overrideSurface, uint32_t flags);
    // One text context at a time, until ReleaseDC.
    Result GetDC(TextContext** context);
    Result ReleaseDC(TextContext* context);

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    uint32_t* Pixels()
    {
        m_drawnOnSinceShown = m_isPrimary;
        m_keyScanned = false;
        return m_pixels.data();
    }
    const uint32_t* Pixels() const { return m_pixels.data(); }
    uint32_t PixelAt(int32_t x, int32_t y) const { return m_pixels[static_cast<size_t>(y) * m_width + x]; }

private:
    friend class Device;
    bool IsLost() const;
    bool HoldsKeyColor() const;

    Device* m_device;
    int32_t m_width;
    int32_t m_height;
    PixelBuffer m_pixels;
    bool m_hasColorKey = false;
    uint32_t m_colorKey = 0;
    mutable bool m_keyScanned = false;     // whether m_holdsKeyColor is known for the pixels as they are
    mutable bool m_holdsKeyColor = false;
    bool m_locked = false;
    Ref<Clipper> m_clipper;
    Ref<Surface> m_backBuffer;  // of a primary surface with a presentation chain
    bool m_isPrimary = false;
    bool m_drawnOnSinceShown = false;  // a primary whose pixels may differ from the picture on screen
    std::unique_ptr<TextContext> m_dc;
};

}  // namespace platform
