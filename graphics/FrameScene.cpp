/*
 * Works out which 40-pixel tiles must be drawn again when one frame follows another.
 * FrameScene::Of reduces a step's outcome to what can be seen, and TilesBetween compares two such
 * scenes, marking whatever differs both where it was and where it is now. ScreenTiles gathers
 * these areas as a set, so overlaps cost nothing, and Rects turns the set into separate
 * rectangles, the form Display::ClipTo and Display::Present take.
 */
#include "graphics/FrameScene.h"

#include <algorithm>

namespace {

// Both values repeat those in FieldPainter.cpp and have to agree with them, or the tiles marked
// would not be the ones the field is drawn on.
constexpr int32_t kCellSize = 40;
constexpr int32_t kOffset = 1;  // squares between the screen corner and the field

platform::Rect SquareRect(Square square)
{
    const int32_t x = (square.column + kOffset) * kCellSize;
    const int32_t y = (square.row + kOffset) * kCellSize;
    return { x, y, x + kCellSize, y + kCellSize };
}

platform::Rect SpriteRect(const FrameScene::Sprite& sprite)
{
    platform::Rect rect = SquareRect(sprite.square);
    if (sprite.kind == EventKind::CharacterShown)
        rect.top -= kCellSize;  // a figure reaches one square up
    return rect;
}

// Where the picture of the kind lies when it stands on the square; just the square when the kind is
// not known.
platform::Rect CellRect(const Config& config, const std::vector<platform::Rect>& sizes, int32_t index, Square square)
{
    const CellRule* cell = config.play.cells.Find(index);
    if (cell == nullptr)
        return SquareRect(square);
    // The cell's place in the catalogue, by pointer difference; it also selects the kind's look
    // and its picture size.
    const size_t kind = static_cast<size_t>(cell - config.play.cells.cells.data());
    const CellLook& look = config.looks[kind];
    // 64-bit, so that a large reach times 40 cannot overflow before it is clamped.
    const int64_t x = (int64_t{ kOffset } + square.column - look.leftCells) * kCellSize;
    const int64_t y = (int64_t{ kOffset } + square.row - look.topCells) * kCellSize;
    // A kind without a known size gets an empty rectangle, which marks no tile.
    const platform::Rect size = kind < sizes.size() ? sizes[kind] : platform::Rect{};
    // Positions off the left or top become -1, which Add counts as tile 0, and far ones stop at
    // 1048576, well past the screen, so Add's rounding up cannot overflow.
    const auto screen = [](int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, -1, 1 << 20)); };
    return { screen(x), screen(y), screen(x + size.right), screen(y + size.bottom) };
}

}  // namespace

FrameScene FrameScene::Of(const Outcome& outcome)
{
    FrameScene scene;
    scene.drawn = outcome.composed;
    scene.field = outcome.shownField;
    // Sprites keep the order of the events, because TilesBetween pairs them by position. A bomb
    // gets fixed facings, so two bombs are equal when picture and square agree.
    for (const Event& event : outcome.events) {
        if (event.kind == EventKind::CharacterShown)
            scene.sprites.push_back({ event.kind, event.side, event.facing, event.lastFacing, event.square });
        else if (event.kind == EventKind::BombShown)
            scene.sprites.push_back({ event.kind, event.number, Facing::Down, Facing::Down, event.square });
        else if (event.kind == EventKind::ResultShown)
            scene.result = static_cast<Result>(event.number);
        else if (event.kind == EventKind::MatchShown && outcome.match)
            scene.match = outcome.match;
    }
    // The round time moves out of the match view, leaving -1 there, so a tick of the clock alone
    // does not make two matches differ and repaint the panel.
    if (scene.match) {
        scene.secondsLeft = scene.match->secondsLeft;
        scene.match->secondsLeft = -1;
    }
    return scene;
}

// Rounds outward to whole tiles and cuts off what lies beyond the screen: x from 50 to 90 gives
// left 1 and right 129 / 40 = 3, so columns 1 and 2 are set.
void ScreenTiles::Add(const platform::Rect& rect)
{
    const int32_t left = std::clamp(rect.left / kSize, 0, kColumns);
    const int32_t right = std::clamp((rect.right + kSize - 1) / kSize, 0, kColumns);
    const int32_t top = std::clamp(rect.top / kSize, 0, kRows);
    const int32_t bottom = std::clamp((rect.bottom + kSize - 1) / kSize, 0, kRows);
    for (int32_t row = top; row < bottom; ++row) {
        for (int32_t column = left; column < right; ++column)
            m_tiles.set(static_cast<size_t>(row * kColumns + column));
    }
}

ScreenTiles ScreenTiles::Common(const ScreenTiles& other) const
{
    ScreenTiles both;
    both.m_tiles = m_tiles & other.m_tiles;
    return both;
}

std::vector<platform::Rect> ScreenTiles::Rects() const
{
    std::vector<platform::Rect> rects;
    if (Empty())
        return rects;
    for (int32_t row = 0; row < kRows; ++row) {
        for (int32_t column = 0; column < kColumns;) {
            if (!m_tiles.test(static_cast<size_t>(row * kColumns + column))) {
                ++column;
                continue;
            }
            // The inner loop moves the column past the run, which is why the for statement has no
            // step. Tiles 2 to 4 of row 1 become { 80, 40, 200, 80 }; runs in neighbouring rows
            // are not joined.
            const int32_t start = column;
            while (column < kColumns && m_tiles.test(static_cast<size_t>(row * kColumns + column)))
                ++column;
            rects.push_back({ start * kSize, row * kSize, column * kSize, (row + 1) * kSize });
        }
    }
    return rects;
}

ScreenTiles TilesBetween(const FrameScene& from, const FrameScene& to, const Config& config,
                         const std::vector<platform::Rect>& pictureSizes)
{
    ScreenTiles tiles;
    // The background lies under every square, so a new one changes the whole field; a scene of
    // which nothing is known gives nothing to compare.
    if (!from.drawn || !to.drawn || from.field.background != to.field.background) {
        tiles.AddAll();
        return tiles;
    }
    for (int32_t row = 0; row < Field::kRows; ++row) {
        for (int32_t column = 0; column < Field::kColumns; ++column) {
            const Square square{ row, column };
            const int32_t before = from.field.At(square);
            const int32_t after = to.field.At(square);
            if (before == after)
                continue;
            // The square is added by itself as well, since the picture's rectangle may be empty or
            // lie elsewhere.
            tiles.Add(SquareRect(square));
            tiles.Add(CellRect(config, pictureSizes, before, square));
            tiles.Add(CellRect(config, pictureSizes, after, square));
        }
    }
    // Pairs go by position: when the first of two sprites disappears, the second moves up and both
    // pairs differ. That repaints more than it must but leaves out no change.
    const size_t sprites = std::max(from.sprites.size(), to.sprites.size());
    for (size_t i = 0; i < sprites; ++i) {
        const FrameScene::Sprite* before = i < from.sprites.size() ? &from.sprites[i] : nullptr;
        const FrameScene::Sprite* after = i < to.sprites.size() ? &to.sprites[i] : nullptr;
        if (before && after && *before == *after)
            continue;
        if (before)
            tiles.Add(SpriteRect(*before));
        if (after)
            tiles.Add(SpriteRect(*after));
    }
    if (from.result != to.result)
        tiles.Add(ResultBand());
    if (from.match != to.match) {
        tiles.Add(PanelBand());
        tiles.Add(ResultBand());
    }
    // A cap grows with its label, so the old keys' rectangles are needed too, to clear what a
    // longer name covered.
    if (from.keys != to.keys) {
        for (const FrameScene* scene : { &from, &to })
            for (const platform::Rect& rect : PanelKeyRects(scene->keys))
                tiles.Add(rect);
    }
    // A guide that is off has no rectangles, so switching it on or off repaints just what the
    // other scene's guide covers.
    if (from.guide != to.guide) {
        for (const FrameScene* scene : { &from, &to })
            for (const platform::Rect& rect : GuideRects(scene->guide))
                tiles.Add(rect);
    }
    return tiles;
}

// The bottom row of tiles, y 560 to 600.
platform::Rect StatusBand()
{
    return { 0, 14 * ScreenTiles::kSize, ScreenTiles::kColumns * ScreenTiles::kSize, 15 * ScreenTiles::kSize };
}

platform::Rect ResultBand()
{
    return { 0, 0, ScreenTiles::kColumns * ScreenTiles::kSize, ScreenTiles::kSize };
}

// From x 640, where the field's last column ends, to the right edge at 800, over the full height.
platform::Rect PanelBand()
{
    return { 16 * ScreenTiles::kSize, 0, ScreenTiles::kColumns * ScreenTiles::kSize, ScreenTiles::kRows * ScreenTiles::kSize };
}
