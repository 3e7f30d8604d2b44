/*
 * Checks how the character, bomb and panel pictures are read from a configuration and image files
 * in a temporary folder, mostly by what can be fetched afterwards and what the log then holds. A
 * test first edits the configuration text or overwrites an image, then loads, because the text
 * reaches the folder only when the fixture's LoadConfig runs. Some tests load sets straight into
 * the fixture's Pictures; others start a whole Session in the headless window. The log checks
 * match every line in order, so an extra message fails them too.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>

#include "config/Config.h"
#include "graphics/Display.h"
#include "graphics/Pictures.h"
#include "platform/Window.h"
#include "shell/Session.h"
#include "support/Bmp.h"
#include "support/GameData.h"
#include "support/HeadlessWindow.h"
#include "support/TempAppFolder.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testsupport::TempAppFolder;
namespace colours = testsupport::colours;

constexpr int kRed = 0;
constexpr int kGreen = 1;
// Counted from zero in the order Up1, Up2, Down1, Down2, Left1, Left2, so the sixth picture of a
// side.
constexpr int kLeft2 = 5;
// The order must match bombColours in the full-data test, which pairs the two by index.
constexpr BombPicture kBombPictures[] = { BombPicture::Start, BombPicture::Act, BombPicture::Centre, BombPicture::Arm,
                                          BombPicture::Spare };

// Changes the first occurrence only. It returns void because ASSERT_NE needs that; a failed
// assertion leaves just this helper, and the calling test runs on with its text unchanged.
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
        testsupport::WriteGameData(m_folder);
        m_configXml = testsupport::TestConfigXml();
        m_headless.emplace();
        ASSERT_NE(m_headless->Get(), nullptr);
    }
    // The session and the display were given the headless window's pointer, so both are let go
    // before the window is. Free also runs in tests that never loaded a picture or set up the
    // display.
    void TearDown() override
    {
        m_session.reset();
        m_pictures.Free();
        m_display.Free();
        m_headless.reset();
    }

    // The whole start-up of the game, in the headless window.
    bool StartGame()
    {
        m_session.emplace(m_headless->Get(), 800, 600, LoadConfig(), std::string{});
        return m_session->Init();
    }

    // Config.xml as the test has made it, read as the game reads it.
    Config LoadConfig()
    {
        // Written anew at each call, so edits to m_configXml count only if made before it.
        m_folder.Write("Config.xml", m_configXml);
        // The leading :: is needed: without it the name finds this member, which takes no
        // argument.
        return ::LoadConfig(m_folder.Path());
    }
    // A screen to draw the pictures on.
    void InitDisplay() { ASSERT_TRUE(m_display.Init(m_headless->Get(), 800, 600)); }

    TempAppFolder m_folder;
    std::string m_configXml;
    std::optional<testsupport::HeadlessWindow> m_headless;
    Display m_display;
    Pictures m_pictures;
    std::optional<Session> m_session;
};

TEST_F(SpritesTest, EverySetLoadsFromTheFullData)
{
    const Config config = LoadConfig();
    m_pictures.LoadCharacters(config);
    m_pictures.LoadBombs(config);
    EXPECT_TRUE(m_pictures.LoadPanel(config));
    EXPECT_THAT(m_folder.LogMessages(), IsEmpty());
    for (int picture = 0; picture < Pictures::kCharacterPictures; ++picture) {
        for (int side : { kRed, kGreen }) {
            const platform::Picture* surface = m_pictures.Character(side, picture);
            // Stops the test before a missing picture is dereferenced below.
            ASSERT_TRUE(surface);
            EXPECT_EQ(surface->Width(), 40);
            EXPECT_EQ(surface->Height(), 80);
        }
        // Red is sampled at the last pixel of its 40 by 80 picture and green at the first, so both
        // ends of the pixel data are covered.
        EXPECT_EQ(m_pictures.Character(kRed, picture)->PixelAt(39, 79), colours::RedPicture(picture));
        EXPECT_EQ(m_pictures.Character(kGreen, picture)->PixelAt(0, 0), colours::GreenPicture(picture));
    }
    const uint32_t bombColours[] = { colours::BombStart, colours::BombAct, colours::BombMStop, colours::BombRStop,
                                     colours::BombCStop };
    for (size_t picture = 0; picture < std::size(kBombPictures); ++picture) {
        ASSERT_TRUE(m_pictures.Bomb(kBombPictures[picture]));
        EXPECT_EQ(m_pictures.Bomb(kBombPictures[picture])->PixelAt(20, 70), bombColours[picture]);
    }
    ASSERT_TRUE(m_pictures.Panel());
    EXPECT_EQ(m_pictures.Panel()->Width(), 160);
    EXPECT_EQ(m_pictures.Panel()->Height(), 600);
    EXPECT_EQ(m_pictures.Panel()->PixelAt(159, 599), colours::Panel);

    m_pictures.Free();
    for (int side : { kRed, kGreen })
        for (int picture = 0; picture < Pictures::kCharacterPictures; ++picture)
            EXPECT_FALSE(m_pictures.Character(side, picture));
    for (BombPicture picture : kBombPictures)
        EXPECT_FALSE(m_pictures.Bomb(picture));
}

TEST_F(SpritesTest, MissingCStopIsLoggedAndTheGameStarts)
{
    ReplaceOnce(m_configXml, "<CStop Bitmap=\"blast_end.bmp\"/>", "");
    EXPECT_TRUE(StartGame());
    EXPECT_THAT(m_folder.LogMessages(), ElementsAre("Player node path not find: Config//Bombs//CStop"));
    m_session.reset();

    // Drops the line the session wrote, so the next check counts only what loading the bombs
    // directly writes.
    m_folder.ClearLog();
    const Config config = LoadConfig();
    m_pictures.LoadBombs(config);
    EXPECT_THAT(m_folder.LogMessages(), ElementsAre("Player node path not find: Config//Bombs//CStop"));
    EXPECT_FALSE(m_pictures.Bomb(BombPicture::Spare));
    for (BombPicture picture : { BombPicture::Start, BombPicture::Act, BombPicture::Centre, BombPicture::Arm })
        EXPECT_TRUE(m_pictures.Bomb(picture));
}

TEST_F(SpritesTest, MissingControlPanelStopsTheStartWithAChainOfLines)
{
    ReplaceOnce(m_configXml, "<ControlPanel Bitmap=\"panel.bmp\"/>", "");
    EXPECT_FALSE(StartGame());
    // The second line is what LoadPanel writes by itself when there is no document; the third is
    // added on the way out of the failed start.
    EXPECT_THAT(m_folder.LogMessages(),
                ElementsAre("Player node path not find: Config//ControlPanel", "ControlPanel Surface Init error",
                            "ControlPanelSurface Init error"));
}

TEST_F(SpritesTest, GreenWithoutLeft2LoadsTheOtherFifteen)
{
    ReplaceOnce(m_configXml, "Left2=\"greenLeft2.bmp\"", "");
    const Config config = LoadConfig();
    m_pictures.LoadCharacters(config);
    EXPECT_THAT(m_folder.LogMessages(), ElementsAre("Player node tag not find: @Left2"));
    // The expected value is false only for side 1 with picture 5; red's picture 5 must still load,
    // as must green's other pictures.
    for (int side : { kRed, kGreen })
        for (int picture = 0; picture < Pictures::kCharacterPictures; ++picture)
            EXPECT_EQ(static_cast<bool>(m_pictures.Character(side, picture)), side != kGreen || picture != kLeft2);
}

TEST_F(SpritesTest, UnloadablePictureIsLoggedWithItsFullPath)
{
    ReplaceOnce(m_configXml, "bomb_act.bmp", "gone.bmp");
    // An empty name still leads to a load attempt, with the image folder itself as the path, hence
    // the second expected line ending in "Image/".
    ReplaceOnce(m_configXml, "blast_centre.bmp", "");
    const Config config = LoadConfig();
    m_pictures.LoadBombs(config);
    EXPECT_THAT(m_folder.LogMessages(),
                ElementsAre("player surface Load_Bitmap_File error\xA3\xBA" + m_folder.PathOf("Image/gone.bmp"),
                            "player surface Load_Bitmap_File error\xA3\xBA" + m_folder.PathOf("Image/")));
    EXPECT_FALSE(m_pictures.Bomb(BombPicture::Act));
    EXPECT_FALSE(m_pictures.Bomb(BombPicture::Centre));
}

TEST_F(SpritesTest, EightBitPictureGivesAPictureQuietly)
{
    // Repeats one byte in all three channels: entry 0x12 gives 0x121212. Only the picture's
    // presence and the empty log are checked, not these colours.
    const auto grey = [](uint32_t entry) { return entry * 0x010101u; };
    m_folder.Write("Image/redUp1.bmp", testsupport::MakeBmp8(40, 80, grey));
    const Config config = LoadConfig();
    m_pictures.LoadCharacters(config);
    EXPECT_TRUE(m_pictures.Character(kRed, 0));
    EXPECT_THAT(m_folder.LogMessages(), IsEmpty());
}

TEST_F(SpritesTest, PictureIsCutToItsSpriteSize)
{
    // Gives each pixel its own colour, as y stays below 256: (5, 60) gives 0x053C and (39, 79)
    // gives 0x274F. A picture scaled down from 70 by 100, or cut from elsewhere than the top left
    // corner, would show other values at the points checked.
    const auto colour = [](int32_t x, int32_t y) { return static_cast<uint32_t>(x << 8 | y); };
    m_folder.Write("Image/bomb_start.bmp", testsupport::MakeBmp24(70, 100, colour));
    // Half as tall as the sprite. Only its own last pixel, (39, 39), is checked; the test says
    // nothing of the rows below.
    m_folder.Write("Image/bomb_act.bmp", testsupport::MakeSolidBmp24(40, 40, 0xABCDEF));
    const Config config = LoadConfig();
    m_pictures.LoadBombs(config);
    const platform::Picture* large = m_pictures.Bomb(BombPicture::Start);
    ASSERT_TRUE(large);
    EXPECT_EQ(large->Width(), 40);
    EXPECT_EQ(large->Height(), 80);
    EXPECT_EQ(large->PixelAt(0, 0), colour(0, 0));
    EXPECT_EQ(large->PixelAt(39, 79), colour(39, 79));
    EXPECT_EQ(large->PixelAt(5, 60), colour(5, 60));
    const platform::Picture* small = m_pictures.Bomb(BombPicture::Act);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->PixelAt(39, 39), 0xABCDEFu);
}

TEST_F(SpritesTest, BlackIsTheColourKey)
{
    // The first column is pure black and the rest is one step away from it, so a key that matched
    // nearly black colours as well would fail the test.
    m_folder.Write("Image/panel.bmp", testsupport::MakeBmp24(160, 600, [](int32_t x, int32_t) {
        return x == 0 ? 0x000000u : 0x000001u;
    }));
    const Config config = LoadConfig();
    InitDisplay();
    ASSERT_TRUE(m_pictures.LoadPanel(config));
    // Gives the back buffer a colour found nowhere in the panel, so a skipped pixel can be told
    // from one drawn black: (0, 0) keeps 0x777777 while (1, 0) becomes 0x000001.
    m_display.Fill(0x777777);
    ASSERT_TRUE(m_display.Draw(m_pictures.Panel(), 0, 0, 2, 1, true));
    EXPECT_EQ(m_display.Back()->PixelAt(0, 0), 0x777777u);
    EXPECT_EQ(m_display.Back()->PixelAt(1, 0), 0x000001u);
}

// Without a document every sprite is left out silently; only the panel, which the game needs, says so.
TEST_F(SpritesTest, NoDocumentGivesNothingAndNoLine)
{
    const Config config;
    m_pictures.LoadCharacters(config);
    m_pictures.LoadBombs(config);
    EXPECT_FALSE(m_pictures.Character(kRed, 0));
    EXPECT_FALSE(m_pictures.Bomb(BombPicture::Start));
    // Checked before the panel is tried, so the single line found at the end must come from
    // LoadPanel.
    EXPECT_THAT(m_folder.LogMessages(), IsEmpty());
    EXPECT_FALSE(m_pictures.LoadPanel(config));
    EXPECT_FALSE(m_pictures.Panel());
    EXPECT_THAT(m_folder.LogMessages(), ElementsAre("ControlPanel Surface Init error"));
}

}  // namespace
