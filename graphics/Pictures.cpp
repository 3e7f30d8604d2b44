/*
 * Turns bitmap files from the Image folder into pictures and owns them until a reload or Free.
 * Squares keep their bitmap beside the surface, while characters, bombs and the panel share one
 * loader that answers null on failure. Pointers handed out are borrowed, so none may be kept
 * across a reload or Free.
 */
#include "graphics/Pictures.h"

#include "base/Log.h"
#include "platform/Files.h"

namespace {

constexpr int32_t kSpriteWidth = 40;
constexpr int32_t kSpriteHeight = 80;
constexpr int32_t kPanelWidth = 160;
constexpr int32_t kPanelHeight = 600;

void CopyInto(const Bitmap& bitmap, platform::Picture& picture)
{
    // Other depths are passed over without a log line, so the picture stays as MakePicture gave
    // it. The pitch is in bytes: a sprite 40 wide has 160.
    if (bitmap.bitCount == 24)
        CopyBitmap24(bitmap, picture.Pixels(), picture.Width() * 4, picture.Width(), picture.Height());
}

// A sprite picture of the size given, or none (with the line that says why, where there is one).
std::unique_ptr<platform::Picture> LoadSprite(const Config& config, const PictureName& name, int32_t width,
                                              int32_t height)
{
    try {
        if (!config.hasDocument)
            return {};
        if (!name.Found()) {
            WriteLog(name.missingLine);
            return {};
        }
        const std::string path = GetAppFolder() + "/Image/" + name.file;
        Bitmap bitmap;
        if (!bitmap.Load(path)) {
            WriteLog("player surface Load_Bitmap_File error\xA3\xBA" + path);
            return {};
        }
        std::unique_ptr<platform::Picture> picture = platform::MakePicture(width, height);
        if (picture)
            CopyInto(bitmap, *picture);
        return picture;
    } catch (...) {
        // An exception counts as a missing picture, so one bad file cannot stop the loads that
        // follow.
        return {};
    }
}

}  // namespace

bool Pictures::LoadCells(const Config& config)
{
    if (!config.cellsRead) {
        WriteLog("GetMapCellInfo error");
        return false;
    }
    const std::string folder = GetAppFolder() + "/Image/";
    m_cells.clear();
    for (const CellLook& look : config.looks) {
        Cell cell;
        cell.bitmap = std::make_unique<Bitmap>();
        if (!cell.bitmap->Load(folder + look.picture))
            WriteLog("Load_Bitmap_File error\xA3\xBA" + look.picture);
        // A cell whose file failed is still added, which keeps each index in step with
        // config.looks.
        m_cells.push_back(std::move(cell));
    }
    for (Cell& cell : m_cells) {
        cell.surface = platform::MakePicture(cell.bitmap->width, cell.bitmap->height);
        if (!cell.surface) {
            WriteLog("Create Cell Surface error");
            // The cells stay in the list, those from this one on without a surface.
            return false;
        }
        CopyInto(*cell.bitmap, *cell.surface);
    }
    return true;
}

void Pictures::LoadCharacters(const Config& config)
{
    for (size_t side = 0; side < m_characters.size(); ++side) {
        for (size_t picture = 0; picture < kCharacterPictures; ++picture)
            m_characters[side][picture] = LoadSprite(config, config.players[side][picture], kSpriteWidth, kSpriteHeight);
    }
}

void Pictures::LoadBombs(const Config& config)
{
    for (size_t picture = 0; picture < m_bombs.size(); ++picture)
        m_bombs[picture] = LoadSprite(config, config.bombs[picture], kSpriteWidth, kSpriteHeight);
}

bool Pictures::LoadPanel(const Config& config, const std::string& language)
{
    // Emptied first, so the tests below see only what this call loaded.
    m_panel.reset();
    if (language != kWrittenLanguage && config.hasDocument && config.panel.Found()) {
        PictureName own = config.panel;
        own.file = language + "/" + own.file;
        // Looking for the file first spares the log a load error when the language has no panel;
        // the line below tells of the fallback instead. With language "xx" and file "p.bmp" the
        // path ends in Image/xx/p.bmp.
        if (platform::IsRegularFile(GetAppFolder() + "/Image/" + own.file))
            m_panel = LoadSprite(config, own, kPanelWidth, kPanelHeight);
        if (!m_panel)
            WriteLog("Panel: no picture Image/" + own.file + ", drawing Image/" + config.panel.file);
    }
    if (!m_panel)
        m_panel = LoadSprite(config, config.panel, kPanelWidth, kPanelHeight);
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
            picture.reset();
    }
    for (auto& picture : m_bombs)
        picture.reset();
    m_panel.reset();
}

const platform::Picture* Pictures::Character(int32_t side, int picture) const
{
    // Any side but 0 takes the second set. The picture index is not checked and must lie in 0 to
    // 7; null means that picture is not loaded.
    return m_characters[side == 0 ? 0 : 1][static_cast<size_t>(picture)].get();
}
