#include "play/Game.h"

#include <vector>

#include "shell/Log.h"

using platform::Clipper;
using platform::Ref;
using platform::Surface;

namespace {

constexpr uint32_t kCooperativeFlags = platform::DDSCL_FULLSCREEN | platform::DDSCL_ALLOWREBOOT |
                                       platform::DDSCL_EXCLUSIVE | platform::DDSCL_ALLOWMODEX |
                                       platform::DDSCL_MULTITHREADED;

}  // namespace

bool Game::DDraw_Init()
{
    if (platform::Failed(platform::DirectDrawCreateEx(m_lpdd.Put()))) {
        WriteLog("DirectDrawCreateEx Failed");
        return false;
    }
    if (platform::Failed(m_lpdd->SetCooperativeLevel(m_hWnd, kCooperativeFlags))) {
        WriteLog("SetCooperativeLevel Failed");
        return false;
    }
    if (platform::Failed(m_lpdd->SetDisplayMode(m_nScreenWidth, m_nScreenHeight, m_nBitsPerPixel, 0, 0))) {
        WriteLog("SetDisplayMode Failed");
        return false;
    }

    platform::SurfaceDesc primary;
    primary.size = platform::kSurfaceDescSize;
    primary.flags = platform::DDSD_CAPS | platform::DDSD_BACKBUFFERCOUNT;
    primary.backBufferCount = 1;
    primary.caps = platform::DDSCAPS_PRIMARYSURFACE | platform::DDSCAPS_FLIP | platform::DDSCAPS_COMPLEX;
    if (platform::Failed(m_lpdd->CreateSurface(&primary, m_lpddsprimary.Put(), nullptr)) || !m_lpddsprimary) {
        WriteLog("CreateSurface Failed");
        return false;
    }

    if (platform::Failed(m_lpddsprimary->GetAttachedSurface(platform::DDSCAPS_BACKBUFFER, m_lpddsback.Put())) ||
        !m_lpddsback) {
        WriteLog("GetAttachedSurface Failed");
        return false;
    }

    const platform::Rect screen { 0, 0, m_nScreenWidth, m_nScreenHeight };
    m_lpddclipper = DDraw_AttachClipper(m_lpddsback.Get(), 1, &screen);

    DDraw_FillSurface(m_lpddsprimary.Get(), 0, nullptr);
    DDraw_FillSurface(m_lpddsback.Get(), 0, nullptr);
    return true;
}

bool Game::DDraw_Free()
{
    if (!m_GameMap.FreeCellSurface()) {
        WriteLog("Map FreeCellSurface error");
        return false;
    }
    if (!PlayerSurface_Free()) {
        WriteLog("PlayerSurface Free error");
        return false;
    }
    if (!BombSurface_Free()) {
        WriteLog("BombSurface Free error");
        return false;
    }
    m_lpddsControlPanel.Reset();

    // The clipper goes with the back buffer it was made for.
    m_lpddclipper.Reset();
    m_lpddsback.Reset();
    m_lpddsprimary.Reset();
    m_lpdd.Reset();
    return true;
}

Ref<Surface> Game::DDraw_CreateSurface(int32_t width, int32_t height, uint32_t capsFlags, uint16_t colourKey)
{
    Ref<Surface> surface;
    if (!m_lpdd)
        return surface;

    platform::SurfaceDesc desc;
    desc.size = platform::kSurfaceDescSize;
    desc.flags = platform::DDSD_CAPS | platform::DDSD_HEIGHT | platform::DDSD_WIDTH;
    desc.width = static_cast<uint32_t>(width);
    desc.height = static_cast<uint32_t>(height);
    desc.caps = capsFlags | platform::DDSCAPS_OFFSCREENPLAIN;
    if (platform::Failed(m_lpdd->CreateSurface(&desc, surface.Put(), nullptr))) {
        surface.Reset();
        return surface;
    }

    surface->SetColorKey(platform::DDCKEY_SRCBLT, colourKey, colourKey);
    return surface;
}

Ref<Clipper> Game::DDraw_AttachClipper(Surface* surface, int32_t rectCount, const platform::Rect* rects)
{
    Ref<Clipper> clipper;
    if (!m_lpdd || !surface || rectCount < 0)
        return clipper;
    if (platform::Failed(m_lpdd->CreateClipper(0, clipper.Put(), nullptr)) || !clipper) {
        clipper.Reset();
        return clipper;
    }

    const std::vector<platform::Rect> region(rects, rects + rectCount);
    if (platform::Failed(clipper->SetClipList(region, 0)) || platform::Failed(surface->SetClipper(clipper.Get())))
        clipper.Reset();
    return clipper;
}

bool Game::DDraw_FillSurface(Surface* surface, uint32_t colour, const platform::Rect* rect)
{
    if (!surface)
        return true;
    platform::BltFx fx;
    fx.size = platform::kBltFxSize;
    fx.fillColor = colour;
    surface->Blt(rect, nullptr, nullptr, platform::DDBLT_COLORFILL | platform::DDBLT_WAIT, &fx);
    return true;
}

bool Game::DDraw_Blit(Surface* source, int32_t x, int32_t y, int32_t width, int32_t height, Surface* destination,
                      int32_t useColourKey)
{
    if (!destination)
        return false;
    const platform::Rect destRect { x, y, x + width, y + height };
    const platform::Rect sourceRect { 0, 0, width, height };
    const uint32_t flags = useColourKey ? platform::DDBLT_WAIT | platform::DDBLT_KEYSRC : platform::DDBLT_WAIT;

    platform::Result result = destination->Blt(&destRect, source, &sourceRect, flags, nullptr);
    if (result == platform::DDERR_SURFACELOST && m_lpdd) {
        m_lpdd->RestoreAllSurfaces();
        result = destination->Blt(&destRect, source, &sourceRect, flags, nullptr);
    }
    return !platform::Failed(result);
}
