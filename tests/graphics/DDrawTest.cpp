#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/Window.h"
#include "play/Game.h"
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

// A fresh game with its window in a temporary application folder; the display is left to the test.
class DDrawTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_headless.emplace();
        m_window = m_headless->Get();
        ASSERT_NE(m_window, nullptr);
        RenewGame();
        Game().m_hWnd = m_window;
    }

    void TearDown() override
    {
        Game().DDraw_Free();
        RenewGame();
        m_headless.reset();
    }

    static ::Game& Game() { return TheGame(); }
    Lines LogLines() const { return m_folder.Exists("gamelog.txt") ? m_folder.LogMessages() : Lines {}; }

    Ref<Surface> PaintedSurface(int32_t width, int32_t height)
    {
        Ref<Surface> surface = Game().DDraw_CreateSurface(width, height, 0, 0);
        if (surface)
            Paint(*surface.Get());
        return surface;
    }

    Surface& Back() { return *Game().m_lpddsback.Get(); }

    testsupport::TempAppFolder m_folder;
    std::optional<testsupport::HeadlessWindow> m_headless;
    platform::Window* m_window = nullptr;
};

TEST_F(DDrawTest, InitMakesTheChainWithAClippedBlackBackBuffer)
{
    ASSERT_TRUE(Game().DDraw_Init());
    EXPECT_EQ(LogLines(), Lines {});
    ASSERT_TRUE(Game().m_lpddsprimary);
    ASSERT_TRUE(Game().m_lpddsback);
    ASSERT_TRUE(Game().m_lpddclipper);
    const std::vector<platform::Rect>& clip = Game().m_lpddclipper->Rects();
    ASSERT_EQ(clip.size(), 1u);
    EXPECT_EQ(clip[0].left, 0);
    EXPECT_EQ(clip[0].top, 0);
    EXPECT_EQ(clip[0].right, 800);
    EXPECT_EQ(clip[0].bottom, 600);
    EXPECT_EQ(Back().Width(), 800);
    EXPECT_EQ(Back().PixelAt(0, 0), 0u);
    EXPECT_EQ(Back().PixelAt(799, 599), 0u);

    // The clipper takes the part of a fill that lies on the screen.
    const platform::Rect overhanging { -10, -10, 20, 20 };
    EXPECT_TRUE(Game().DDraw_FillSurface(&Back(), 0x123456, &overhanging));
    EXPECT_EQ(Back().PixelAt(0, 0), 0x123456u);
    EXPECT_EQ(Back().PixelAt(19, 19), 0x123456u);
    EXPECT_EQ(Back().PixelAt(20, 20), 0u);
}

TEST_F(DDrawTest, FailedInitLogsItsStepAndFreeReleasesOnlyTheDevice)
{
    const struct {
        bool window;
        int32_t width;
        int32_t bitsPerPixel;
        const char* line;
    } cases[] = {
        { false, 800, 32, "SetCooperativeLevel Failed" },
        { true, 0, 32, "SetDisplayMode Failed" },
        { true, 800, 16, "SetDisplayMode Failed" },
    };
    for (const auto& c : cases) {
        RenewGame();
        m_folder.ClearLog();
        Game().m_hWnd = c.window ? m_window : nullptr;
        Game().m_nScreenWidth = c.width;
        Game().m_nBitsPerPixel = c.bitsPerPixel;
        EXPECT_FALSE(Game().DDraw_Init()) << c.line;
        EXPECT_EQ(LogLines(), Lines { c.line });
        ASSERT_TRUE(Game().m_lpdd) << c.line;
        EXPECT_FALSE(Game().m_lpddsprimary);

        Ref<platform::Device> device = Game().m_lpdd;
        EXPECT_TRUE(Game().DDraw_Free());
        EXPECT_FALSE(Game().m_lpdd);
        EXPECT_EQ(device->AddRef(), 2u) << "only this test's reference is left";
        device->Release();
        EXPECT_EQ(LogLines(), Lines { c.line });
    }
}

TEST_F(DDrawTest, FreeReleasesEveryPictureAndTheDevice)
{
    ASSERT_TRUE(Game().DDraw_Init());
    Game().m_lpddsPlayer[RedSet][Up1] = Game().DDraw_CreateSurface(40, 80, 0, 0);
    Game().m_lpddsPlayer[GreenSet][Right2] = Game().DDraw_CreateSurface(40, 80, 0, 0);
    Game().m_lpddsBomb[BombAct] = Game().DDraw_CreateSurface(40, 80, 0, 0);
    Game().m_lpddsControlPanel = Game().DDraw_CreateSurface(160, 600, 0, 0);
    Game().m_GameMap.m_vtBitmap.emplace_back();
    Game().m_GameMap.m_vtBitmap.back().lpddsCell = Game().DDraw_CreateSurface(40, 40, 0, 0);

    // Every surface holds the device that made it, so the device's count shows what is left.
    Ref<platform::Device> device = Game().m_lpdd;
    EXPECT_TRUE(Game().DDraw_Free());
    EXPECT_EQ(LogLines(), Lines {});
    EXPECT_FALSE(Game().m_lpddsPlayer[RedSet][Up1]);
    EXPECT_FALSE(Game().m_lpddsBomb[BombAct]);
    EXPECT_FALSE(Game().m_lpddsControlPanel);
    EXPECT_FALSE(Game().m_GameMap.m_vtBitmap.back().lpddsCell);
    EXPECT_FALSE(Game().m_lpddclipper);
    EXPECT_FALSE(Game().m_lpddsback);
    EXPECT_FALSE(Game().m_lpddsprimary);
    EXPECT_FALSE(Game().m_lpdd);
    EXPECT_EQ(device->AddRef(), 2u);
    device->Release();

    EXPECT_TRUE(Game().DDraw_Free()) << "a second release finds nothing to do";
}

TEST_F(DDrawTest, SurfacesNeedTheDeviceAndCarryTheBlackKey)
{
    EXPECT_FALSE(Game().DDraw_CreateSurface(40, 40, 0, 0)) << "no device yet";
    ASSERT_TRUE(Game().DDraw_Init());
    Ref<Surface> picture = PaintedSurface(4, 2);
    ASSERT_TRUE(picture);

    Game().DDraw_FillSurface(&Back(), 0x00ABCDEF, nullptr);
    EXPECT_TRUE(Game().DDraw_Blit(picture.Get(), 10, 10, 4, 2, &Back(), 1));
    EXPECT_EQ(Back().PixelAt(10, 10), 0x00ABCDEFu) << "a black source pixel is not drawn";
    EXPECT_EQ(Back().PixelAt(11, 11), PatternAt(1, 1));

    EXPECT_TRUE(Game().DDraw_Blit(picture.Get(), 10, 10, 4, 2, &Back(), 0));
    EXPECT_EQ(Back().PixelAt(10, 10), 0u) << "without the key black is copied";
}

TEST_F(DDrawTest, BlitTakesTheTopLeftOfTheSourceAndIsClippedToTheScreen)
{
    ASSERT_TRUE(Game().DDraw_Init());
    Ref<Surface> panel = PaintedSurface(160, 600);
    Game().DDraw_FillSurface(&Back(), 0x5DAD, nullptr);
    EXPECT_TRUE(Game().DDraw_Blit(panel.Get(), 645, 0, 160, 600, &Back(), 0));
    EXPECT_EQ(Back().PixelAt(644, 300), 0x5DADu);
    EXPECT_EQ(Back().PixelAt(646, 300), PatternAt(1, 300));
    EXPECT_EQ(Back().PixelAt(799, 599), PatternAt(154, 599));

    Ref<Surface> tall = PaintedSurface(40, 80);
    EXPECT_TRUE(Game().DDraw_Blit(tall.Get(), -5, -45, 40, 80, &Back(), 0));
    EXPECT_EQ(Back().PixelAt(0, 0), PatternAt(5, 45));
    EXPECT_TRUE(Game().DDraw_Blit(tall.Get(), 100, 100, 40, 40, &Back(), 0));
    EXPECT_EQ(Back().PixelAt(139, 139), PatternAt(39, 39));
    EXPECT_EQ(Back().PixelAt(139, 140), 0x5DADu) << "only the top half of the picture";

    EXPECT_TRUE(Game().DDraw_Blit(tall.Get(), 900, 700, 40, 80, &Back(), 0)) << "wholly off the screen";
    EXPECT_FALSE(Game().DDraw_Blit(tall.Get(), 0, 0, 40, 81, &Back(), 0)) << "more than the source holds";
    EXPECT_FALSE(Game().DDraw_Blit(nullptr, 0, 0, 40, 40, &Back(), 0));
    EXPECT_FALSE(Game().DDraw_Blit(tall.Get(), 0, 0, 40, 40, nullptr, 0));
}

TEST_F(DDrawTest, BlitOntoALostDisplayRestoresItAndTriesOnceMore)
{
    ASSERT_TRUE(Game().DDraw_Init());
    Ref<Surface> picture = PaintedSurface(40, 40);
    Game().m_lpdd->SimulateLoss();
    EXPECT_TRUE(Game().DDraw_Blit(picture.Get(), 0, 0, 40, 40, &Back(), 0));
    EXPECT_FALSE(Game().m_lpdd->IsLost());
    EXPECT_EQ(Back().PixelAt(39, 39), PatternAt(39, 39));
}

}  // namespace
