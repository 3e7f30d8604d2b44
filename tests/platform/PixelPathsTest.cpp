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
