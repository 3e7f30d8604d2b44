#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>

#include "config/GameConfig.h"
#include "platform/Window.h"
#include "play/Game.h"
#include "support/Bmp.h"
#include "support/GameData.h"
#include "support/HeadlessWindow.h"
#include "support/TempAppFolder.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testsupport::TempAppFolder;
namespace colours = testsupport::colours;

void ReplaceOnce(std::string& text, const std::string& what, const std::string& with)
{
    const size_t at = text.find(what);
    ASSERT_NE(at, std::string::npos) << what;
    text.replace(at, what.size(), with);
}

class SpritesTest : public testing::Test {
protected:
    void SetUp() override
    {
        RenewConfig();
        RenewGame();
        testsupport::WriteGameData(m_folder);
        m_config = testsupport::TestConfigXml();
    }
    void TearDown() override
    {
        RenewGame();
        RenewConfig();
        m_headless.reset();
    }

    // The whole start-up of the game, in a headless window.
    bool StartGame()
    {
        m_headless.emplace();
        TheGame().m_hWnd = m_headless->Get();
        return m_headless->Get() && TheGame().Game_Init();
    }

    void LoadConfig()
    {
        m_folder.Write("Config.xml", m_config);
        ASSERT_TRUE(TheConfig().Init());
    }

    TempAppFolder m_folder;
    std::string m_config;
    std::optional<testsupport::HeadlessWindow> m_headless;
};

TEST_F(SpritesTest, EverySetLoadsFromTheFullData)
{
    LoadConfig();
    Game& game = TheGame();
    EXPECT_TRUE(game.PlayerSurface_Init());
    EXPECT_TRUE(game.BombSurface_Init());
    EXPECT_TRUE(game.ControlPanelSurface_Init());
    EXPECT_THAT(m_folder.LogMessages(), IsEmpty());
    for (int picture = 0; picture < PlayerPictureCount; ++picture) {
        for (int set = 0; set < PlayerSetCount; ++set) {
            const platform::Picture* surface = game.m_lpddsPlayer[set][picture].get();
            ASSERT_TRUE(surface);
            EXPECT_EQ(surface->Width(), 40);
            EXPECT_EQ(surface->Height(), 80);
        }
        EXPECT_EQ(game.m_lpddsPlayer[RedSet][picture]->PixelAt(39, 79), colours::RedPicture(picture));
        EXPECT_EQ(game.m_lpddsPlayer[GreenSet][picture]->PixelAt(0, 0), colours::GreenPicture(picture));
    }
    const uint32_t bombColours[] = { colours::BombStart, colours::BombAct, colours::BombMStop, colours::BombRStop,
                                     colours::BombCStop };
    for (int picture = 0; picture < BombPictureCount; ++picture) {
        ASSERT_TRUE(game.m_lpddsBomb[picture]);
        EXPECT_EQ(game.m_lpddsBomb[picture]->PixelAt(20, 70), bombColours[picture]);
    }
    ASSERT_TRUE(game.m_lpddsControlPanel);
    EXPECT_EQ(game.m_lpddsControlPanel->Width(), 160);
    EXPECT_EQ(game.m_lpddsControlPanel->Height(), 600);
    EXPECT_EQ(game.m_lpddsControlPanel->PixelAt(159, 599), colours::Panel);

    EXPECT_TRUE(game.PlayerSurface_Free());
    EXPECT_TRUE(game.BombSurface_Free());
    for (const auto& set : game.m_lpddsPlayer)
        for (const auto& surface : set)
            EXPECT_FALSE(surface);
    for (const auto& surface : game.m_lpddsBomb)
        EXPECT_FALSE(surface);
}

TEST_F(SpritesTest, MissingCStopIsLoggedAndTheGameStarts)
{
    ReplaceOnce(m_config, "<CStop Bitmap=\"blast_end.bmp\"/>", "");
    LoadConfig();
    EXPECT_TRUE(StartGame());
    EXPECT_THAT(m_folder.LogMessages(), ElementsAre("Player node path not find: Config//Bombs//CStop"));
    EXPECT_FALSE(TheGame().m_lpddsBomb[BombCStop]);
    for (int picture = BombStart; picture < BombCStop; ++picture)
        EXPECT_TRUE(TheGame().m_lpddsBomb[picture]);
}

TEST_F(SpritesTest, MissingControlPanelStopsTheStartWithAChainOfLines)
{
    ReplaceOnce(m_config, "<ControlPanel Bitmap=\"panel.bmp\"/>", "");
    LoadConfig();
    EXPECT_FALSE(StartGame());
    EXPECT_FALSE(TheGame().m_lpddsControlPanel);
    EXPECT_THAT(m_folder.LogMessages(),
                ElementsAre("Player node path not find: Config//ControlPanel", "ControlPanel Surface Init error",
                            "ControlPanelSurface Init error"));
}

TEST_F(SpritesTest, GreenWithoutLeft2LoadsTheOtherFifteen)
{
    ReplaceOnce(m_config, "Left2=\"greenLeft2.bmp\"", "");
    LoadConfig();
    EXPECT_TRUE(TheGame().PlayerSurface_Init());
    EXPECT_THAT(m_folder.LogMessages(), ElementsAre("Player node tag not find: @Left2"));
    for (int set = 0; set < PlayerSetCount; ++set)
        for (int picture = 0; picture < PlayerPictureCount; ++picture)
            EXPECT_EQ(static_cast<bool>(TheGame().m_lpddsPlayer[set][picture]), set != GreenSet || picture != Left2);
}

TEST_F(SpritesTest, UnloadablePictureIsLoggedWithItsFullPath)
{
    ReplaceOnce(m_config, "bomb_act.bmp", "gone.bmp");
    ReplaceOnce(m_config, "blast_centre.bmp", "");
    LoadConfig();
    EXPECT_TRUE(TheGame().BombSurface_Init());
    EXPECT_THAT(m_folder.LogMessages(),
                ElementsAre("player surface Load_Bitmap_File error\xA3\xBA" + m_folder.PathOf("Image/gone.bmp"),
                            "player surface Load_Bitmap_File error\xA3\xBA" + m_folder.PathOf("Image/")));
    EXPECT_FALSE(TheGame().m_lpddsBomb[BombAct]);
    EXPECT_FALSE(TheGame().m_lpddsBomb[BombMStop]);
}

TEST_F(SpritesTest, EightBitPictureGivesASurfaceQuietly)
{
    const auto grey = [](uint32_t entry) { return entry * 0x010101u; };
    m_folder.Write("Image/redUp1.bmp", testsupport::MakeBmp8(40, 80, grey));
    LoadConfig();
    const std::unique_ptr<platform::Picture> surface = TheGame().LoadSpriteSurface("Config//Players//Red", "@Up1", 40, 80);
    EXPECT_TRUE(surface);
    EXPECT_THAT(m_folder.LogMessages(), IsEmpty());
}

TEST_F(SpritesTest, PictureIsCutToItsSurface)
{
    const auto colour = [](int32_t x, int32_t y) { return static_cast<uint32_t>(x << 8 | y); };
    m_folder.Write("Image/bomb_start.bmp", testsupport::MakeBmp24(70, 100, colour));
    m_folder.Write("Image/bomb_act.bmp", testsupport::MakeSolidBmp24(40, 40, 0xABCDEF));
    LoadConfig();
    const std::unique_ptr<platform::Picture> large = TheGame().LoadSpriteSurface("Config//Bombs//Start", "@Bitmap", 40, 80);
    ASSERT_TRUE(large);
    EXPECT_EQ(large->PixelAt(0, 0), colour(0, 0));
    EXPECT_EQ(large->PixelAt(39, 79), colour(39, 79));
    EXPECT_EQ(large->PixelAt(5, 60), colour(5, 60));
    const std::unique_ptr<platform::Picture> small = TheGame().LoadSpriteSurface("Config//Bombs//Act", "@Bitmap", 40, 80);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->PixelAt(39, 39), 0xABCDEFu);
}

TEST_F(SpritesTest, BlackIsTheColourKey)
{
    m_folder.Write("Image/panel.bmp", testsupport::MakeBmp24(160, 600, [](int32_t x, int32_t) {
        return x == 0 ? 0x000000u : 0x000001u;
    }));
    LoadConfig();
    Game& game = TheGame();
    ASSERT_TRUE(game.ControlPanelSurface_Init());
    m_headless.emplace();
    game.m_hWnd = m_headless->Get();
    ASSERT_TRUE(game.DDraw_Init());
    platform::Screen* const screen = game.m_screen.get();
    game.DDraw_FillSurface(screen, 0x777777, nullptr);
    ASSERT_TRUE(game.DDraw_Blit(game.m_lpddsControlPanel.get(), 0, 0, 2, 1, screen, 1));
    EXPECT_EQ(screen->Back().PixelAt(0, 0), 0x777777u);
    EXPECT_EQ(screen->Back().PixelAt(1, 0), 0x000001u);
}

TEST_F(SpritesTest, NoDocumentGivesNothingAndNoLine)
{
    EXPECT_FALSE(TheGame().LoadSpriteSurface("Config//ControlPanel", "@Bitmap", 160, 600));
    EXPECT_THAT(m_folder.LogMessages(), IsEmpty());
}

}  // namespace
