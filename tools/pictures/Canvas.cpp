/*
 * Draws pictures in memory from distance functions and saves them as BMP or PNG. The functions in
 * shapes build a Shape, Fill samples it to find how much of each pixel it covers, and Blend lays
 * the paint over what is already there, so later fills cover earlier ones. KeyedPixels then turns
 * the float pixels into words with a colour key for WriteBmp24 and WritePng, while
 * WritePngWithAlpha reads the canvas itself and keeps its soft edges. Hash01 and TileNoise hold no
 * state, so the same arguments give the same texture again.
 */
#include "Canvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <utility>

#include "tools/bmp/BmpWriter.h"

Colour Rgb(int red, int green, int blue)
{
    return { static_cast<float>(red) / 255.0f, static_cast<float>(green) / 255.0f, static_cast<float>(blue) / 255.0f, 1 };
}

Colour Mix(const Colour& from, const Colour& to, float amount)
{
    // The clamp keeps an amount outside 0..1 from running past either colour; alpha is mixed along
    // with the channels.
    const float t = std::clamp(amount, 0.0f, 1.0f);
    return { from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
             from.a + (to.a - from.a) * t };
}

Colour Scale(const Colour& colour, float factor)
{
    // Above 1 a channel moves towards white by the excess: 0.6 at factor 1.25 gives 0.6 + 0.4 *
    // 0.25 = 0.7, and factor 2 is full white. Below 1 it is multiplied: 0.6 at 0.5 gives 0.3. The
    // result is not clamped here.
    if (factor >= 1) {
        const float t = factor - 1;
        return { colour.r + (1 - colour.r) * t, colour.g + (1 - colour.g) * t, colour.b + (1 - colour.b) * t, colour.a };
    }
    return { colour.r * factor, colour.g * factor, colour.b * factor, colour.a };
}

// Pixels start with alpha 0, not the alpha of 1 that Colour has by default, so what is never drawn
// on stays transparent.
Canvas::Canvas(int width, int height)
    : m_width(width), m_height(height), m_pixels(static_cast<size_t>(width) * static_cast<size_t>(height), Colour { 0, 0, 0, 0 })
{
}

void Canvas::Blend(int x, int y, const Colour& colour, float coverage)
{
    // Drawing outside the canvas is dropped here, so Draw and the text painter may pass positions
    // that hang over an edge.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    const float alpha = std::clamp(colour.a * coverage, 0.0f, 1.0f);
    // Besides saving work, this keeps outAlpha above 0 for the division below.
    if (alpha <= 0)
        return;
    Colour& below = m_pixels[Offset(x, y)];
    const float outAlpha = alpha + below.a * (1 - alpha);
    // Colours are straight, so each is weighted by its alpha and divided by the resulting one.
    // Alpha 0.5 over an empty pixel gives (top * 0.5 + 0) / 0.5 = top, the colour undarkened at
    // alpha 0.5; over an opaque pixel it gives the even mix at alpha 1.
    const auto channel = [&](float top, float bottom) { return (top * alpha + bottom * below.a * (1 - alpha)) / outAlpha; };
    below = { channel(colour.r, below.r), channel(colour.g, below.g), channel(colour.b, below.b), outAlpha };
}

void Canvas::Fill(const Shape& shape, const Paint& paint)
{
    constexpr int kSamples = 4;
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            const float centre = shape(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // A pixel's corner lies about 0.71 from its centre, so at more than 1.5 outside no
            // sample can hit, and at 1.5 or deeper inside all 16 do. Only the band between is
            // sampled. This relies on a shape not overstating its distance; one that did could
            // lose parts of its edge.
            if (centre > 1.5f)
                continue;
            int inside = kSamples * kSamples;
            if (centre > -1.5f) {
                inside = 0;
                for (int sy = 0; sy < kSamples; ++sy) {
                    for (int sx = 0; sx < kSamples; ++sx) {
                        // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel in each
                        // direction.
                        const float px = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples;
                        const float py = static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples;
                        if (shape(px, py) <= 0)
                            ++inside;
                    }
                }
            }
            // The paint is asked once, at the pixel's centre; only the coverage comes from the
            // samples, so 8 of 16 inside blends at 0.5.
            if (inside > 0)
                Blend(x, y, paint(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f),
                      static_cast<float>(inside) / (kSamples * kSamples));
        }
    }
}

void Canvas::Fill(const Shape& shape, const Colour& colour)
{
    Fill(shape, [colour](float, float) { return colour; });
}

void Canvas::FillOutlined(const Shape& shape, const Paint& paint, const Colour& rim, float width)
{
    // The rim is the whole grown shape laid down first, and the paint then covers its middle. The
    // order matters, and a translucent paint lets the rim show through.
    Fill(shapes::Grow(shape, width), rim);
    Fill(shape, paint);
}

void Canvas::FillOutlined(const Shape& shape, const Colour& colour, const Colour& rim, float width)
{
    FillOutlined(shape, [colour](float, float) { return colour; }, rim, width);
}

void Canvas::Draw(const Canvas& source, int left, int top)
{
    for (int y = 0; y < source.Height(); ++y)
        for (int x = 0; x < source.Width(); ++x)
            Blend(left + x, top + y, source.At(x, y));
}

std::vector<uint32_t> Canvas::KeyedPixels() const
{
    std::vector<uint32_t> words(m_pixels.size());
    const auto byte = [](float value) { return static_cast<uint32_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); };
    for (size_t i = 0; i < m_pixels.size(); ++i) {
        const Colour& pixel = m_pixels[i];
        // The key has no partial transparency, so a soft edge is cut at half coverage: alpha 0.5
        // is kept as a fully opaque pixel, 0.49 becomes the key.
        if (pixel.a < 0.5f) {
            words[i] = 0;
            continue;
        }
        const uint32_t word = byte(pixel.r) << 16 | byte(pixel.g) << 8 | byte(pixel.b);
        // Black would equal the key 0 and vanish, so it becomes the nearly black 0x010101.
        words[i] = word == 0 ? 0x010101u : word;
    }
    return words;
}

namespace shapes {

Shape Circle(float cx, float cy, float radius)
{
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; };
}

// Measures in units of the radii and scales back by the smaller one. The outline is exact, but off
// it the distance can come out too small: with radii 20 and 10, a point 4 beyond the long end
// gives (1.2 - 1) * 10 = 2. Too small is harmless to Fill's shortcut, though a rim made with Grow
// gets wider there.
Shape Ellipse(float cx, float cy, float rx, float ry)
{
    return [=](float x, float y) {
        const float dx = (x - cx) / rx;
        const float dy = (y - cy) / ry;
        const float length = std::hypot(dx, dy);
        return (length - 1) * std::min(rx, ry);
    };
}

// Takes the distance to a box shrunk by cornerRadius, then subtracts the radius to round it out
// again. For Box(0, 0, 20, 10, 2) the half sizes are 8 and 3, so at (22, 5) qx is 4 and qy is -3,
// giving 4 + 0 - 2 = 2. The radius should be at most half the shorter side, or a half size turns
// negative.
Shape Box(float left, float top, float right, float bottom, float cornerRadius)
{
    const float cx = (left + right) / 2;
    const float cy = (top + bottom) / 2;
    const float hx = (right - left) / 2 - cornerRadius;
    const float hy = (bottom - top) / 2 - cornerRadius;
    return [=](float x, float y) {
        const float qx = std::abs(x - cx) - hx;
        const float qy = std::abs(y - cy) - hy;
        const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        return outside + std::min(std::max(qx, qy), 0.0f) - cornerRadius;
    };
}

Shape Capsule(float x0, float y0, float x1, float y1, float radius)
{
    return [=](float x, float y) {
        const float dx = x1 - x0;
        const float dy = y1 - y0;
        const float lengthSquared = dx * dx + dy * dy;
        // t is the nearest place on the segment, 0 at the first end and 1 at the second; the clamp
        // makes the round caps. Equal ends would divide by zero, so they take t = 0 and give a
        // circle.
        const float t = lengthSquared > 0 ? std::clamp(((x - x0) * dx + (y - y0) * dy) / lengthSquared, 0.0f, 1.0f) : 0;
        return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy)) - radius;
    };
}

// Finds the distance to the nearest edge, and the sign by counting the edges crossed by a ray to
// the right: an odd count is inside, whichever way the points run. Neighbouring points must
// differ, the last and first included, as the squared edge length is a divisor.
Shape Polygon(std::vector<std::pair<float, float>> points)
{
    return [points = std::move(points)](float x, float y) {
        float best = 1e9f;
        bool inside = false;
        // j trails i by one and starts at the last point, which closes the outline.
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const auto [xi, yi] = points[i];
            const auto [xj, yj] = points[j];
            const float ex = xj - xi;
            const float ey = yj - yi;
            const float t = std::clamp(((x - xi) * ex + (y - yi) * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
            best = std::min(best, std::hypot(x - (xi + t * ex), y - (yi + t * ey)));
            // The first test picks edges that pass the height y, which also rules out level ones,
            // whose yj - yi would be a zero divisor.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
                inside = !inside;
        }
        return inside ? -best : best;
    };
}

Shape Union(Shape a, Shape b)
{
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

Shape Intersect(Shape a, Shape b)
{
    return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}

// Negating b swaps its inside and outside: where a is -3 and b is -1, max(-3, 1) = 1, so the point
// is cut away.
Shape Subtract(Shape a, Shape b)
{
    return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

// Moves the outline outwards by amount; a negative amount shrinks the shape.
Shape Grow(Shape shape, float amount)
{
    return [=](float x, float y) { return shape(x, y) - amount; };
}

}  // namespace shapes

float Hash01(int x, int y, uint32_t seed)
{
    // Unsigned arithmetic wraps on overflow, so negative positions and large products are well
    // defined.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // 24 bits fit a float exactly; both 0 and 1 can come out.
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

// Blends the hashes of the four corners of the cell around the point. For the pattern to repeat at
// period, cell must divide it: with period 64 and cell 16 there are 4 cells, and x = 70 falls in
// cell 4, which wraps to 0, at the same place as x = 6.
float TileNoise(float x, float y, int period, int cell, uint32_t seed)
{
    const int cells = std::max(1, period / cell);
    const float fx = x / static_cast<float>(cell);
    const float fy = y / static_cast<float>(cell);
    const int ix = static_cast<int>(std::floor(fx));
    const int iy = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(ix);
    const float ty = fy - static_cast<float>(iy);
    // The second % is for negative values, as C++ keeps their sign: -1 of 4 cells becomes 3.
    const auto wrap = [cells](int value) { return ((value % cells) + cells) % cells; };
    const auto corner = [&](int cx, int cy) { return Hash01(wrap(cx), wrap(cy), seed); };
    // This easing is flat at 0 and 1, so no creases show along the cell borders.
    const float sx = tx * tx * (3 - 2 * tx);
    const float sy = ty * ty * (3 - 2 * ty);
    const float top = corner(ix, iy) + (corner(ix + 1, iy) - corner(ix, iy)) * sx;
    const float bottom = corner(ix, iy + 1) + (corner(ix + 1, iy + 1) - corner(ix, iy + 1)) * sx;
    return top + (bottom - top) * sy;
}

bool WriteBmp24(const std::vector<uint32_t>& pixels, int width, int height, const std::string& path)
{
    const std::string out = EncodeBmp24(width, height, [&](int32_t x, int32_t y) {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    });
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}

bool WritePng(const std::vector<uint32_t>& pixels, int width, int height, const std::string& path)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_XRGB8888);
    if (!surface)
        return false;
    for (int y = 0; y < height; ++y) {
        // pitch is the row length in bytes and may exceed width * 4, so rows are found by it and
        // copied one at a time.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch);
        std::copy_n(pixels.begin() + static_cast<ptrdiff_t>(y) * width, width, row);
    }
    const bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return saved;
}

bool WritePngWithAlpha(const Canvas& canvas, const std::string& path)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, canvas.Width(), canvas.Height(), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface)
        return false;
    const auto byte = [](float value) { return static_cast<uint32_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); };
    for (int y = 0; y < canvas.Height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < canvas.Width(); ++x) {
            const Colour& pixel = canvas.At(x, y);
            // Alpha is stored beside unscaled colours, as PNG expects, with no colour key applied.
            row[x] = byte(pixel.a) << 24 | byte(pixel.r) << 16 | byte(pixel.g) << 8 | byte(pixel.b);
        }
    }
    const bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return saved;
}
