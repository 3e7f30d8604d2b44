#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A picture being drawn: straight (not premultiplied) colour with coverage, every channel 0 to 1.
struct Colour {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;
};

Colour Rgb(int red, int green, int blue);
Colour Mix(const Colour& from, const Colour& to, float amount);
Colour Scale(const Colour& colour, float factor);  // lighter above 1, darker below; alpha kept

// A signed distance at a point: negative inside the shape, positive outside, in pixels.
using Shape = std::function<float(float x, float y)>;
using Paint = std::function<Colour(float x, float y)>;

class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const Colour& At(int x, int y) const { return m_pixels[Offset(x, y)]; }
    void Set(int x, int y, const Colour& colour) { m_pixels[Offset(x, y)] = colour; }

    // Lays colour over the pixel with the given coverage (alpha over).
    void Blend(int x, int y, const Colour& colour, float coverage = 1);
    // Fills a shape, edges smoothed by sampling each pixel 4 by 4 times.
    void Fill(const Shape& shape, const Paint& paint);
    void Fill(const Shape& shape, const Colour& colour);
    // The shape with a dark rim of `width` pixels around it.
    void FillOutlined(const Shape& shape, const Paint& paint, const Colour& rim, float width = 1.2f);
    void FillOutlined(const Shape& shape, const Colour& colour, const Colour& rim, float width = 1.2f);
    void Draw(const Canvas& source, int left, int top);

    // Pixels as 0x00RRGGBB words. Pixels covered less than half are 0, the colour key; covered pixels
    // never come out as pure black, so they stay visible.
    std::vector<uint32_t> KeyedPixels() const;

private:
    size_t Offset(int x, int y) const { return static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x); }

    int m_width;
    int m_height;
    std::vector<Colour> m_pixels;
};

// Shapes by their distance functions.
namespace shapes {
Shape Circle(float cx, float cy, float radius);
Shape Ellipse(float cx, float cy, float rx, float ry);
Shape Box(float left, float top, float right, float bottom, float cornerRadius = 0);
Shape Capsule(float x0, float y0, float x1, float y1, float radius);
Shape Polygon(std::vector<std::pair<float, float>> points);
Shape Union(Shape a, Shape b);
Shape Intersect(Shape a, Shape b);
Shape Subtract(Shape a, Shape b);
Shape Grow(Shape shape, float amount);
}  // namespace shapes

// A smooth pseudo-random field in 0..1 that repeats every `period` pixels in both directions.
float TileNoise(float x, float y, int period, int cell, uint32_t seed);
// A pseudo-random number in 0..1 for an integer position.
float Hash01(int x, int y, uint32_t seed);

// 24 bits per pixel, bottom row first, as the game's loader reads it.
bool WriteBmp24(const std::vector<uint32_t>& pixels, int width, int height, const std::string& path);
bool WritePng(const std::vector<uint32_t>& pixels, int width, int height, const std::string& path);
// With the canvas's own coverage as alpha, for the desktop icon.
bool WritePngWithAlpha(const Canvas& canvas, const std::string& path);
