#include <gtest/gtest.h>

#include <vector>

#include "platform/Device.h"
#include "platform/PixelRows.h"
#include "platform/Ref.h"

namespace {

using namespace platform;

// A picture with black (key colour) pixels scattered through it, on runs of every length.
Ref<Surface> Picture(int32_t width, int32_t height)
{
    Ref<Surface> picture(new Surface(nullptr, width, height));
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const bool key = (x * x + 3 * y) % 7 < 2;
            picture->Pixels()[y * width + x] = key ? 0 : 0x00010000u * static_cast<uint32_t>(y + 1) + static_cast<uint32_t>(x + 1);
        }
    }
    EXPECT_EQ(picture->SetColorKey(DDCKEY_SRCBLT, 0, 0), DD_OK);
    return picture;
}

struct CopyCase {
    int32_t width, height;  // of the picture, copied whole
    int32_t x, y;           // where its top left corner goes on the 800 by 600 screen
    bool keyed;
};

// Each copy done once with the plain and once with the wide paths, onto the same busy screen.
std::vector<uint32_t> CopyOntoScreen(const CopyCase& c, bool wide)
{
    UseWidePixelPaths(wide);
    Ref<Surface> screen(new Surface(nullptr, 800, 600));
    for (int32_t i = 0; i < 800 * 600; ++i)
        screen->Pixels()[i] = static_cast<uint32_t>(i) * 2654435761u & 0x00FFFFFFu;
    Ref<Clipper> clipper(new Clipper);
    EXPECT_EQ(clipper->SetClipList({ { 0, 0, 800, 600 } }, 0), DD_OK);
    EXPECT_EQ(screen->SetClipper(clipper.Get()), DD_OK);
    Ref<Surface> picture = Picture(c.width, c.height);
    const Rect dest { c.x, c.y, c.x + c.width, c.y + c.height };
    EXPECT_EQ(screen->Blt(&dest, picture.Get(), nullptr, DDBLT_WAIT | (c.keyed ? DDBLT_KEYSRC : 0), nullptr), DD_OK);
    UseWidePixelPaths(true);
    return { screen->Pixels(), screen->Pixels() + 800 * 600 };
}

TEST(PixelPathsTest, WideAndPlainCopiesGiveTheSamePixels)
{
    if (!HasWidePixelPaths())
        GTEST_SKIP() << "this processor has no AVX2";
    const CopyCase cases[] = {
        { 40, 40, 100, 100, true },  { 40, 80, 7, 3, true },     { 1, 1, 0, 0, true },      { 7, 5, 793, 595, true },
        { 8, 8, 792, 0, true },      { 9, 3, 400, 300, true },   { 17, 2, -3, 10, true },   { 40, 40, -15, -20, true },
        { 40, 40, 780, 590, true },  { 160, 600, 645, 0, true }, { 160, 600, 645, 0, false }, { 33, 33, 799, 599, true },
        { 800, 600, 0, 0, true },    { 63, 1, 1, 599, true },
    };
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.x << "," << c.y);
        const std::vector<uint32_t> plain = CopyOntoScreen(c, false);
        const std::vector<uint32_t> wide = CopyOntoScreen(c, true);
        EXPECT_EQ(plain, wide);
    }
}

TEST(PixelPathsTest, WideAndPlainRowScalingGiveTheSamePixels)
{
    if (!HasWidePixelPaths())
        GTEST_SKIP() << "this processor has no AVX2";
    std::vector<uint32_t> source(800);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<uint32_t>(i * 977);
    for (const size_t width : { 1u, 7u, 8u, 9u, 1440u, 1919u }) {
        std::vector<int32_t> columns(width);
        for (size_t i = 0; i < width; ++i)
            columns[i] = static_cast<int32_t>(i * 800 / width);
        std::vector<uint32_t> plain(width + 1, 5);
        std::vector<uint32_t> wide(width + 1, 5);
        UseWidePixelPaths(false);
        ScaleRow(plain.data(), source.data(), columns.data(), width);
        UseWidePixelPaths(true);
        ScaleRow(wide.data(), source.data(), columns.data(), width);
        EXPECT_EQ(plain, wide) << width;
        EXPECT_EQ(wide[width], 5u) << width;
        EXPECT_EQ(wide[width - 1], source[static_cast<size_t>(columns[width - 1])]) << width;
    }
}

}  // namespace

namespace {

TEST(PixelPathsTest, WideAndPlainFillsGiveTheSamePixels)
{
    if (!HasWidePixelPaths())
        GTEST_SKIP() << "this processor has no AVX2";
    for (const Rect rect : { Rect { 0, 0, 800, 600 }, Rect { 3, 5, 10, 6 }, Rect { 795, 590, 805, 610 }, Rect { -4, 100, 9, 117 } }) {
        std::vector<uint32_t> results[2];
        for (const bool wide : { false, true }) {
            UseWidePixelPaths(wide);
            Ref<Surface> screen(new Surface(nullptr, 800, 600));
            Ref<Clipper> clipper(new Clipper);
            EXPECT_EQ(clipper->SetClipList({ { 0, 0, 800, 600 } }, 0), DD_OK);
            EXPECT_EQ(screen->SetClipper(clipper.Get()), DD_OK);
            BltFx fx;
            fx.size = kBltFxSize;
            fx.fillColor = 0x00123456;
            EXPECT_EQ(screen->Blt(&rect, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
            results[wide] = { screen->Pixels(), screen->Pixels() + 800 * 600 };
        }
        UseWidePixelPaths(true);
        EXPECT_EQ(results[0], results[1]) << rect.left << "," << rect.top;
    }
}

// A picture without a pixel of its key colour is copied as it is; once a key pixel is drawn into it,
// however that happens, the key holds again.
TEST(PixelPathsTest, KeyDrawnIntoAPictureLaterStillLeavesItsPixelOut)
{
    const struct {
        const char* how;
        void (*draw)(Surface& picture);
    } ways[] = {
        { "through Pixels", [](Surface& picture) { picture.Pixels()[5] = 0; } },
        { "through Lock", [](Surface& picture) {
              SurfaceDesc desc;
              desc.size = kSurfaceDescSize;
              ASSERT_EQ(picture.Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
              static_cast<uint32_t*>(desc.surface)[5] = 0;
              ASSERT_EQ(picture.Unlock(nullptr), DD_OK);
          } },
        { "by a fill", [](Surface& picture) {
              BltFx fx;
              fx.size = kBltFxSize;
              const Rect pixel { 5, 0, 6, 1 };
              ASSERT_EQ(picture.Blt(&pixel, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
          } },
        { "by a new key colour", [](Surface& picture) { ASSERT_EQ(picture.SetColorKey(DDCKEY_SRCBLT, 7, 7), DD_OK); } },
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        Ref<Surface> picture(new Surface(nullptr, 8, 1));
        for (uint32_t x = 0; x < 8; ++x)
            picture->Pixels()[x] = x == 5 ? 7 : 0x00FFFFFF;
        ASSERT_EQ(picture->SetColorKey(DDCKEY_SRCBLT, 0, 0), DD_OK);
        Ref<Surface> screen(new Surface(nullptr, 8, 1));
        ASSERT_EQ(screen->Blt(nullptr, picture.Get(), nullptr, DDBLT_KEYSRC, nullptr), DD_OK);
        EXPECT_EQ(screen->PixelAt(5, 0), 7u);
        way.draw(*picture.Get());
        for (uint32_t x = 0; x < 8; ++x)
            screen->Pixels()[x] = 0x00111111;
        ASSERT_EQ(screen->Blt(nullptr, picture.Get(), nullptr, DDBLT_KEYSRC, nullptr), DD_OK);
        EXPECT_EQ(screen->PixelAt(5, 0), 0x00111111u);
        EXPECT_EQ(screen->PixelAt(4, 0), 0x00FFFFFFu);
    }
}

}  // namespace
