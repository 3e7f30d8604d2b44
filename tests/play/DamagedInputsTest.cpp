#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/Bmp.h"
#include "support/Fifo.h"
#include "support/GameFixture.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testsupport::GameFixture;

// A picture file of the test data replaced, the game started as the entry starts it; the surface the
// picture became.
struct PictureCase {
    const char* name;
    const char* file;  // in Image/
    std::string bytes;
    const platform::Picture* (*surface)(const Session& session);
};

void PrintTo(const PictureCase& c, std::ostream* os)
{
    *os << c.name;
}

// The picture of the catalogue's wall (index 1), as the cells were loaded in catalogue order.
const platform::Picture* WallCell(const Session& session)
{
    const CellRules& rules = session.State().rules.cells;
    const CellRule* wall = rules.Find(1);
    if (wall == nullptr)
        return nullptr;
    return session.Images().Cells()[static_cast<size_t>(wall - rules.cells.data())].surface.get();
}
const platform::Picture* RedUp1(const Session& session)
{
    return session.Images().Character(0, 0);
}
const platform::Picture* BombStart(const Session& session)
{
    return session.Images().Bomb(BombPicture::Start);
}
const platform::Picture* ControlPanel(const Session& session)
{
    return session.Images().Panel();
}

class DamagedPictures : public GameFixture, public testing::WithParamInterface<PictureCase> {};

// Compressed pictures are kept as stored: they load, their surfaces are made, and nothing is logged.
TEST_P(DamagedPictures, CompressedPictureLoadsInEveryRoleAndTheGamePlays)
{
    const PictureCase& c = GetParam();
    testsupport::WriteGameData(folder);
    folder.Write(std::string("Image/") + c.file, c.bytes);
    StartGameWithConfig(testsupport::TestConfigXml(), testsupport::OpenFieldMap(), false);
    EXPECT_THAT(folder.LogMessages(), IsEmpty());
    ASSERT_NE(c.surface(S()), nullptr);
    EXPECT_EQ(c.surface(S())->PixelAt(1, 1), 0u);  // drawn by nobody: only 24-bit pictures are converted
    StartPlaying();
    Frames(3);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Roles, DamagedPictures, testing::Values(
    PictureCase { "Rle8Cell", "wall.bmp", testsupport::MakeRleBmp(40, 40, 8), &WallCell },
    PictureCase { "Rle4Cell", "wall.bmp", testsupport::MakeRleBmp(40, 40, 4), &WallCell },
    PictureCase { "Rle8Player", "redUp1.bmp", testsupport::MakeRleBmp(40, 80, 8), &RedUp1 },
    PictureCase { "Rle4Player", "redUp1.bmp", testsupport::MakeRleBmp(40, 80, 4), &RedUp1 },
    PictureCase { "Rle8Bomb", "bomb_start.bmp", testsupport::MakeRleBmp(40, 80, 8), &BombStart },
    PictureCase { "Rle4Bomb", "bomb_start.bmp", testsupport::MakeRleBmp(40, 80, 4), &BombStart },
    PictureCase { "Rle8ControlPanel", "panel.bmp", testsupport::MakeRleBmp(160, 600, 8), &ControlPanel },
    PictureCase { "Rle4ControlPanel", "panel.bmp", testsupport::MakeRleBmp(160, 600, 4), &ControlPanel }),
    [](const testing::TestParamInfo<PictureCase>& param) { return std::string(param.param.name); });
// clang-format on

class CutShortPicture : public GameFixture {};

// The file ends halfway through its rows, and its header says the file is that long.
std::string HalfOfItsRows(std::string bmp)
{
    bmp.resize(54 + (bmp.size() - 54) / 2);
    const auto size = static_cast<uint32_t>(bmp.size());
    for (int i = 0; i < 4; ++i)
        bmp[2 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
    return bmp;
}

// The catalogue goes on after a failed load: the cell gets a surface of the picture's size and no
// pixels, and the game plays.
TEST_F(CutShortPicture, CellPictureWithoutAllItsRowsIsACellWithoutAPicture)
{
    testsupport::WriteGameData(folder);
    folder.Write("Image/wall.bmp", HalfOfItsRows(testsupport::MakeSolidBmp24(40, 40, testsupport::colours::Wall)));
    StartGameWithConfig(testsupport::TestConfigXml(), testsupport::MapWith({ { 0, 0, 1 } }), false);
    EXPECT_THAT(folder.LogMessages(),
                ElementsAre("Load_Bitmap_File error\xA3\xBAwall.bmp"));
    ASSERT_NE(WallCell(S()), nullptr);
    EXPECT_EQ(WallCell(S())->Width(), 40);
    EXPECT_EQ(WallCell(S())->PixelAt(20, 20), 0u);
    StartPlaying();
    Frame();
    EXPECT_NE(SquarePixel(0, 0), testsupport::colours::Wall);
}

// A named pipe beside the map, picked by F1 at random: a map that cannot be opened, never a wait for
// a writer. The game goes on, and a later F1 plays the real map again.
TEST_F(GameFixture, NamedPipeInTheMapFolderIsAMapThatCannotBeOpened)
{
    StartGame();
    testsupport::WatchedFifo pipe(folder.PathOf("map/pipe.map"));
    bool pipePicked = false;
    bool mapPicked = false;
    for (int tries = 0; tries < 40 && !(pipePicked && mapPicked); ++tries) {
        PassKeyGate();
        folder.ClearLog();
        keyboard.Press(platform::VK_F1);
        const bool framed = RunFrame();
        keyboard.Release(platform::VK_F1);
        if (framed) {
            mapPicked = true;
            continue;
        }
        pipePicked = true;
        EXPECT_THAT(folder.LogMessages(), ElementsAre("Load map file error", "LoadMap error", "GameStatus ReInit error"));
    }
    EXPECT_TRUE(pipePicked && mapPicked);
    EXPECT_FALSE(pipe.ReaderWaited());
}

}  // namespace
