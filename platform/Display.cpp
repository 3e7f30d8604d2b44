/*
 * Implements clippers, surfaces and the device that shows them. Drawing goes through Surface::Blt,
 * which cuts the destination by the clip list and hands each visible part to a fill or a copy, or
 * straight into the pixels through Lock. Flip swaps the primary's pixels with the back buffer's
 * and passes them through Device::Present to the Presenter, which uploads them to a texture and
 * shows it. Surfaces hold a counted reference to their device, and its m_lost flag, set by the
 * event watch, stops Blt and Flip until the presentation is made again.
 */
#include "platform/Display.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cstring>

#include "platform/SdlWindow.h"

namespace platform {

namespace {

constexpr uint32_t kSurfaceDescSize = 124;
constexpr uint32_t kBltFxSize = 100;
// At this limit a surface takes 8192 * 8192 * 4 bytes, 256 MiB, and a row's pitch of 32768 bytes
// still fits the signed fields.
constexpr int32_t kLargestSide = 8192;

Rect BoundsOf(const Surface& surface)
{
    return { 0, 0, surface.Width(), surface.Height() };
}

// Rectangles that do not meet give a result with crossed edges, which IsEmpty catches: 0 to 10 and
// 20 to 30 across give left 20 and right 10.
Rect Intersect(const Rect& a, const Rect& b)
{
    return { std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
             std::min(a.bottom, b.bottom) };
}

bool IsEmpty(const Rect& rect)
{
    return rect.left >= rect.right || rect.top >= rect.bottom;
}

bool IsWellFormed(const Rect& rect)
{
    return rect.left <= rect.right && rect.top <= rect.bottom;
}

bool Contains(const Rect& outer, const Rect& inner)
{
    return IsWellFormed(inner) && inner.left >= outer.left && inner.top >= outer.top &&
           inner.right <= outer.right && inner.bottom <= outer.bottom;
}

// Widened first, because with a clipper a destination may have edges anywhere in 32 bits, and
// their difference need not fit in 32.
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
    // An empty clip list draws nothing at all, unlike no clip list. The bounds are applied too,
    // since neither the destination nor a clip rectangle has to lie inside the surface.
    for (const Rect& clip : *clipRects) {
        const Rect visible = Intersect(Intersect(dest, clip), bounds);
        if (!IsEmpty(visible))
            draw(visible);
    }
}

void FillPart(Surface& surface, const Rect& part, uint32_t color)
{
    const size_t pitch = static_cast<size_t>(surface.Width());
    const size_t width = static_cast<size_t>(part.right - part.left);
    uint32_t* row = surface.Pixels() + static_cast<size_t>(part.top) * pitch + part.left;
    // Rows of full width lie one after another without a gap, so one run fills the whole part.
    if (width == pitch) {
        std::fill_n(row, width * static_cast<size_t>(part.bottom - part.top), color);
        return;
    }
    for (int32_t y = part.top; y < part.bottom; ++y, row += pitch)
        std::fill_n(row, width, color);
}

void CopyRowKeyed(uint32_t* dest, const uint32_t* source, size_t width, uint32_t key)
{
    // Each destination pixel is written either way, with its own old value where the source has
    // the key. All 32 bits are compared, so the top byte of a pixel counts too.
    for (size_t x = 0; x < width; ++x) {
        const uint32_t pixel = source[x];
        dest[x] = pixel != key ? pixel : dest[x];
    }
}

// Copies the source pixels that land on part; (sourceX, sourceY) is the source pixel for the top
// left corner of part.
void CopyPart(Surface& dest, const Surface& source, int32_t sourceX, int32_t sourceY, const Rect& part,
              bool keyed, uint32_t key)
{
    ptrdiff_t destPitch = dest.Width();
    ptrdiff_t sourcePitch = source.Width();
    const size_t width = static_cast<size_t>(part.right - part.left);
    const int32_t rows = part.bottom - part.top;
    uint32_t* destRow = dest.Pixels() + part.top * destPitch + part.left;
    const uint32_t* sourceRow = source.Pixels() + sourceY * sourcePitch + sourceX;
    // A copy within one surface onto lower rows runs bottom up, so no row is read after it was written.
    if (&dest == &source && part.top > sourceY) {
        // Starts at the last row and steps back: rows 0 to 2 copied to rows 1 to 3 go 2 to 3, 1 to
        // 2, then 0 to 1.
        destRow += (rows - 1) * destPitch;
        sourceRow += (rows - 1) * sourcePitch;
        destPitch *= -1;
        sourcePitch *= -1;
    }
    for (int32_t y = 0; y < rows; ++y, destRow += destPitch, sourceRow += sourcePitch) {
        if (keyed)
            CopyRowKeyed(destRow, sourceRow, width, key);
        else
            std::memmove(destRow, sourceRow, width * sizeof(uint32_t));
    }
}

}  // namespace

// ---- Clipper ----

uint32_t Clipper::Release()
{
    const uint32_t refs = --m_refs;
    if (refs == 0)
        delete this;
    return refs;
}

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

// ---- Surface ----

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
    // The text context goes first, as it was made for this surface. The device goes last, because
    // this may be its final reference and delete it.
    delete m_dc;
    if (m_backBuffer)
        m_backBuffer->Release();
    if (m_device)
        m_device->Release();
}

uint32_t Surface::Release()
{
    const uint32_t refs = --m_refs;
    if (refs == 0)
        delete this;
    return refs;
}

Result Surface::Blt(const Rect* destRect, Surface* source, const Rect* sourceRect, uint32_t flags,
                    const BltFx* fx)
{
    if (m_device && m_device->IsLost())
        return DDERR_SURFACELOST;
    if (m_locked || (source && source->m_locked))
        return DDERR_GENERIC;
    const Rect bounds = BoundsOf(*this);
    const Rect dest = destRect ? *destRect : bounds;
    // Without a clipper the destination must lie inside the surface; with one it may reach
    // outside, and ForEachVisiblePart cuts it.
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
    const bool keyed = (flags & DDBLT_KEYSRC) && source->m_hasColorKey;
    // The source start moves in by as much as clipping cut off: a picture placed at x = -10 has
    // its first visible part at 0, so copying starts at source column from.left + 10.
    ForEachVisiblePart(dest, bounds, clipRects, [&](const Rect& part) {
        CopyPart(*this, *source, from.left + (part.left - dest.left), from.top + (part.top - dest.top), part, keyed,
                 source->m_colorKey);
    });
    return DD_OK;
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
    desc->pitch = m_width * static_cast<int32_t>(sizeof(uint32_t));
    // The pointer is to the first pixel of the locked area, while the pitch stays that of a full
    // row: on a 640 wide surface, an area at (5, 2) starts 1285 pixels in, with a pitch of 2560
    // bytes.
    desc->surface = m_pixels.data() + static_cast<size_t>(area.top) * m_width + area.left;
    desc->caps = m_isPrimary ? DDSCAPS_PRIMARYSURFACE : DDSCAPS_OFFSCREENPLAIN;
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
    // One source key colour; ranges of key colours are not offered.
    if (flags != DDCKEY_SRCBLT || lowColor != highColor)
        return DDERR_INVALIDPARAMS;
    m_hasColorKey = true;
    m_colorKey = lowColor;
    return DD_OK;
}

Result Surface::SetClipper(Clipper* clipper)
{
    // The new reference is taken before the old clipper is let go, so setting the clipper already
    // in use cannot destroy it. A null pointer takes the clipper off, and Blt then demands
    // destinations inside the surface.
    if (clipper)
        clipper->AddRef();
    m_clipper = Ref<Clipper>(clipper);
    return DD_OK;
}

Result Surface::GetAttachedSurface(uint32_t caps, Surface** attached)
{
    if (!attached)
        return DDERR_INVALIDPARAMS;
    if (!(caps & DDSCAPS_BACKBUFFER) || !m_backBuffer)
        return DDERR_GENERIC;
    m_backBuffer->AddRef();
    *attached = m_backBuffer;
    return DD_OK;
}

Result Surface::Flip(Surface* overrideSurface, uint32_t)
{
    if (!m_isPrimary || !m_backBuffer || !m_device)
        return DDERR_GENERIC;
    if (overrideSurface && overrideSurface != m_backBuffer)
        return DDERR_INVALIDPARAMS;
    if (m_device->IsLost())
        return DDERR_SURFACELOST;
    // The pointer that Lock gave out leads into these pixel buffers, and after the swap it would
    // draw on the other surface.
    if (m_locked || m_backBuffer->m_locked)
        return DDERR_GENERIC;
    m_pixels.swap(m_backBuffer->m_pixels);
    const Result shown = m_device->Present(*this);
    // After a failure the buffers are swapped back, so the finished picture is in the back buffer
    // again and Flip can be retried.
    if (Failed(shown))
        m_pixels.swap(m_backBuffer->m_pixels);
    return shown;
}

Result Surface::GetDC(TextContext** context)
{
    if (!context)
        return DDERR_INVALIDPARAMS;
    if (m_dc)
        return DDERR_NODC;
    m_dc = new TextContext(this);
    *context = m_dc;
    return DD_OK;
}

Result Surface::ReleaseDC(TextContext* context)
{
    if (!context || context != m_dc)
        return DDERR_INVALIDPARAMS;
    delete m_dc;
    m_dc = nullptr;
    return DD_OK;
}

// ---- Device ----

namespace {

// An X server without direct rendering (a virtual screen such as Xvfb) can only offer OpenGL drawn by
// the processor, and making such a context alone costs more time and memory than the whole game.
bool HasDirectRendering(SDL_Window* window)
{
    SDL_SysWMinfo info {};
    // SDL reads the version in the struct to know its layout and fails the call when it is not
    // set.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return true;
    int opcode = 0;
    int event = 0;
    int error = 0;
    Display* display = info.info.x11.display;
    return XQueryExtension(display, "DRI3", &opcode, &event, &error) ||
           XQueryExtension(display, "DRI2", &opcode, &event, &error);
}

bool DrawsWithSoftwareOpenGl(SDL_Renderer* renderer)
{
    SDL_RendererInfo info {};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    // glGetString is fetched through SDL, which needs no OpenGL library at link time. It answers
    // for the current context, the one the new renderer has just made.
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const auto* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
    if (!name)
        return false;
    for (const char* software : { "llvmpipe", "softpipe", "Software Rasterizer", "swrast" }) {
        if (std::strstr(name, software))
            return true;
    }
    return false;
}

}  // namespace

// The presentation of the primary surface: a renderer on the game window and a streaming texture of
// the display mode's size, shown at a logical size: scaled by nearest pixels as large as the screen
// allows, keeping its shape, so on a screen of the mode's size every pixel shows unchanged. A window
// that is destroyed takes its renderer and texture with it.
struct Device::Presenter {
    // Plain pointer back to the owner: a counted reference would keep the device and its presenter
    // alive through each other.
    Device* device = nullptr;
    Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int32_t width = 0;
    int32_t height = 0;

    Presenter(Device* owner, Window* target, int32_t modeWidth, int32_t modeHeight)
        : device(owner), window(target), width(modeWidth), height(modeHeight)
    {
        SDL_AddEventWatch(&Presenter::WatchEvents, this);
    }

    ~Presenter()
    {
        // The watch is taken off first, with the same function and pointer it was added with, so
        // no event can reach a presenter that is half gone.
        SDL_DelEventWatch(&Presenter::WatchEvents, this);
        Destroy();
    }

    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    // The window system resets its render device (driver reset, display change): what was shown is
    // gone until the presentation is made again.
    static int SDLCALL WatchEvents(void* userData, SDL_Event* event)
    {
        if (event->type == SDL_RENDER_DEVICE_RESET || event->type == SDL_RENDER_TARGETS_RESET)
            static_cast<Presenter*>(userData)->device->m_lost = true;
        return 0;
    }

    // Makes the renderer and texture anew, dropping old ones first, since SDL allows one renderer
    // for a window. A false return may leave a renderer without a texture; IsReady then stays
    // false and the next Destroy clears it away.
    bool Create()
    {
        Destroy();
        SDL_Window* target = SdlWindowOf(window);
        if (!target)
            return false;
        // SDL reads this hint when a texture is created, so it has to be set before that.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
        renderer = HasDirectRendering(target) ? SDL_CreateRenderer(target, -1, 0) : nullptr;
        if (renderer && DrawsWithSoftwareOpenGl(renderer)) {
            // OpenGL drawn by the processor (no graphics card, a virtual or remote screen) costs
            // several times what SDL's own software renderer does: use that one instead.
            SDL_DestroyRenderer(renderer);
            // The software renderer draws to the window's surface, which SDL might itself put on
            // screen through OpenGL; the hint prevents that and must come before the renderer.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            renderer = SDL_CreateRenderer(target, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!renderer) {
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            renderer = SDL_CreateRenderer(target, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!renderer)
            return false;
        if (SDL_RenderSetLogicalSize(renderer, width, height) != 0)
            return false;
        // This format has 32 bits a pixel and ignores the top byte, so surface pixels go in as
        // they are.
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
        return texture != nullptr;
    }

    bool IsReady() const
    {
        return renderer && texture && IsWindow(window);
    }

    void Destroy()
    {
        // The texture goes before the renderer, because destroying the renderer frees its textures
        // as well. With the window gone, the pointers are just forgotten.
        if (renderer && IsWindow(window)) {
            if (texture)
                SDL_DestroyTexture(texture);
            SDL_DestroyRenderer(renderer);
        }
        texture = nullptr;
        renderer = nullptr;
    }

    bool Show(const uint32_t* pixels)
    {
        if (!IsReady())
            return false;
        if (SDL_UpdateTexture(texture, nullptr, pixels, width * static_cast<int>(sizeof(uint32_t))) != 0)
            return false;
        // The clear also blanks the bars beside the picture when the window has another shape. The
        // whole frame is drawn anew, since SDL does not promise to keep its contents after a
        // present.
        if (SDL_RenderClear(renderer) != 0 || SDL_RenderCopy(renderer, texture, nullptr, nullptr) != 0)
            return false;
        SDL_RenderPresent(renderer);
        return true;
    }
};

Device::Device() = default;

Device::~Device()
{
    delete m_presenter;
}

uint32_t Device::Release()
{
    const uint32_t refs = --m_refs;
    if (refs == 0)
        delete this;
    return refs;
}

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
    // The old presenter goes first so that its renderer leaves the window. If the new one fails,
    // the device has no display mode, and primary surfaces and presents are refused.
    delete m_presenter;
    m_presenter = new Presenter(this, m_window, width, height);
    if (!m_presenter->Create()) {
        delete m_presenter;
        m_presenter = nullptr;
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
        // The count has to agree with the flags: one back buffer when both FLIP and COMPLEX are
        // set, otherwise none.
        if (backBuffers != (chain ? 1u : 0u))
            return DDERR_INVALIDPARAMS;
        Surface* primary = new Surface(this, m_presenter->width, m_presenter->height);
        primary->m_isPrimary = true;
        if (chain)
            primary->m_backBuffer = new Surface(this, m_presenter->width, m_presenter->height);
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
    // Surfaces keep their pixels in main memory, so only the presenter has to be made again. If
    // that fails, the device stays lost and the call can be repeated.
    if (m_presenter && !m_presenter->Create())
        return DDERR_GENERIC;
    m_lost = false;
    return DD_OK;
}

Result Device::Present(const Surface& primary)
{
    if (m_lost)
        return DDERR_SURFACELOST;
    // Show reads as many pixels as the presenter's size says, so a smaller primary left from
    // another display mode would be read past its end.
    if (!m_presenter || primary.Width() != m_presenter->width ||
        primary.Height() != m_presenter->height)
        return DDERR_GENERIC;
    return m_presenter->Show(primary.Pixels()) ? DD_OK : DDERR_GENERIC;
}

Result DirectDrawCreateEx(Device** device)
{
    if (!device)
        return DDERR_INVALIDPARAMS;
    *device = new Device;
    return DD_OK;
}

}  // namespace platform
