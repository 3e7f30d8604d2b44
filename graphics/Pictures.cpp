#include "graphics/Pictures.h"

#include "base/Log.h"

namespace {

constexpr int32_t kSpriteWidth = 40;
constexpr int32_t kSpriteHeight = 80;
constexpr int32_t kPanelWidth = 160;
constexpr int32_t kPanelHeight = 600;

// Copies a loaded picture into a surface; false, written, when the surface cannot be locked or unlocked.
bool CopyInto(const Dib& bitmap, platform::Surface& surface, const char* lockLine)
{
    platform::SurfaceDesc desc;
    desc.size = platform::kSurfaceDescSize;
    if (platform::Failed(surface.Lock(nullptr, &desc, platform::DDLOCK_WAIT, nullptr))) {
        WriteLog(lockLine);
        return false;
    }
    if (bitmap.m_nBitCount == 24)
        ConvertDib24(bitmap, desc.surface, desc.pitch, surface.Width(), surface.Height());
    if (platform::Failed(surface.Unlock(nullptr))) {
        WriteLog("Map lpddsbackground->Unlock error");
        return false;
    }
    return true;
}

// A sprite picture of the size given, or none (with the line that says why, where there is one).
platform::Ref<platform::Surface> LoadSprite(const Config& config, const PictureName& name, Display& display,
                                            int32_t width, int32_t height)
{
    try {
        if (!config.hasDocument)
            return {};
        if (!name.Found()) {
            WriteLog(name.missingLine);
            return {};
        }
        const std::string path = GetAppFolder() + "/Image/" + name.file;
        Dib bitmap;
        if (!bitmap.Load_Bitmap_File(path)) {
            WriteLog("player surface Load_Bitmap_File error\xA3\xBA" + path);
            return {};
        }
        platform::Ref<platform::Surface> surface = display.CreatePicture(width, height);
        if (!surface || !CopyInto(bitmap, *surface.Get(), "player surface lpddsbackground->Lock error"))
            return {};
        return surface;
    } catch (...) {
        return {};
    }
}

}  // namespace

bool Pictures::LoadCells(const Config& config, Display& display)
{
    if (!config.cellsRead) {
        WriteLog("GetMapCellInfo error");
        return false;
    }
    const std::string folder = GetAppFolder() + "/Image/";
    m_cells.clear();
    for (const CellLook& look : config.looks) {
        Cell cell;
        cell.bitmap = std::make_unique<Dib>();
        if (!cell.bitmap->Load_Bitmap_File(folder + look.picture))
            WriteLog("Load_Bitmap_File error\xA3\xBA" + look.picture);
        m_cells.push_back(std::move(cell));
    }
    for (Cell& cell : m_cells) {
        cell.surface = display.CreatePicture(cell.bitmap->m_nWidth, cell.bitmap->m_nHeight);
        if (!cell.surface) {
            WriteLog("Create Cell Surface error");
            return false;
        }
        if (!CopyInto(*cell.bitmap, *cell.surface.Get(), "Cell lpddsbackground->Lock error"))
            return false;
    }
    return true;
}

void Pictures::LoadCharacters(const Config& config, Display& display)
{
    for (size_t side = 0; side < m_characters.size(); ++side) {
        for (size_t picture = 0; picture < kCharacterPictures; ++picture)
            m_characters[side][picture] =
                LoadSprite(config, config.players[side][picture], display, kSpriteWidth, kSpriteHeight);
    }
}

void Pictures::LoadBombs(const Config& config, Display& display)
{
    for (size_t picture = 0; picture < m_bombs.size(); ++picture)
        m_bombs[picture] = LoadSprite(config, config.bombs[picture], display, kSpriteWidth, kSpriteHeight);
}

bool Pictures::LoadPanel(const Config& config, Display& display)
{
    m_panel = LoadSprite(config, config.panel, display, kPanelWidth, kPanelHeight);
    if (!m_panel) {
        WriteLog("ControlPanel Surface Init error");
        return false;
    }
    return true;
}

void Pictures::Free()
{
    m_cells.clear();
    for (auto& set : m_characters) {
        for (auto& picture : set)
            picture.Reset();
    }
    for (auto& picture : m_bombs)
        picture.Reset();
    m_panel.Reset();
}

platform::Surface* Pictures::Character(int32_t side, int picture) const
{
    return m_characters[side == 0 ? 0 : 1][static_cast<size_t>(picture)].Get();
}
