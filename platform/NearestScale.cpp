/*
 * Works out where a picture lies in an output, draws parts of it there by nearest pixel, and finds
 * which parts changed between two pictures. MakeNearestScale builds the lookup tables once for a
 * pair of sizes; OutputRectOf and ScalePart then only read them, so a change of either size needs
 * a new scale. The rectangles from ChangedBands are in picture coordinates and have the form
 * ScalePart takes. Right and bottom edges are exclusive throughout.
 */
#include "platform/NearestScale.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/PixelRows.h"

namespace platform {

namespace {

// The rectangle SDL's renderer gives a logical size in an output: the scale in single precision,
// bars on the sides or above and below unless the shapes agree to a ten-thousandth, and the size
// taken back through the logical size (single precision again, cut to whole pixels).
Rect ShownRect(int32_t pictureWidth, int32_t pictureHeight, int32_t outputWidth, int32_t outputHeight)
{
    const float wantAspect = static_cast<float>(pictureWidth) / static_cast<float>(pictureHeight);
    const float realAspect = static_cast<float>(outputWidth) / static_cast<float>(outputHeight);
    float scale = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = outputWidth;
    int32_t height = outputHeight;
    if (std::fabs(wantAspect - realAspect) < 0.0001f) {
        scale = static_cast<float>(outputWidth) / static_cast<float>(pictureWidth);
    } else if (wantAspect > realAspect) {
        scale = static_cast<float>(outputWidth) / static_cast<float>(pictureWidth);
        height = static_cast<int32_t>(std::floor(static_cast<float>(pictureHeight) * scale));
        y = (outputHeight - height) / 2;
    } else {
        // The output is wider in shape than the picture, so the height decides. A 640 by 480
        // picture in 1920 by 1080 gets scale 2.25 and width 1440, which leaves x = 240 on each
        // side.
        scale = static_cast<float>(outputHeight) / static_cast<float>(pictureHeight);
        width = static_cast<int32_t>(std::floor(static_cast<float>(pictureWidth) * scale));
        x = (outputWidth - width) / 2;
    }
    // Rounding on the way to the logical size and back can end just below a whole number and lose
    // a pixel, so the right and bottom edges come from this product and not from `width` and
    // `height`.
    const float logicalWidth = static_cast<float>(static_cast<double>(width) / scale);
    const float logicalHeight = static_cast<float>(static_cast<double>(height) / scale);
    return { x, y, x + static_cast<int32_t>(logicalWidth * scale), y + static_cast<int32_t>(logicalHeight * scale) };
}

// SDL's nearest stretch: 16.16 fixed point steps, starting half a step in.
void MapAxis(int32_t pictureSize, int32_t shownSize, std::vector<int32_t>& map, std::vector<int32_t>& first)
{
    map.resize(static_cast<size_t>(std::max(shownSize, 0)));
    // Every entry starts at shownSize, meaning that no shown pixel is that far along. The extra
    // entry past the last picture pixel keeps this value and serves as the exclusive end.
    first.assign(static_cast<size_t>(pictureSize) + 1, shownSize);
    if (shownSize <= 0)
        return;
    // The shift fits 32 bits only for picture sides below 65536. For 2 picture pixels shown as 4
    // the step is 32768 and the start 16384, which gives the map 0, 0, 1, 1.
    const uint32_t step = (static_cast<uint32_t>(pictureSize) << 16) / static_cast<uint32_t>(shownSize);
    uint32_t position = step / 2;
    for (int32_t i = 0; i < shownSize; ++i, position += step)
        map[static_cast<size_t>(i)] = std::min(static_cast<int32_t>(position >> 16), pictureSize - 1);
    // Walking backwards lets the lowest shown index be written last, so it is the one that stays
    // for each picture pixel.
    for (int32_t i = shownSize - 1; i >= 0; --i)
        first[static_cast<size_t>(map[static_cast<size_t>(i)])] = i;
    // When shrinking, some picture pixels are not shown and take the value of the next one that
    // is. For 4 pixels shown as 2 the map is 1, 3, and `first` becomes 0, 0, 1, 1, 2.
    for (int32_t p = pictureSize - 1; p >= 0; --p)
        first[static_cast<size_t>(p)] = std::min(first[static_cast<size_t>(p)], first[static_cast<size_t>(p) + 1]);
}

bool RowsDiffer(const uint32_t* a, const uint32_t* b, int32_t width)
{
    return std::memcmp(a, b, static_cast<size_t>(width) * sizeof(uint32_t)) != 0;
}

}  // namespace

// All four sizes must be above zero, because ShownRect divides by the heights and by the scale it
// gets from them.
NearestScale MakeNearestScale(int32_t pictureWidth, int32_t pictureHeight, int32_t outputWidth, int32_t outputHeight)
{
    NearestScale scale;
    scale.pictureWidth = pictureWidth;
    scale.pictureHeight = pictureHeight;
    scale.outputWidth = outputWidth;
    scale.outputHeight = outputHeight;
    scale.shown = ShownRect(pictureWidth, pictureHeight, outputWidth, outputHeight);
    MapAxis(pictureWidth, scale.shown.right - scale.shown.left, scale.columns, scale.firstColumn);
    MapAxis(pictureHeight, scale.shown.bottom - scale.shown.top, scale.rows, scale.firstRow);
    return scale;
}

// The right and bottom edges look up where the next picture pixel starts, so neighbouring parts
// meet without gap or overlap. The edges may run from 0 up to and including the picture's size. A
// part whose pixels are all skipped in shrinking gives an empty rectangle.
Rect OutputRectOf(const NearestScale& scale, const Rect& pictureRect)
{
    const auto at = [](const std::vector<int32_t>& first, int32_t index) { return first[static_cast<size_t>(index)]; };
    return { scale.shown.left + at(scale.firstColumn, pictureRect.left), scale.shown.top + at(scale.firstRow, pictureRect.top),
             scale.shown.left + at(scale.firstColumn, pictureRect.right), scale.shown.top + at(scale.firstRow, pictureRect.bottom) };
}

Rect ScalePart(const NearestScale& scale, const uint32_t* picture, const Rect& pictureRect, uint32_t* output,
               int32_t outputPitch)
{
    const Rect out = OutputRectOf(scale, pictureRect);
    const size_t width = static_cast<size_t>(out.right - out.left);
    // Moved along so that columns[0] belongs to out.left, the first pixel drawn in each row.
    const int32_t* columns = scale.columns.data() + (out.left - scale.shown.left);
    // Shown as wide as it is, each column shows its own.
    const bool unscaledColumns = scale.shown.right - scale.shown.left == scale.pictureWidth;
    const uint32_t* previousSource = nullptr;
    const uint32_t* previousRow = nullptr;
    for (int32_t y = out.top; y < out.bottom; ++y) {
        const int32_t pictureRow = scale.rows[static_cast<size_t>(y - scale.shown.top)];
        const uint32_t* source = picture + static_cast<ptrdiff_t>(pictureRow) * scale.pictureWidth;
        uint32_t* row = output + static_cast<ptrdiff_t>(y) * outputPitch + out.left;
        // Rows showing the same picture row are copies of the first of them.
        if (source == previousSource)
            std::memcpy(row, previousRow, width * sizeof(uint32_t));
        else if (unscaledColumns)
            std::memcpy(row, source + columns[0], width * sizeof(uint32_t));
        else
            ScaleRow(row, source, columns, width);
        previousSource = source;
        previousRow = row;
    }
    return out;
}

std::vector<Rect> ChangedBands(const uint32_t* now, const uint32_t* before, int32_t width, int32_t height,
                               int32_t gap)
{
    std::vector<Rect> rowRuns;
    int32_t lastChanged = -1;
    for (int32_t y = 0; y < height; ++y) {
        const uint32_t* a = now + static_cast<ptrdiff_t>(y) * width;
        const uint32_t* b = before + static_cast<ptrdiff_t>(y) * width;
        if (!RowsDiffer(a, b, width))
            continue;
        int32_t left = 0;
        // Neither this search nor the one from the right needs a bound, since RowsDiffer has shown
        // that the row holds a differing pixel.
        while (a[left] == b[left])
            ++left;
        int32_t right = width;
        while (a[right - 1] == b[right - 1])
            --right;
        // With a gap of 2, changed rows 3 and 5 join into one run from 3 to 6, while rows 3 and 6
        // stay apart. The run widens to cover the changes of all its rows.
        if (!rowRuns.empty() && y - lastChanged <= gap) {
            Rect& run = rowRuns.back();
            run.left = std::min(run.left, left);
            run.right = std::max(run.right, right);
            run.bottom = y + 1;
        } else {
            rowRuns.push_back({ left, y, right, y + 1 });
        }
        lastChanged = y;
    }

    // Each run of rows is cut where its columns stay unchanged for more than the gap, scaled to the
    // wider pixel rows.
    const int32_t columnGap = gap * 4;
    std::vector<Rect> bands;
    std::vector<uint8_t> changed(static_cast<size_t>(width));
    for (const Rect& run : rowRuns) {
        // The buffer is shared by the runs, so marks of an earlier one are cleared first, but only
        // over the columns this run reads.
        std::fill(changed.begin() + run.left, changed.begin() + run.right, 0);
        for (int32_t y = run.top; y < run.bottom; ++y) {
            const uint32_t* a = now + static_cast<ptrdiff_t>(y) * width;
            const uint32_t* b = before + static_cast<ptrdiff_t>(y) * width;
            for (int32_t x = run.left; x < run.right; ++x)
                changed[static_cast<size_t>(x)] |= a[x] != b[x] ? 1 : 0;
        }
        // Starting at -1 makes the first changed column open a new band, so a run never extends
        // the last band of the run before it.
        int32_t lastColumn = -1;
        for (int32_t x = run.left; x < run.right; ++x) {
            if (!changed[static_cast<size_t>(x)])
                continue;
            // A gap of 2 makes columnGap 8: changed columns 10 and 18 share a band from 10 to 19,
            // while 10 and 19 get one each.
            if (lastColumn >= 0 && x - lastColumn <= columnGap)
                bands.back().right = x + 1;
            else
                bands.push_back({ x, run.top, x + 1, run.bottom });
            lastColumn = x;
        }
    }
    return bands;
}

}  // namespace platform
