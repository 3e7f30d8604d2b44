#include "graphics/Display.h"

#include <vector>

#include "base/Log.h"

namespace {

constexpr uint32_t kCooperativeFlags = platform::DDSCL_FULLSCREEN | platform::DDSCL_ALLOWREBOOT |
                                       platform::DDSCL_EXCLUSIVE | platform::DDSCL_ALLOWMODEX |
                                       platform::DDSCL_MULTITHREADED;

void FillSurface(platform::Surface* surface, uint32_t colour, const platform::Rect* rect)
{
    if (!surface)
        return;
    platform::BltFx fx;
    fx.size = platform::kBltFxSize;
    fx.fillColor = colour;
    surface->Blt(rect, nullptr, nullptr, platform::DDBLT_COLORFILL | platform::DDBLT_WAIT, &fx);
}

}  // namespace

bool Display::Init(platform::Window* window, int32_t width, int32_t height)
{
    m_width = width;
    m_height = height;
    if (platform::Failed(platform::DirectDrawCreateEx(m_device.Put()))) {
        WriteLog("DirectDrawCreateEx Failed");
        return false;
    }
    if (platform::Failed(m_device->SetCooperativeLevel(window, kCooperativeFlags))) {
        WriteLog("SetCooperativeLevel Failed");
        return false;
    }
    if (platform::Failed(m_device->SetDisplayMode(width, height, 32, 0, 0))) {
        WriteLog("SetDisplayMode Failed");
        return false;
    }

    platform::SurfaceDesc primary;
    primary.size = platform::kSurfaceDescSize;
    primary.flags = platform::DDSD_CAPS | platform::DDSD_BACKBUFFERCOUNT;
    primary.backBufferCount = 1;
    primary.caps = platform::DDSCAPS_PRIMARYSURFACE | platform::DDSCAPS_FLIP | platform::DDSCAPS_COMPLEX;
    if (platform::Failed(m_device->CreateSurface(&primary, m_primary.Put(), nullptr)) || !m_primary) {
        WriteLog("CreateSurface Failed");
        return false;
    }
    if (platform::Failed(m_primary->GetAttachedSurface(platform::DDSCAPS_BACKBUFFER, m_back.Put())) || !m_back) {
        WriteLog("GetAttachedSurface Failed");
        return false;
    }

    const std::vector<platform::Rect> screen{ platform::Rect{ 0, 0, width, height } };
    if (platform::Failed(m_device->CreateClipper(0, m_clipper.Put(), nullptr)) || !m_clipper ||
        platform::Failed(m_clipper->SetClipList(screen, 0)) || platform::Failed(m_back->SetClipper(m_clipper.Get())))
        m_clipper.Reset();

    FillSurface(m_primary.Get(), 0, nullptr);
    FillSurface(m_back.Get(), 0, nullptr);
    return true;
}

void Display::Free()
{
    // The clipper goes with the back buffer it was made for.
    m_clipper.Reset();
    m_back.Reset();
    m_primary.Reset();
    m_device.Reset();
}

platform::Ref<platform::Surface> Display::CreatePicture(int32_t width, int32_t height)
{
    platform::Ref<platform::Surface> surface;
    if (!m_device)
        return surface;
    platform::SurfaceDesc desc;
    desc.size = platform::kSurfaceDescSize;
    desc.flags = platform::DDSD_CAPS | platform::DDSD_HEIGHT | platform::DDSD_WIDTH;
    desc.width = static_cast<uint32_t>(width);
    desc.height = static_cast<uint32_t>(height);
    desc.caps = platform::DDSCAPS_OFFSCREENPLAIN;
    if (platform::Failed(m_device->CreateSurface(&desc, surface.Put(), nullptr))) {
        surface.Reset();
        return surface;
    }
    surface->SetColorKey(platform::DDCKEY_SRCBLT, 0, 0);
    return surface;
}

void Display::Fill(uint32_t colour)
{
    FillSurface(m_back.Get(), colour, nullptr);
}

void Display::Fill(uint32_t colour, const platform::Rect& rect)
{
    FillSurface(m_back.Get(), colour, &rect);
}

bool Display::Draw(platform::Surface* picture, int32_t x, int32_t y, int32_t width, int32_t height, bool keyed)
{
    platform::Surface* const destination = m_back.Get();
    if (!destination)
        return false;
    const platform::Rect destRect{ x, y, x + width, y + height };
    const platform::Rect sourceRect{ 0, 0, width, height };
    const uint32_t flags = keyed ? platform::DDBLT_WAIT | platform::DDBLT_KEYSRC : platform::DDBLT_WAIT;
    platform::Result result = destination->Blt(&destRect, picture, &sourceRect, flags, nullptr);
    if (result == platform::DDERR_SURFACELOST && m_device) {
        m_device->RestoreAllSurfaces();
        result = destination->Blt(&destRect, picture, &sourceRect, flags, nullptr);
    }
    return !platform::Failed(result);
}

bool Display::Text(int32_t x, int32_t y, const std::string& gbkText, platform::Rgb colour)
{
    platform::Surface* const back = m_back.Get();
    platform::TextContext* context = nullptr;
    if (back == nullptr || platform::Failed(back->GetDC(&context)))
        return false;
    context->SetTextColor(colour);
    context->SetBkMode(platform::TRANSPARENT);
    context->TextOut(x, y, gbkText.data(), static_cast<int32_t>(gbkText.size()));
    back->ReleaseDC(context);
    return true;
}

bool Display::Present()
{
    return m_primary && !platform::Failed(m_primary->Flip(nullptr, platform::DDFLIP_WAIT));
}
