#pragma once

#include <array>
#include <memory>
#include <vector>

#include "config/Config.h"
#include "graphics/Dib.h"
#include "graphics/Display.h"
#include "play/Events.h"

// Every picture the game draws, loaded from Image/ as Config.xml names them: the squares of the
// catalogue, the two characters' walking pictures, the bomb pictures and the control panel.
class Pictures {
public:
    static constexpr int kCharacterPictures = 8;  // Up1 Up2 Down1 Down2 Left1 Left2 Right1 Right2

    struct Cell {
        std::unique_ptr<Dib> bitmap;
        platform::Ref<platform::Surface> surface;
    };

    // Each writes what failed; the cells and the panel are needed, a missing character or bomb picture
    // is not.
    bool LoadCells(const Config& config, Display& display);
    void LoadCharacters(const Config& config, Display& display);
    void LoadBombs(const Config& config, Display& display);
    bool LoadPanel(const Config& config, Display& display);
    void Free();

    const std::vector<Cell>& Cells() const { return m_cells; }
    platform::Surface* Character(int32_t side, int picture) const;
    platform::Surface* Bomb(BombPicture picture) const { return m_bombs[static_cast<size_t>(picture)].Get(); }
    platform::Surface* Panel() const { return m_panel.Get(); }

private:
    std::vector<Cell> m_cells;
    std::array<std::array<platform::Ref<platform::Surface>, kCharacterPictures>, 2> m_characters;
    std::array<platform::Ref<platform::Surface>, static_cast<size_t>(BombPicture::Count)> m_bombs;
    platform::Ref<platform::Surface> m_panel;
};
