/*
 * Sets up the display device and passes finished pictures from a primary surface to the window.
 * SetCooperativeLevel must come first, then SetDisplayMode, which makes the presenter that
 * CreateSurface needs for a primary surface. Flip swaps the pixels of the primary and its back
 * buffer and sends them through Device::Present to the presenter. The m_lost flag stops that path
 * until RestoreAllSurfaces or a new display mode clears it.
 */
#include "platform/Device.h"

#include "platform/Presenter.h"
#include "platform/SdlWindow.h"

namespace platform {

namespace {

constexpr int32_t kLargestSide = 8192;

}  // namespace

// Every rectangle is checked before the list is stored, so a refused list leaves the old one in
// force. An empty list is accepted.
Result Clipper::SetClipList(const std::vector<Rect>& rects, uint32_t flags)
{
    if (flags != 0)
        return DDERR_INVALIDPARAMS;
    for (const Rect& rect : rects) {
        if (!IsWellFormed(rect))
            return DDERR_INVALIDRECT;
    }
    m_rects = rects;
    return DD_OK;
}

// ---- The presentation chain of the primary surface ----

Result Surface::GetAttachedSurface(uint32_t caps, Surface** attached)
{
    if (!attached)
        return DDERR_INVALIDPARAMS;
    if (!(caps & DDSCAPS_BACKBUFFER) || !m_backBuffer)
        return DDERR_GENERIC;
    // The caller gets a reference of its own and must release it.
    m_backBuffer->AddRef();
    *attached = m_backBuffer.Get();
    return DD_OK;
}

Result Surface::Flip(Surface* overrideSurface, uint32_t)
{
    if (!m_isPrimary || !m_backBuffer || !m_device)
        return DDERR_GENERIC;
    if (overrideSurface && overrideSurface != m_backBuffer.Get())
        return DDERR_INVALIDPARAMS;
    if (IsLost())
        return DDERR_SURFACELOST;
    if (m_locked || m_backBuffer->m_locked)
        return DDERR_GENERIC;
    // The swap copies no pixels; a pointer into one surface's pixels belongs to the other
    // afterwards, which is why neither may be locked here.
    m_pixels.swap(m_backBuffer->m_pixels);
    // The back buffer now holds the picture on screen, unless the primary was drawn on after it was shown.
    const Result shown = m_device->Present(*this, m_drawnOnSinceShown ? nullptr : m_backBuffer->m_pixels.data());
    if (Failed(shown))
        m_pixels.swap(m_backBuffer->m_pixels);
    m_drawnOnSinceShown = false;
    return shown;
}

// ---- Device ----

Device::Device() = default;

Device::~Device() = default;

Result Device::SetCooperativeLevel(Window* window, uint32_t)
{
    if (!IsWindow(window) || !SdlWindowOf(window))
        return DDERR_INVALIDPARAMS;
    m_window = window;
    return DD_OK;
}

Result Device::SetDisplayMode(int32_t width, int32_t height, int32_t bitsPerPixel, int32_t, uint32_t)
{
    if (!IsWindow(m_window))
        return DDERR_GENERIC;
    if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide || bitsPerPixel != 32)
        return DDERR_INVALIDPARAMS;
    // The old presenter is gone before the new one is made, so the window never has two. If Create
    // fails, the device is left with none and a primary surface can no longer be made.
    m_presenter.reset();
    m_presenter = std::make_unique<Presenter>(m_window, width, height, m_lost);
    if (!m_presenter->Create()) {
        m_presenter.reset();
        return DDERR_GENERIC;
    }
    m_lost = false;
    return DD_OK;
}

Result Device::CreateSurface(const SurfaceDesc* desc, Surface** surface, void* outer)
{
    if (!desc || !surface || outer || desc->size != kSurfaceDescSize || !(desc->flags & DDSD_CAPS))
        return DDERR_INVALIDPARAMS;

    if (desc->caps & DDSCAPS_PRIMARYSURFACE) {
        if (!m_presenter)
            return DDERR_GENERIC;
        const bool chain = (desc->caps & DDSCAPS_FLIP) && (desc->caps & DDSCAPS_COMPLEX);
        const uint32_t backBuffers = (desc->flags & DDSD_BACKBUFFERCOUNT) ? desc->backBufferCount : 0;
        // A flipping chain must ask for exactly one back buffer and a lone primary for none: FLIP
        // without COMPLEX and a count of 1 is refused.
        if (backBuffers != (chain ? 1u : 0u))
            return DDERR_INVALIDPARAMS;
        Surface* primary = new Surface(this, m_presenter->Width(), m_presenter->Height());
        primary->m_isPrimary = true;
        if (chain)
            primary->m_backBuffer = Ref<Surface>(new Surface(this, m_presenter->Width(), m_presenter->Height()));
        *surface = primary;
        return DD_OK;
    }

    if ((desc->flags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT))
        return DDERR_INVALIDPARAMS;
    if (desc->width < 1 || desc->height < 1 || desc->width > kLargestSide || desc->height > kLargestSide)
        return DDERR_INVALIDPARAMS;
    *surface = new Surface(this, static_cast<int32_t>(desc->width), static_cast<int32_t>(desc->height));
    return DD_OK;
}

Result Device::CreateClipper(uint32_t flags, Clipper** clipper, void* outer)
{
    if (!clipper || outer || flags != 0)
        return DDERR_INVALIDPARAMS;
    *clipper = new Clipper;
    return DD_OK;
}

Result Device::RestoreAllSurfaces()
{
    if (!m_lost)
        return DD_OK;
    if (m_presenter && !m_presenter->Create())
        return DDERR_GENERIC;
    m_lost = false;
    return DD_OK;
}

Result Device::Present(const Surface& primary, const uint32_t* onScreen)
{
    if (m_lost)
        return DDERR_SURFACELOST;
    // A primary made before a change of display mode may have another size, and its pixels would
    // then not match the presenter's picture.
    if (!m_presenter || primary.Width() != m_presenter->Width() ||
        primary.Height() != m_presenter->Height())
        return DDERR_GENERIC;
    return m_presenter->Show(primary.Pixels(), onScreen) ? DD_OK : DDERR_GENERIC;
}

Result DirectDrawCreateEx(Device** device)
{
    if (!device)
        return DDERR_INVALIDPARAMS;
    *device = new Device;
    return DD_OK;
}

}  // namespace platform
