#pragma once

#include <cstdint>
#include <vector>

#include "platform/Window.h"

namespace platform {

// How a picture is shown in an output of another size: as large as the output allows, keeping its
// shape, centred between black bars, each output pixel showing the nearest picture pixel, with the
// very arithmetic of SDL's renderer at a logical size, so the picture on screen is pixel for pixel what
// SDL would draw.
struct NearestScale {
    int32_t pictureWidth = 0;
    int32_t pictureHeight = 0;
    int32_t outputWidth = 0;
    int32_t outputHeight = 0;
    Rect shown;                         // where the picture lies in the output
    std::vector<int32_t> columns;       // for each column of `shown`, the picture column it shows
    std::vector<int32_t> rows;          // for each row of `shown`, the picture row it shows
    std::vector<int32_t> firstColumn;   // for each picture column and one past the last, the first
    std::vector<int32_t> firstRow;      // column (row) of `shown` that shows it or a later one
};

NearestScale MakeNearestScale(int32_t pictureWidth, int32_t pictureHeight, int32_t outputWidth, int32_t outputHeight);

// The part of the output, in output coordinates, that shows the given part of the picture.
Rect OutputRectOf(const NearestScale& scale, const Rect& pictureRect);

// Draws the given part of the picture into the output; both pitches are in pixels. Returns the part
// of the output drawn (OutputRectOf).
Rect ScalePart(const NearestScale& scale, const uint32_t* picture, const Rect& pictureRect, uint32_t* output,
               int32_t outputPitch);

// The parts where `now` differs from `before`, both pictures of width by height pixels: runs of
// changed rows (runs fewer than `gap` rows apart joined), each cut into runs of changed columns (runs
// fewer than four times `gap` columns apart joined). Empty when the pictures are the same.
std::vector<Rect> ChangedBands(const uint32_t* now, const uint32_t* before, int32_t width, int32_t height,
                               int32_t gap);

}  // namespace platform
