/*
 * Fills, copies and locks pictures held as rows of 32-bit pixels, and lends out text contexts for
 * them. Blt checks the rectangles, splits the destination into the parts the clip list leaves
 * visible, and passes these to a fill or a copy that works row by row. A kept answer to whether
 * the key colour occurs lets a keyed copy drop to a plain one; writable pixel access, Lock and
 * SetColorKey make that answer stale. Between Lock and Unlock, Blt refuses the surface as target
 * and as source.
 */
#include "platform/Surface.h"

#include <algorithm>
#include <cstring>

#include "platform/Device.h"
#include "platform/PixelRows.h"

namespace platform {

namespace {

Rect BoundsOf(const Surface& surface)
{
    return { 0, 0, surface.Width(), surface.Height() };
}

// Rectangles that do not meet give crossed edges, not an error: 0..10 with 20..30 yields left 20
// and right 10, which IsEmpty catches.
Rect Intersect(const Rect& a, const Rect& b)
{
    return { std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
             std::min(a.bottom, b.bottom) };
}

bool IsEmpty(const Rect& rect)
{
    return rect.left >= rect.right || rect.top >= rect.bottom;
}

// The order check matters: left 50 with right 10 would pass the four edge tests inside a 640 wide
// surface. An empty rectangle within the outer one counts as contained.
bool Contains(const Rect& outer, const Rect& inner)
{
    return IsWellFormed(inner) && inner.left >= outer.left && inner.top >= outer.top &&
           inner.right <= outer.right && inner.bottom <= outer.bottom;
}

// Taken in 64 bits, since with a clipper a destination may have edges so far apart that their
// difference does not fit in 32.
int64_t WidthOf(const Rect& rect)
{
    return static_cast<int64_t>(rect.right) - rect.left;
}

int64_t HeightOf(const Rect& rect)
{
    return static_cast<int64_t>(rect.bottom) - rect.top;
}

// Calls draw with every non-empty part of dest that the clip list leaves visible. Without a clip
// list dest already lies inside the surface.
template <class Draw>
void ForEachVisiblePart(const Rect& dest, const Rect& bounds, const std::vector<Rect>* clipRects, Draw draw)
{
    if (!clipRects) {
        if (!IsEmpty(dest))
            draw(dest);
        return;
    }
    // An empty clip list draws nothing, and Blt still succeeds. Clip rectangles may reach past the
    // surface, so the bounds are applied as well; FillPart and CopyPart make no checks of their
    // own.
    for (const Rect& clip : *clipRects) {
        const Rect visible = Intersect(Intersect(dest, clip), bounds);
        if (!IsEmpty(visible))
            draw(visible);
    }
}

void FillPart(Surface& surface, const Rect& part, uint32_t color)
{
    // Counted in pixels, not bytes. On a surface 640 wide, a part at left 3, top 2 starts 2 * 640
    // + 3 = 1283 pixels in.
    const ptrdiff_t pitch = surface.Width();
    uint32_t* row = surface.Pixels() + part.top * pitch + part.left;
    FillRows(row, pitch, static_cast<size_t>(part.right - part.left), static_cast<size_t>(part.bottom - part.top), color);
}

// Copies the source pixels that land on part; (sourceX, sourceY) is the source pixel for the top
// left corner of part.
void CopyPart(Surface& dest, const Surface& source, int32_t sourceX, int32_t sourceY, const Rect& part,
              bool keyed, uint32_t key)
{
    ptrdiff_t destPitch = dest.Width();
    ptrdiff_t sourcePitch = source.Width();
    const size_t width = static_cast<size_t>(part.right - part.left);
    const size_t rows = static_cast<size_t>(part.bottom - part.top);
    uint32_t* destRow = dest.Pixels() + part.top * destPitch + part.left;
    const uint32_t* sourceRow = source.Pixels() + sourceY * sourcePitch + sourceX;
    const bool sameSurface = &dest == &source;
    if (keyed && !sameSurface) {
        CopyRowsKeyed(destRow, destPitch, sourceRow, sourcePitch, width, rows, key);
        return;
    }
    // A copy within one surface onto lower rows runs bottom up, so no row is read after it was written.
    if (sameSurface && part.top > sourceY) {
        // Parts are not empty here, so rows - 1 cannot wrap. With 4 rows going from source row 8
        // to row 10, the copy starts with row 11 onto row 13 and steps back.
        destRow += static_cast<ptrdiff_t>(rows - 1) * destPitch;
        sourceRow += static_cast<ptrdiff_t>(rows - 1) * sourcePitch;
        destPitch *= -1;
        sourcePitch *= -1;
    }
    for (size_t y = 0; y < rows; ++y, destRow += destPitch, sourceRow += sourcePitch) {
        if (keyed) {
            // Pixel by pixel from the left, as a row may overlap itself.
            for (size_t x = 0; x < width; ++x) {
                const uint32_t pixel = sourceRow[x];
                destRow[x] = pixel != key ? pixel : destRow[x];
            }
        } else {
            std::memmove(destRow, sourceRow, width * sizeof(uint32_t));
        }
    }
}

}  // namespace

// Negative sizes become 0, giving an empty surface. m_pixels is sized from the clamped members, so
// they must stay declared before it.
Surface::Surface(Device* device, int32_t width, int32_t height)
    : m_device(device)
    , m_width(std::max(width, 0))
    , m_height(std::max(height, 0))
    , m_pixels(static_cast<size_t>(m_width) * static_cast<size_t>(m_height))
{
    if (m_device)
        m_device->AddRef();
}

Surface::~Surface()
{
    m_dc.reset();
    m_backBuffer.Reset();
    if (m_device)
        m_device->Release();
}

bool Surface::IsLost() const
{
    return m_device && m_device->IsLost();
}

Result Surface::Blt(const Rect* destRect, Surface* source, const Rect* sourceRect, uint32_t flags,
                    const BltFx* fx)
{
    if (IsLost())
        return DDERR_SURFACELOST;
    if (m_locked || (source && source->m_locked))
        return DDERR_GENERIC;
    const Rect bounds = BoundsOf(*this);
    const Rect dest = destRect ? *destRect : bounds;
    // With a clipper the destination may hang over the edges, as ForEachVisiblePart trims it;
    // without one nothing does, so it must fit.
    if (!IsWellFormed(dest) || (!m_clipper && !Contains(bounds, dest)))
        return DDERR_INVALIDRECT;
    const std::vector<Rect>* clipRects = m_clipper ? &m_clipper->Rects() : nullptr;

    if (flags & DDBLT_COLORFILL) {
        if (!fx || fx->size != kBltFxSize)
            return DDERR_INVALIDPARAMS;
        ForEachVisiblePart(dest, bounds, clipRects, [&](const Rect& part) { FillPart(*this, part, fx->fillColor); });
        return DD_OK;
    }

    if (!source)
        return DDERR_INVALIDPARAMS;
    const Rect from = sourceRect ? *sourceRect : BoundsOf(*source);
    if (!Contains(BoundsOf(*source), from))
        return DDERR_INVALIDRECT;
    // Pictures are copied at their own size; nothing is stretched.
    if (WidthOf(from) != WidthOf(dest) || HeightOf(from) != HeightOf(dest))
        return DDERR_INVALIDPARAMS;
    // A picture without a pixel of its key colour is copied as it is.
    const bool keyed = (flags & DDBLT_KEYSRC) && source->m_hasColorKey && source->HoldsKeyColor();
    ForEachVisiblePart(dest, bounds, clipRects, [&](const Rect& part) {
        // What clipping cuts off the destination is skipped in the source too: dest.left -5 with
        // part.left 0 and from.left 20 reads from column 25.
        CopyPart(*this, *source, from.left + (part.left - dest.left), from.top + (part.top - dest.top), part, keyed,
                 source->m_colorKey);
    });
    return DD_OK;
}

// Scans the pixels once and keeps the answer until they or the key may have changed. Blt asks only
// for an unlocked source, so it starts no scan while a lock holder may be writing.
bool Surface::HoldsKeyColor() const
{
    if (!m_keyScanned) {
        m_holdsKeyColor = HoldsColor(m_pixels.data(), m_pixels.size(), m_colorKey);
        m_keyScanned = true;
    }
    return m_holdsKeyColor;
}

Result Surface::Lock(const Rect* rect, SurfaceDesc* desc, uint32_t, void*)
{
    if (!desc || desc->size != kSurfaceDescSize)
        return DDERR_INVALIDPARAMS;
    if (m_locked)
        return DDERR_GENERIC;
    const Rect area = rect ? *rect : BoundsOf(*this);
    if (!Contains(BoundsOf(*this), area))
        return DDERR_INVALIDRECT;
    desc->flags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    desc->width = static_cast<uint32_t>(area.right - area.left);
    desc->height = static_cast<uint32_t>(area.bottom - area.top);
    // The pitch spans the full surface row even when only a part is locked, so it also leads from
    // row to row of that part.
    desc->pitch = m_width * static_cast<int32_t>(sizeof(uint32_t));
    desc->surface = m_pixels.data() + static_cast<size_t>(area.top) * m_width + area.left;
    desc->caps = m_isPrimary ? DDSCAPS_PRIMARYSURFACE : DDSCAPS_OFFSCREENPLAIN;
    m_drawnOnSinceShown = m_isPrimary;
    m_keyScanned = false;
    m_locked = true;
    return DD_OK;
}

Result Surface::Unlock(const Rect*)
{
    if (!m_locked)
        return DDERR_NOTLOCKED;
    m_locked = false;
    return DD_OK;
}

Result Surface::SetColorKey(uint32_t flags, uint32_t lowColor, uint32_t highColor)
{
    if (flags != DDCKEY_SRCBLT || lowColor != highColor)
        return DDERR_INVALIDPARAMS;
    m_hasColorKey = true;
    m_colorKey = lowColor;
    m_keyScanned = false;
    return DD_OK;
}

Result Surface::SetClipper(Clipper* clipper)
{
    if (clipper)
        clipper->AddRef();
    m_clipper = Ref<Clipper>(clipper);
    return DD_OK;
}

Result Surface::GetDC(TextContext** context)
{
    if (!context)
        return DDERR_INVALIDPARAMS;
    if (m_dc)
        return DDERR_NODC;
    // The surface keeps ownership; the caller's pointer ends with ReleaseDC or with the surface.
    m_dc = std::make_unique<TextContext>(this);
    *context = m_dc.get();
    return DD_OK;
}

Result Surface::ReleaseDC(TextContext* context)
{
    // Without the null test, a null context would match an empty m_dc and pass as released.
    if (!context || context != m_dc.get())
        return DDERR_INVALIDPARAMS;
    m_dc.reset();
    return DD_OK;
}

}  // namespace platform
