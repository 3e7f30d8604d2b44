#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "config/Config.h"
#include "graphics/Bitmap.h"
#include "graphics/Texts.h"
#include "platform/Picture.h"
#include "play/Events.h"

// Every picture the game draws, loaded from Image/ as Config.xml names them: the squares of the
// catalogue, the two characters' walking pictures, the bomb pictures and the control panel.
class Pictures {
public:
    static constexpr int kCharacterPictures = 8;  // Up1 Up2 Down1 Down2 Left1 Left2 Right1 Right2

    struct Cell {
        std::unique_ptr<Bitmap> bitmap;
        std::unique_ptr<platform::Picture> surface;
    };

    // Each writes what failed; the cells and the panel are needed, a missing character or bomb picture
    // is not.
    bool LoadCells(const Config& config);
    void LoadCharacters(const Config& config);
    void LoadBombs(const Config& config);
    // The panel of the language when one is drawn for it (Image/LANGUAGE/), else the panel as written.
    bool LoadPanel(const Config& config, const std::string& language = kWrittenLanguage);
    void Free();

    const std::vector<Cell>& Cells() const { return m_cells; }
    const platform::Picture* Character(int32_t side, int picture) const;
    const platform::Picture* Bomb(BombPicture picture) const { return m_bombs[static_cast<size_t>(picture)].get(); }
    const platform::Picture* Panel() const { return m_panel.get(); }

private:
    std::vector<Cell> m_cells;
    std::array<std::array<std::unique_ptr<platform::Picture>, kCharacterPictures>, 2> m_characters;
    std::array<std::unique_ptr<platform::Picture>, static_cast<size_t>(BombPicture::Count)> m_bombs;
    std::unique_ptr<platform::Picture> m_panel;
};
