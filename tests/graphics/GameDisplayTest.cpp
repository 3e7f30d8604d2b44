#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "graphics/Display.h"
#include "graphics/Pictures.h"
#include "platform/Window.h"
#include "support/GameData.h"
#include "support/HeadlessWindow.h"
#include "support/TempAppFolder.h"

namespace {

using platform::Ref;
using platform::Surface;
using Lines = std::vector<std::string>;

// Every pixel tells where it came from; the pixels of the first column are black.
uint32_t PatternAt(int32_t x, int32_t y)
{
    return x == 0 ? 0u : (static_cast<uint32_t>(y) << 12) | static_cast<uint32_t>(x);
}

void Paint(Surface& surface)
{
    for (int32_t y = 0; y < surface.Height(); ++y) {
        for (int32_t x = 0; x < surface.Width(); ++x)
            surface.Pixels()[y * surface.Width() + x] = PatternAt(x, y);
    }
}

// How many references the device has besides the one this takes for a moment.
uint32_t OtherReferences(platform::Device& device)
{
    const uint32_t count = device.AddRef();
    device.Release();
    return count - 1;
}

// A display for the game window in a temporary application folder; its set-up is left to the test.
class GameDisplayTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_headless.emplace();
        m_window = m_headless->Get();
        ASSERT_NE(m_window, nullptr);
    }

    void TearDown() override
    {
        m_display.Free();
        m_headless.reset();
    }

    Lines LogLines() const { return m_folder.Exists("gamelog.txt") ? m_folder.LogMessages() : Lines{}; }

    Ref<Surface> PaintedPicture(int32_t width, int32_t height)
    {
        Ref<Surface> surface = m_display.CreatePicture(width, height);
        if (surface)
            Paint(*surface.Get());
        return surface;
    }

    Surface& Back() { return *m_display.Back(); }

    testsupport::TempAppFolder m_folder;
    std::optional<testsupport::HeadlessWindow> m_headless;
    platform::Window* m_window = nullptr;
    Display m_display;
};

TEST_F(GameDisplayTest, InitMakesTheChainWithAClippedBlackBackBuffer)
{
    ASSERT_TRUE(m_display.Init(m_window, 800, 600));
    EXPECT_EQ(LogLines(), Lines{});
    EXPECT_TRUE(m_display.IsReady());
    ASSERT_NE(m_display.Front(), nullptr);
    ASSERT_NE(m_display.Back(), nullptr);
    EXPECT_NE(m_display.Front(), m_display.Back());
    EXPECT_EQ(Back().Width(), 800);
    EXPECT_EQ(Back().Height(), 600);
    EXPECT_EQ(Back().PixelAt(0, 0), 0u);
    EXPECT_EQ(Back().PixelAt(799, 599), 0u);

    // The clipper takes the part of a fill that lies on the screen, at either corner; without it a
    // rectangle over the edge would draw nothing.
    m_display.Fill(0x123456, platform::Rect{ -10, -10, 20, 20 });
    EXPECT_EQ(Back().PixelAt(0, 0), 0x123456u);
    EXPECT_EQ(Back().PixelAt(19, 19), 0x123456u);
    EXPECT_EQ(Back().PixelAt(20, 20), 0u);
    m_display.Fill(0x654321, platform::Rect{ 790, 590, 810, 610 });
    EXPECT_EQ(Back().PixelAt(799, 599), 0x654321u);
    EXPECT_EQ(Back().PixelAt(789, 589), 0u);
}

TEST_F(GameDisplayTest, FailedInitLogsItsStepAndFreeReleasesTheDevice)
{
    const struct {
        bool window;
        int32_t width;
        int32_t height;
        const char* line;
    } cases[] = {
        { false, 800, 600, "SetCooperativeLevel Failed" },
        { true, 0, 600, "SetDisplayMode Failed" },
        { true, 800, 0, "SetDisplayMode Failed" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        m_folder.ClearLog();
        Display display;
        EXPECT_FALSE(display.Init(c.window ? m_window : nullptr, c.width, c.height));
        EXPECT_EQ(LogLines(), Lines{ c.line });
        EXPECT_FALSE(display.IsReady());
        ASSERT_NE(display.Device(), nullptr);
        EXPECT_EQ(display.Front(), nullptr);

        platform::Device* const device = display.Device();
        device->AddRef();
        const Ref<platform::Device> held(device);
        display.Free();
        EXPECT_EQ(display.Device(), nullptr);
        EXPECT_EQ(OtherReferences(*device), 1u) << "only this test's reference is left";
        EXPECT_EQ(LogLines(), Lines{ c.line });
    }
}

TEST_F(GameDisplayTest, FreeAfterThePicturesReleasesEverythingAndTheDevice)
{
    testsupport::WriteGameData(m_folder);
    const Config config = LoadConfig(m_folder.Path());
    ASSERT_TRUE(m_display.Init(m_window, 800, 600));
    Pictures pictures;
    ASSERT_TRUE(pictures.LoadCells(config, m_display));
    pictures.LoadCharacters(config, m_display);
    pictures.LoadBombs(config, m_display);
    ASSERT_TRUE(pictures.LoadPanel(config, m_display));
    ASSERT_NE(pictures.Character(1, 7), nullptr);
    ASSERT_NE(pictures.Bomb(BombPicture::Act), nullptr);

    // Every surface holds the device that made it, so the device's count shows what is left.
    platform::Device* const device = m_display.Device();
    device->AddRef();
    const Ref<platform::Device> held(device);
    pictures.Free();
    EXPECT_TRUE(pictures.Cells().empty());
    EXPECT_EQ(pictures.Character(0, 0), nullptr);
    EXPECT_EQ(pictures.Character(1, 7), nullptr);
    EXPECT_EQ(pictures.Bomb(BombPicture::Act), nullptr);
    EXPECT_EQ(pictures.Panel(), nullptr);
    m_display.Free();
    EXPECT_EQ(LogLines(), Lines{});
    EXPECT_FALSE(m_display.IsReady());
    EXPECT_EQ(m_display.Back(), nullptr);
    EXPECT_EQ(m_display.Front(), nullptr);
    EXPECT_EQ(m_display.Device(), nullptr);
    EXPECT_EQ(OtherReferences(*device), 1u);

    m_display.Free();  // a second release finds nothing to do
    pictures.Free();
    EXPECT_EQ(LogLines(), Lines{});
}

TEST_F(GameDisplayTest, PicturesNeedTheDeviceAndCarryTheBlackKey)
{
    EXPECT_FALSE(m_display.CreatePicture(40, 40)) << "no device yet";
    EXPECT_FALSE(m_display.Draw(nullptr, 0, 0, 40, 40, false)) << "no back buffer yet";
    ASSERT_TRUE(m_display.Init(m_window, 800, 600));
    Ref<Surface> picture = PaintedPicture(4, 2);
    ASSERT_TRUE(picture);

    m_display.Fill(0x00ABCDEF);
    EXPECT_TRUE(m_display.Draw(picture.Get(), 10, 10, 4, 2, true));
    EXPECT_EQ(Back().PixelAt(10, 10), 0x00ABCDEFu) << "a black source pixel is not drawn";
    EXPECT_EQ(Back().PixelAt(11, 11), PatternAt(1, 1));

    EXPECT_TRUE(m_display.Draw(picture.Get(), 10, 10, 4, 2, false));
    EXPECT_EQ(Back().PixelAt(10, 10), 0u) << "without the key black is copied";
}

TEST_F(GameDisplayTest, DrawTakesTheTopLeftOfThePictureAndIsClippedToTheScreen)
{
    ASSERT_TRUE(m_display.Init(m_window, 800, 600));
    Ref<Surface> panel = PaintedPicture(160, 600);
    m_display.Fill(0x5DAD);
    EXPECT_TRUE(m_display.Draw(panel.Get(), 645, 0, 160, 600, false));
    EXPECT_EQ(Back().PixelAt(644, 300), 0x5DADu);
    EXPECT_EQ(Back().PixelAt(646, 300), PatternAt(1, 300));
    EXPECT_EQ(Back().PixelAt(799, 599), PatternAt(154, 599));

    Ref<Surface> tall = PaintedPicture(40, 80);
    EXPECT_TRUE(m_display.Draw(tall.Get(), -5, -45, 40, 80, false));
    EXPECT_EQ(Back().PixelAt(0, 0), PatternAt(5, 45));
    EXPECT_TRUE(m_display.Draw(tall.Get(), 100, 100, 40, 40, false));
    EXPECT_EQ(Back().PixelAt(139, 139), PatternAt(39, 39));
    EXPECT_EQ(Back().PixelAt(139, 140), 0x5DADu) << "only the top half of the picture";

    EXPECT_TRUE(m_display.Draw(tall.Get(), 900, 700, 40, 80, false)) << "wholly off the screen";
    EXPECT_FALSE(m_display.Draw(tall.Get(), 0, 0, 40, 81, false)) << "more than the picture holds";
    EXPECT_FALSE(m_display.Draw(nullptr, 0, 0, 40, 40, false));
}

TEST_F(GameDisplayTest, DrawOntoALostDisplayRestoresItAndTriesOnceMore)
{
    ASSERT_TRUE(m_display.Init(m_window, 800, 600));
    Ref<Surface> picture = PaintedPicture(40, 40);
    m_display.Device()->SimulateLoss();
    EXPECT_TRUE(m_display.Draw(picture.Get(), 0, 0, 40, 40, false));
    EXPECT_FALSE(m_display.Device()->IsLost());
    EXPECT_EQ(Back().PixelAt(39, 39), PatternAt(39, 39));
}

}  // namespace
