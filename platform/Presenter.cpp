#include "platform/Presenter.h"

#include <SDL_syswm.h>

#include <cstring>

#include "platform/SdlWindow.h"
#include "platform/Window.h"

namespace platform {

namespace {

// An X server without direct rendering (a virtual screen such as Xvfb) can only offer OpenGL drawn by
// the processor, and making such a context alone costs more time and memory than the whole game.
bool HasDirectRendering(SDL_Window* window)
{
    SDL_SysWMinfo info {};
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

// The graphics card's renderer where there is one; none where there is none or where OpenGL is drawn
// by the processor (no graphics card, a virtual or remote screen), which costs several times what
// drawing into the window's surface does.
SDL_Renderer* CreateAcceleratedRenderer(SDL_Window* window)
{
    SDL_Renderer* renderer = HasDirectRendering(window) ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (renderer && DrawsWithSoftwareOpenGl(renderer)) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
    return renderer;
}

// The window's own surface, where it holds pixels as the game does; nullptr otherwise.
SDL_Surface* WindowSurfaceOf(SDL_Window* window)
{
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface || surface->format->format != SDL_PIXELFORMAT_RGB888 || SDL_MUSTLOCK(surface))
        return nullptr;
    return surface;
}

// What leaves the window's contents stale, so the next picture must go out whole.
bool MakesContentsStale(const SDL_WindowEvent& event)
{
    switch (event.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
        return true;
    default:
        return false;
    }
}

// Rows of one band may lie this many unchanged rows apart.
constexpr int32_t kBandGap = 8;

SDL_Rect SdlRectOf(const Rect& rect)
{
    return { rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top };
}

}  // namespace

Presenter::Presenter(Window* window, int32_t width, int32_t height, bool& lost, Route route)
    : m_window(window), m_width(width), m_height(height), m_lost(lost), m_route(route)
{
    SDL_AddEventWatch(&Presenter::WatchEvents, this);
}

Presenter::~Presenter()
{
    SDL_DelEventWatch(&Presenter::WatchEvents, this);
    Destroy();
}

// The window system resets its render device (driver reset, display change): what was shown is gone
// until the presentation is made again.
int SDLCALL Presenter::WatchEvents(void* userData, SDL_Event* event)
{
    auto* presenter = static_cast<Presenter*>(userData);
    if (event->type == SDL_RENDER_DEVICE_RESET || event->type == SDL_RENDER_TARGETS_RESET) {
        presenter->m_lost = true;
        presenter->m_stale = true;
    }
    if (event->type == SDL_WINDOWEVENT && MakesContentsStale(event->window)) {
        SDL_Window* window = SdlWindowOf(presenter->m_window);
        if (window && event->window.windowID == SDL_GetWindowID(window))
            presenter->m_stale = true;
    }
    return 0;
}

bool Presenter::Create()
{
    Destroy();
    m_stale = true;
    SDL_Window* target = SdlWindowOf(m_window);
    if (!target)
        return false;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    m_renderer.reset(CreateAcceleratedRenderer(target));
    // Without a graphics card the window's surface, and SDL's software renderer drawing into it, keep
    // their pixels in memory rather than in a texture drawn by the processor.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!m_renderer && m_route == Route::Cheapest && WindowSurfaceOf(target)) {
        m_useWindowSurface = true;
        return true;
    }
    if (!m_renderer)
        m_renderer.reset(SDL_CreateRenderer(target, -1, SDL_RENDERER_SOFTWARE));
    if (!m_renderer)
        return false;
    if (SDL_RenderSetLogicalSize(m_renderer.get(), m_width, m_height) != 0)
        return false;
    m_texture.reset(SDL_CreateTexture(m_renderer.get(), SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                      m_width, m_height));
    return m_texture != nullptr;
}

bool Presenter::IsReady() const
{
    return IsWindow(m_window) && (m_useWindowSurface || (m_renderer && m_texture));
}

void Presenter::Destroy()
{
    // A destroyed window has already taken its renderer and texture with it.
    if (!IsWindow(m_window)) {
        (void)m_texture.release();
        (void)m_renderer.release();
    }
    m_texture.reset();
    m_renderer.reset();
    m_useWindowSurface = false;
}

bool Presenter::Show(const uint32_t* pixels, const uint32_t* onScreen, const std::vector<Rect>* changed)
{
    if (!IsReady())
        return false;
    SDL_Window* const window = SdlWindowOf(m_window);
    if (m_useWindowSurface) {
        // A window whose size changed is sent whole.
        SDL_Surface* surface = WindowSurfaceOf(window);
        if (surface && (surface->w != m_scale.outputWidth || surface->h != m_scale.outputHeight)) {
            m_scale = MakeNearestScale(m_width, m_height, surface->w, surface->h);
            m_stale = true;
        }
    }
    const std::vector<Rect> parts = PartsToSend(pixels, onScreen, changed);
    const bool shown = m_useWindowSurface ? ShowOnWindowSurface(window, pixels, parts) : ShowThroughRenderer(pixels, parts);
    // After a failure nobody knows what the window shows.
    m_stale = !shown;
    return shown;
}

// The whole picture when the window's contents are stale, else the bands that changed.
std::vector<Rect> Presenter::PartsToSend(const uint32_t* pixels, const uint32_t* onScreen,
                                         const std::vector<Rect>* changed) const
{
    if (m_stale || !onScreen)
        return { Rect { 0, 0, m_width, m_height } };
    if (changed)
        return *changed;
    return ChangedBands(pixels, onScreen, m_width, m_height, kBandGap);
}

bool Presenter::ShowOnWindowSurface(SDL_Window* window, const uint32_t* pixels, const std::vector<Rect>& parts)
{
    SDL_Surface* surface = WindowSurfaceOf(window);
    if (!surface)
        return false;
    auto* output = static_cast<uint32_t*>(surface->pixels);
    const int32_t pitch = surface->pitch / static_cast<int32_t>(sizeof(uint32_t));
    if (m_stale) {
        SDL_FillRect(surface, nullptr, 0);
        ScalePart(m_scale, pixels, parts.front(), output, pitch);
        return SDL_UpdateWindowSurface(window) == 0;
    }
    if (parts.empty())
        return true;
    m_sent.clear();
    for (const Rect& part : parts)
        m_sent.push_back(SdlRectOf(ScalePart(m_scale, pixels, part, output, pitch)));
    return SDL_UpdateWindowSurfaceRects(window, m_sent.data(), static_cast<int>(m_sent.size())) == 0;
}

// The renderer's back buffer holds nothing certain after a present, so every present draws the whole
// texture; only the texture's changed parts are uploaded.
bool Presenter::ShowThroughRenderer(const uint32_t* pixels, const std::vector<Rect>& parts)
{
    if (parts.empty())
        return true;
    for (const Rect& part : parts) {
        const SDL_Rect rect = SdlRectOf(part);
        const uint32_t* first = pixels + static_cast<ptrdiff_t>(part.top) * m_width + part.left;
        if (SDL_UpdateTexture(m_texture.get(), &rect, first, m_width * static_cast<int>(sizeof(uint32_t))) != 0)
            return false;
    }
    if (SDL_RenderClear(m_renderer.get()) != 0 || SDL_RenderCopy(m_renderer.get(), m_texture.get(), nullptr, nullptr) != 0)
        return false;
    SDL_RenderPresent(m_renderer.get());
    return true;
}

}  // namespace platform
