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

SDL_Renderer* CreateSoftwareRenderer(SDL_Window* window)
{
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// The graphics card's renderer where there is one; SDL's own software renderer where there is none
// or where OpenGL is drawn by the processor (no graphics card, a virtual or remote screen), which
// costs several times what the software renderer does.
SDL_Renderer* CreateRenderer(SDL_Window* window)
{
    SDL_Renderer* renderer = HasDirectRendering(window) ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (renderer && DrawsWithSoftwareOpenGl(renderer)) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
    return renderer ? renderer : CreateSoftwareRenderer(window);
}

}  // namespace

Presenter::Presenter(Window* window, int32_t width, int32_t height, bool& lost)
    : m_window(window), m_width(width), m_height(height), m_lost(lost)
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
    if (event->type == SDL_RENDER_DEVICE_RESET || event->type == SDL_RENDER_TARGETS_RESET)
        static_cast<Presenter*>(userData)->m_lost = true;
    return 0;
}

bool Presenter::Create()
{
    Destroy();
    SDL_Window* target = SdlWindowOf(m_window);
    if (!target)
        return false;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    m_renderer.reset(CreateRenderer(target));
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
    return m_renderer && m_texture && IsWindow(m_window);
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
}

bool Presenter::Show(const uint32_t* pixels)
{
    if (!IsReady())
        return false;
    if (SDL_UpdateTexture(m_texture.get(), nullptr, pixels, m_width * static_cast<int>(sizeof(uint32_t))) != 0)
        return false;
    if (SDL_RenderClear(m_renderer.get()) != 0 || SDL_RenderCopy(m_renderer.get(), m_texture.get(), nullptr, nullptr) != 0)
        return false;
    SDL_RenderPresent(m_renderer.get());
    return true;
}

}  // namespace platform
