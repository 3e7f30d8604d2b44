#include <gtest/gtest.h>

#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/Device.h"
#include "platform/Ref.h"
#include "platform/SdlWindow.h"
#include "platform/Window.h"
#include "support/FlippingChain.h"
#include "support/HeadlessWindow.h"
#include "support/SdlShows.h"

namespace {

using namespace platform;

constexpr uint32_t kBackground = 0x00005DAD;

// A pattern whose every pixel tells where it came from; some pixels are black (the key colour).
uint32_t PatternAt(int32_t x, int32_t y)
{
    if ((x * 7 + y * 13) % 5 == 0)
        return 0;
    return (static_cast<uint32_t>(y + 1) << 12) | static_cast<uint32_t>(x + 1);
}

SurfaceDesc OffscreenDesc(uint32_t width, uint32_t height)
{
    SurfaceDesc desc;
    desc.size = kSurfaceDescSize;
    desc.flags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    desc.width = width;
    desc.height = height;
    desc.caps = DDSCAPS_OFFSCREENPLAIN;
    return desc;
}

// The game's display: an 800 by 600 window, a flipping chain and the clipper on the back buffer.
class DisplayTest : public testing::Test {
protected:
    void SetUp() override
    {
        headless.emplace();
        window = headless->Get();
        ASSERT_NE(window, nullptr) << SDL_GetError();
        ASSERT_EQ(DirectDrawCreateEx(device.Put()), DD_OK);
        ASSERT_EQ(device->SetCooperativeLevel(window, 0x453), DD_OK);
        ASSERT_EQ(device->SetDisplayMode(800, 600, 32, 0, 0), DD_OK) << SDL_GetError();
        const SurfaceDesc desc = testsupport::FlippingChainDesc();
        ASSERT_EQ(device->CreateSurface(&desc, primary.Put(), nullptr), DD_OK);
        ASSERT_EQ(primary->GetAttachedSurface(DDSCAPS_BACKBUFFER, back.Put()), DD_OK);
        ASSERT_EQ(device->CreateClipper(0, clipper.Put(), nullptr), DD_OK);
        ASSERT_EQ(clipper->SetClipList({ { 0, 0, 800, 600 } }, 0), DD_OK);
        ASSERT_EQ(back->SetClipper(clipper.Get()), DD_OK);
    }

    void TearDown() override
    {
        clipper.Reset();
        back.Reset();
        primary.Reset();
        device.Reset();
        headless.reset();
    }

    Ref<Surface> MakeSurface(int32_t width, int32_t height)
    {
        const SurfaceDesc desc = OffscreenDesc(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
        Ref<Surface> surface;
        EXPECT_EQ(device->CreateSurface(&desc, surface.Put(), nullptr), DD_OK);
        return surface;
    }

    Ref<Surface> MakePattern(int32_t width, int32_t height)
    {
        Ref<Surface> surface = MakeSurface(width, height);
        EXPECT_EQ(surface->SetColorKey(DDCKEY_SRCBLT, 0, 0), DD_OK);
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x)
                surface->Pixels()[y * width + x] = PatternAt(x, y);
        }
        return surface;
    }

    static Result Fill(Surface* surface, uint32_t color, const Rect* rect)
    {
        BltFx fx;
        fx.size = kBltFxSize;
        fx.fillColor = color;
        return surface->Blt(rect, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
    }

    std::optional<testsupport::HeadlessWindow> headless;
    Window* window = nullptr;
    Ref<Device> device;
    Ref<Surface> primary;
    Ref<Surface> back;
    Ref<Clipper> clipper;
};

struct BlitCase {
    const char* name;
    int32_t sourceWidth, sourceHeight;
    int32_t x, y, width, height;
    bool keyed;
    Result result;
    Rect drawn;             // where pixels may change on the back buffer
    int32_t fromX, fromY;   // the source pixel drawn at the top left corner of `drawn`
};

TEST_F(DisplayTest, BlitOntoTheBackBufferDrawsOnlyItsVisiblePart)
{
    const BlitCase cases[] = {
        { "inside", 40, 40, 100, 100, 40, 40, true, DD_OK, { 100, 100, 140, 140 }, 0, 0 },
        { "negative x", 40, 40, -15, 200, 40, 40, true, DD_OK, { 0, 200, 25, 240 }, 15, 0 },
        { "negative y", 40, 80, 300, -25, 40, 80, true, DD_OK, { 300, 0, 340, 55 }, 0, 25 },
        { "negative x and y", 40, 40, -5, -7, 40, 40, false, DD_OK, { 0, 0, 35, 33 }, 5, 7 },
        { "control panel over the right edge", 160, 600, 645, 0, 160, 600, false, DD_OK, { 645, 0, 800, 600 }, 0, 0 },
        { "over the bottom right corner", 40, 40, 780, 590, 40, 40, true, DD_OK, { 780, 590, 800, 600 }, 0, 0 },
        { "top half of a taller picture", 40, 80, 200, 300, 40, 40, true, DD_OK, { 200, 300, 240, 340 }, 0, 0 },
        { "player picture of its exact size", 40, 80, 40, 0, 40, 80, true, DD_OK, { 40, 0, 80, 80 }, 0, 0 },
        { "wholly right of the screen", 40, 40, 800, 10, 40, 40, true, DD_OK, {}, 0, 0 },
        { "wholly above the screen", 40, 40, 10, -40, 40, 40, false, DD_OK, {}, 0, 0 },
        { "far away", 40, 40, 5000, -5000, 40, 40, true, DD_OK, {}, 0, 0 },
        { "source rectangle larger than the source", 40, 40, 100, 100, 40, 80, true, DDERR_INVALIDRECT, {}, 0, 0 },
        { "larger source rectangle wholly outside", 40, 40, 900, 100, 41, 40, false, DDERR_INVALIDRECT, {}, 0, 0 },
    };
    for (const BlitCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Fill(back.Get(), kBackground, nullptr), DD_OK);
        Ref<Surface> source = MakePattern(c.sourceWidth, c.sourceHeight);
        const Rect dest { c.x, c.y, c.x + c.width, c.y + c.height };
        const Rect from { 0, 0, c.width, c.height };
        const uint32_t flags = DDBLT_WAIT | (c.keyed ? DDBLT_KEYSRC : 0);
        EXPECT_EQ(back->Blt(&dest, source.Get(), &from, flags, nullptr), c.result);

        int wrong = 0;
        for (int32_t y = 0; y < 600; ++y) {
            for (int32_t x = 0; x < 800; ++x) {
                const bool inside = x >= c.drawn.left && x < c.drawn.right && y >= c.drawn.top && y < c.drawn.bottom;
                const uint32_t pattern = inside ? PatternAt(x - c.drawn.left + c.fromX, y - c.drawn.top + c.fromY) : 0;
                const uint32_t expected = !inside || (c.keyed && pattern == 0) ? kBackground : pattern;
                if (back->PixelAt(x, y) != expected && ++wrong <= 3)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << back->PixelAt(x, y) << ", expected " << expected;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(DisplayTest, BlitFailsWithoutSourceOrWhenItWouldStretch)
{
    Ref<Surface> source = MakePattern(40, 40);
    ASSERT_EQ(Fill(back.Get(), kBackground, nullptr), DD_OK);
    const Rect dest { 0, 0, 40, 40 };
    const Rect wide { 0, 0, 80, 40 };
    const Rect from { 0, 0, 40, 40 };
    EXPECT_EQ(back->Blt(&dest, nullptr, &from, DDBLT_WAIT, nullptr), DDERR_INVALIDPARAMS);
    EXPECT_EQ(back->Blt(&wide, source.Get(), &from, DDBLT_WAIT, nullptr), DDERR_INVALIDPARAMS);
    EXPECT_EQ(back->PixelAt(1, 0), kBackground);
}

TEST_F(DisplayTest, KeyedBlitSkipsTheSourceKeyColourOnly)
{
    Ref<Surface> source = MakeSurface(2, 1);
    source->Pixels()[0] = 0x00123456;
    source->Pixels()[1] = 0;
    ASSERT_EQ(source->SetColorKey(DDCKEY_SRCBLT, 0x00123456, 0x00123456), DD_OK);
    Ref<Surface> dest = MakeSurface(2, 1);
    dest->Pixels()[0] = dest->Pixels()[1] = 0x00ABCDEF;
    ASSERT_EQ(dest->Blt(nullptr, source.Get(), nullptr, DDBLT_WAIT | DDBLT_KEYSRC, nullptr), DD_OK);
    EXPECT_EQ(dest->PixelAt(0, 0), 0x00ABCDEFu);
    EXPECT_EQ(dest->PixelAt(1, 0), 0u);
}

TEST_F(DisplayTest, SurfaceWithoutClipperRefusesDestinationsOutsideIt)
{
    Ref<Surface> source = MakePattern(10, 10);
    Ref<Surface> dest = MakeSurface(20, 20);
    const Rect overhanging { 15, 0, 25, 10 };
    const Rect inside { 10, 10, 20, 20 };
    const Rect from { 0, 0, 10, 10 };
    EXPECT_EQ(dest->Blt(&overhanging, source.Get(), &from, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT);
    EXPECT_EQ(Fill(dest.Get(), 7, &overhanging), DDERR_INVALIDRECT);
    EXPECT_EQ(dest->PixelAt(19, 0), 0u);
    EXPECT_EQ(dest->Blt(&inside, source.Get(), &from, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(dest->PixelAt(19, 19), PatternAt(9, 9));
}

TEST_F(DisplayTest, BlitWithinOneSurfaceOntoOverlappingRows)
{
    Ref<Surface> surface = MakePattern(4, 8);
    const Rect from { 0, 0, 4, 6 };
    const Rect dest { 0, 2, 4, 8 };
    ASSERT_EQ(surface->Blt(&dest, surface.Get(), &from, DDBLT_WAIT, nullptr), DD_OK);
    for (int32_t y = 2; y < 8; ++y) {
        for (int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(surface->PixelAt(x, y), PatternAt(x, y - 2)) << x << ", " << y;
    }
}

struct FillCase {
    const char* name;
    bool whole;
    Rect rect;
    Rect filled;
};

TEST_F(DisplayTest, FillTouchesOnlyTheClippedRectangle)
{
    const FillCase cases[] = {
        { "whole back buffer", true, {}, { 0, 0, 800, 600 } },
        { "inside", false, { 10, 20, 30, 25 }, { 10, 20, 30, 25 } },
        { "over the bottom right corner", false, { 780, 590, 820, 640 }, { 780, 590, 800, 600 } },
        { "from negative corner", false, { -10, -10, 5, 3 }, { 0, 0, 5, 3 } },
        { "wholly outside", false, { 800, 0, 900, 600 }, {} },
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Fill(back.Get(), 1, nullptr), DD_OK);
        EXPECT_EQ(Fill(back.Get(), kBackground, c.whole ? nullptr : &c.rect), DD_OK);
        int wrong = 0;
        for (int32_t y = 0; y < 600; ++y) {
            for (int32_t x = 0; x < 800; ++x) {
                const bool inside = x >= c.filled.left && x < c.filled.right && y >= c.filled.top && y < c.filled.bottom;
                wrong += back->PixelAt(x, y) != (inside ? kBackground : 1u);
            }
        }
        EXPECT_EQ(wrong, 0);
    }
    EXPECT_EQ(back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, nullptr), DDERR_INVALIDPARAMS);
}

TEST_F(DisplayTest, OffscreenSurfaceNeedsASizeOfAtLeastOne)
{
    const struct {
        uint32_t width, height;
        Result result;
    } cases[] = { { 0, 10, DDERR_INVALIDPARAMS }, { 10, 0, DDERR_INVALIDPARAMS }, { 0, 0, DDERR_INVALIDPARAMS },
                  { 1, 1, DD_OK }, { 160, 600, DD_OK }, { 100000, 100000, DDERR_INVALIDPARAMS } };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const SurfaceDesc desc = OffscreenDesc(c.width, c.height);
        Ref<Surface> surface;
        EXPECT_EQ(device->CreateSurface(&desc, surface.Put(), nullptr), c.result);
        EXPECT_EQ(static_cast<bool>(surface), c.result == DD_OK);
        if (surface) {
            EXPECT_EQ(surface->Width(), static_cast<int32_t>(c.width));
            EXPECT_EQ(surface->Height(), static_cast<int32_t>(c.height));
        }
    }
    SurfaceDesc withoutSize = OffscreenDesc(10, 10);
    withoutSize.flags = DDSD_CAPS;
    Ref<Surface> surface;
    EXPECT_EQ(device->CreateSurface(&withoutSize, surface.Put(), nullptr), DDERR_INVALIDPARAMS);
}

TEST_F(DisplayTest, LockGivesEveryRowThroughThePitch)
{
    Ref<Surface> surface = MakeSurface(37, 5);
    SurfaceDesc desc;
    desc.size = kSurfaceDescSize;
    ASSERT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_GE(desc.pitch, 4 * 37);
    EXPECT_EQ(desc.width, 37u);
    EXPECT_EQ(desc.height, 5u);
    SurfaceDesc again;
    again.size = kSurfaceDescSize;
    EXPECT_TRUE(Failed(surface->Lock(nullptr, &again, DDLOCK_WAIT, nullptr)));
    EXPECT_TRUE(Failed(Fill(surface.Get(), 1, nullptr)));
    for (int32_t y = 0; y < 5; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(desc.surface) + y * desc.pitch);
        for (int32_t x = 0; x < 37; ++x)
            row[x] = PatternAt(x, y);
    }
    EXPECT_EQ(surface->Unlock(nullptr), DD_OK);
    EXPECT_EQ(surface->Unlock(nullptr), DDERR_NOTLOCKED);
    for (int32_t y = 0; y < 5; ++y) {
        for (int32_t x = 0; x < 37; ++x)
            EXPECT_EQ(surface->PixelAt(x, y), PatternAt(x, y));
    }
}

TEST_F(DisplayTest, FlipSwapsTheBuffersAndShowsThePrimary)
{
    ASSERT_EQ(Fill(primary.Get(), 0x00111111, nullptr), DD_OK);
    for (int32_t y = 0; y < 600; ++y) {
        for (int32_t x = 0; x < 800; ++x)
            back->Pixels()[y * 800 + x] = PatternAt(x, y);
    }
    ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    EXPECT_EQ(primary->PixelAt(799, 599), PatternAt(799, 599));
    EXPECT_EQ(back->PixelAt(799, 599), 0x00111111u);
    EXPECT_EQ(back->Flip(nullptr, DDFLIP_WAIT), DDERR_GENERIC);
    // The swapped buffers, like every surface, start on a cache line, where the wide copies run fastest.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(primary->Pixels()) % 64, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(back->Pixels()) % 64, 0u);
    for (const int32_t width : { 1, 3, 5, 37 })
        EXPECT_EQ(reinterpret_cast<uintptr_t>(MakePattern(width, 1)->Pixels()) % 64, 0u) << width;

    // The window shows the primary as SDL's renderer would, scaled by nearest pixels to the screen
    // (pixel for pixel on an 800 by 600 screen). The headless runs present through the window's surface.
    SDL_Surface* shown = SDL_GetWindowSurface(SdlWindowOf(window));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(testsupport::PixelsOf(*shown), testsupport::SdlShows(primary->Pixels(), 800, 600, shown->w, shown->h));
}

TEST_F(DisplayTest, LostDeviceFailsUntilRestoredAndKeepsPixels)
{
    Ref<Surface> picture = MakePattern(40, 40);
    for (const uint32_t reset : { SDL_RENDER_DEVICE_RESET, SDL_RENDER_TARGETS_RESET }) {
        SCOPED_TRACE(reset);
        ASSERT_EQ(Fill(back.Get(), kBackground, nullptr), DD_OK);
        SDL_Event event {};
        event.type = reset;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        EXPECT_TRUE(device->IsLost());
        EXPECT_EQ(back->Blt(nullptr, picture.Get(), nullptr, DDBLT_WAIT, nullptr), DDERR_SURFACELOST);
        EXPECT_EQ(Fill(back.Get(), 1, nullptr), DDERR_SURFACELOST);
        EXPECT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DDERR_SURFACELOST);
        EXPECT_EQ(back->PixelAt(0, 0), kBackground);
        EXPECT_EQ(device->RestoreAllSurfaces(), DD_OK);
        EXPECT_FALSE(device->IsLost());
        EXPECT_EQ(back->PixelAt(0, 0), kBackground);
        EXPECT_EQ(picture->PixelAt(39, 39), PatternAt(39, 39));
        const Rect dest { 0, 0, 40, 40 };
        EXPECT_EQ(back->Blt(&dest, picture.Get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
        EXPECT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    }
    device->SimulateLoss();
    EXPECT_EQ(Fill(back.Get(), 1, nullptr), DDERR_SURFACELOST);
    EXPECT_EQ(device->RestoreAllSurfaces(), DD_OK);
    EXPECT_EQ(Fill(back.Get(), 1, nullptr), DD_OK);
}

TEST_F(DisplayTest, ReferencesKeepTheirObjectsAlive)
{
    Surface* attached = nullptr;
    ASSERT_EQ(primary->GetAttachedSurface(DDSCAPS_BACKBUFFER, &attached), DD_OK);
    EXPECT_EQ(attached, back.Get());
    EXPECT_EQ(attached->Release(), 2u);  // the primary and our fixture still hold it
    Surface* none = nullptr;
    EXPECT_TRUE(Failed(back->GetAttachedSurface(DDSCAPS_BACKBUFFER, &none)));

    // A surface released after its device still works and frees cleanly.
    Ref<Surface> picture = MakePattern(4, 4);
    back.Reset();
    primary.Reset();
    device.Reset();
    Ref<Surface> copy = picture;
    EXPECT_EQ(Fill(copy.Get(), 5, nullptr), DD_OK);
    EXPECT_EQ(picture->PixelAt(3, 3), 5u);
}

TEST_F(DisplayTest, OneTextContextAtATime)
{
    TextContext* context = nullptr;
    ASSERT_EQ(back->GetDC(&context), DD_OK);
    ASSERT_NE(context, nullptr);
    TextContext* second = nullptr;
    EXPECT_EQ(back->GetDC(&second), DDERR_NODC);
    TextContext stranger(back.Get());
    EXPECT_TRUE(Failed(back->ReleaseDC(&stranger)));
    EXPECT_EQ(back->ReleaseDC(context), DD_OK);
    ASSERT_EQ(back->GetDC(&second), DD_OK);
    EXPECT_EQ(back->ReleaseDC(second), DD_OK);
}

TEST(DisplayDeviceTest, PrimaryNeedsAWindowAndADisplayMode)
{
    Ref<Device> device;
    ASSERT_EQ(DirectDrawCreateEx(device.Put()), DD_OK);
    EXPECT_TRUE(Failed(device->SetCooperativeLevel(nullptr, 0x453)));
    EXPECT_TRUE(Failed(device->SetDisplayMode(800, 600, 32, 0, 0)));
    const SurfaceDesc desc = testsupport::FlippingChainDesc();
    Ref<Surface> primary;
    EXPECT_TRUE(Failed(device->CreateSurface(&desc, primary.Put(), nullptr)));
    EXPECT_FALSE(primary);
}

TEST(DisplayDeviceTest, DeviceOutlivingItsWindowStopsShowingAndFreesSafely)
{
    testsupport::HeadlessWindow headless;
    Window* window = headless.Get();
    ASSERT_NE(window, nullptr);
    Ref<Device> device;
    ASSERT_EQ(DirectDrawCreateEx(device.Put()), DD_OK);
    ASSERT_EQ(device->SetCooperativeLevel(window, 0x453), DD_OK);
    ASSERT_EQ(device->SetDisplayMode(800, 600, 32, 0, 0), DD_OK);
    const SurfaceDesc desc = testsupport::FlippingChainDesc();
    Ref<Surface> primary;
    ASSERT_EQ(device->CreateSurface(&desc, primary.Put(), nullptr), DD_OK);
    ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);

    DestroyWindow(window);
    EXPECT_TRUE(Failed(primary->Flip(nullptr, DDFLIP_WAIT)));
    device->SimulateLoss();
    EXPECT_TRUE(Failed(device->RestoreAllSurfaces()));
    Shutdown();
    primary.Reset();
    device.Reset();
}

}  // namespace
