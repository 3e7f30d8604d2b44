/*
 * Fills the game's player, bomb and control panel surfaces with pictures named in the XML config.
 * Each Init method passes a config path, an attribute and a size to LoadSpriteSurface, which finds
 * the file name, loads the bitmap and converts it into a new surface. A failure there comes back
 * as an empty pointer, never as an exception. The player and bomb sets accept such gaps, while the
 * control panel reports one as a failed init.
 */
#include "config/GameConfig.h"
#include "graphics/Dib.h"
#include "play/Game.h"
#include "shell/Log.h"

namespace {

// The order is the first index of m_lpddsPlayer, so moving an entry gives a player set the other's
// pictures.
const char* const kPlayerSetPaths[PlayerSetCount] = { "Config//Players//Red", "Config//Players//Green" };
// The order is the second index of m_lpddsPlayer. The '@' makes the query select an attribute of
// the element rather than a child.
const char* const kPlayerPictureTags[PlayerPictureCount] = {
    "@Up1", "@Up2", "@Down1", "@Down2", "@Left1", "@Left2", "@Right1", "@Right2",
};
const char* const kBombPicturePaths[BombPictureCount] = {
    "Config//Bombs//Start", "Config//Bombs//Act", "Config//Bombs//MStop", "Config//Bombs//RStop",
    "Config//Bombs//CStop",
};
constexpr int32_t kSpriteWidth = 40;
constexpr int32_t kSpriteHeight = 80;
constexpr int32_t kControlPanelWidth = 160;
constexpr int32_t kControlPanelHeight = 600;

// The name of the picture that the config element's attribute gives, or nothing (logged) when the
// element or the attribute is missing.
bool FindPictureName(const platform::XmlDocument& document, const std::string& path, const std::string& tag,
                     std::string& name)
{
    const platform::XmlNode element = document.SelectSingleNode(path);
    if (!element) {
        WriteLog("Player node path not find: " + path);
        return false;
    }
    const platform::XmlNode attribute = element.SelectSingleNode(tag);
    if (!attribute) {
        WriteLog("Player node tag not find: " + tag);
        return false;
    }
    name = attribute.Text();
    return true;
}

}  // namespace

std::unique_ptr<platform::Picture> Game::LoadSpriteSurface(const std::string& path, const std::string& tag,
                                                           int32_t width, int32_t height)
{
    // Catches whatever the config, file or surface code throws, so the Init methods have only an
    // empty pointer to check.
    try {
        const std::shared_ptr<platform::XmlDocument> document = TheConfig().GetDocument();
        if (!document)
            return {};
        std::string name;
        if (!FindPictureName(*document, path, tag, name))
            return {};
        const std::string fullPath = GetAppFolder() + "/Image/" + name;
        Dib picture;
        if (!picture.Load_Bitmap_File(fullPath)) {
            WriteLog("player surface Load_Bitmap_File error\xA3\xBA" + fullPath);
            return {};
        }
        std::unique_ptr<platform::Picture> surface = DDraw_CreateSurface(width, height);
        if (!surface)
            return {};
        // The row length is in bytes at four per pixel, so a surface 40 pixels wide has rows of
        // 160. A picture of another depth is not copied, and the surface is returned as it was
        // created.
        if (picture.m_nBitCount == 24)
            ConvertDib24(picture, surface->Pixels(), surface->Width() * 4, width, height);
        return surface;
    } catch (...) {
        return {};
    }
}

bool Game::PlayerSurface_Init()
{
    // A picture that fails to load leaves its entry empty and the result is still true, so an
    // entry may be null after this.
    for (int set = 0; set < PlayerSetCount; ++set)
        for (int picture = 0; picture < PlayerPictureCount; ++picture)
            m_lpddsPlayer[set][picture] =
                LoadSpriteSurface(kPlayerSetPaths[set], kPlayerPictureTags[picture], kSpriteWidth, kSpriteHeight);
    return true;
}

bool Game::BombSurface_Init()
{
    for (int picture = 0; picture < BombPictureCount; ++picture)
        m_lpddsBomb[picture] = LoadSpriteSurface(kBombPicturePaths[picture], "@Bitmap", kSpriteWidth, kSpriteHeight);
    return true;
}

bool Game::ControlPanelSurface_Init()
{
    m_lpddsControlPanel =
        LoadSpriteSurface("Config//ControlPanel", "@Bitmap", kControlPanelWidth, kControlPanelHeight);
    if (!m_lpddsControlPanel) {
        WriteLog("ControlPanel Surface Init error");
        return false;
    }
    return true;
}

bool Game::PlayerSurface_Free()
{
    // Resetting an empty pointer does nothing, so this may run after a partial load or twice.
    for (auto& set : m_lpddsPlayer)
        for (std::unique_ptr<platform::Picture>& surface : set)
            surface.reset();
    return true;
}

bool Game::BombSurface_Free()
{
    for (std::unique_ptr<platform::Picture>& surface : m_lpddsBomb)
        surface.reset();
    return true;
}
