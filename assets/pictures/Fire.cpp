/*
 * Paints the bombs, the blast and the desktop icon. A Shape here is a function of a point,
 * negative inside and growing outwards; Flames bends its edge with noise, FillFire turns the depth
 * inside it into heat, and FireColour turns heat into a colour. The blast pictures and the bombs
 * are 40 by 80 with the drawing at the top, while the icon takes any size. DrawBomb is shared by
 * the bomb pictures, the icon and the item icons.
 */
#include <algorithm>
#include <cmath>

#include "Pictures.h"

namespace {

const Colour kRim = Rgb(24, 18, 24);

// Fire from its white-hot heart (0) to its dark red edge (1).
Colour FireColour(float heat)
{
    struct Stop {
        float at;
        Colour colour;
    };
    // Must stay in rising order of `at`, since the loop takes the first stop that is not below the
    // heat. Heat 0.4 lies between 0.28 and 0.52 and mixes their colours half and half.
    static const Stop stops[] = { { 0.0f, Rgb(255, 255, 235) }, { 0.28f, Rgb(255, 244, 130) }, { 0.52f, Rgb(255, 180, 40) },
                                  { 0.78f, Rgb(242, 96, 22) },  { 1.0f, Rgb(190, 34, 14) } };
    // FillFire's flicker and bulging edges can push the heat below 0 or above 1.
    const float t = std::clamp(heat, 0.0f, 1.0f);
    for (size_t i = 1; i < std::size(stops); ++i) {
        if (t <= stops[i].at)
            return Mix(stops[i - 1].colour, stops[i].colour, (t - stops[i - 1].at) / (stops[i].at - stops[i - 1].at));
    }
    return stops[std::size(stops) - 1].colour;
}

// A flickering edge: the shape's boundary moved in and out by noise.
Shape Flames(Shape shape, float depth, uint32_t seed)
{
    // Noise is centred by taking off 0.5: with a depth of 6, noise 0 moves the value by -3 and
    // pushes the edge out, noise 1 by +3 and pulls it in. The shape is captured by value, so the
    // result may outlive the caller's copy.
    return [=](float x, float y) { return shape(x, y) + depth * (TileNoise(x, y, 40, 5, seed) - 0.5f); };
}

// `coolest` is the heat of the hottest part: 0 burns white in the middle, more keeps it yellow.
void FillFire(Canvas& canvas, const Shape& shape, float depth, uint32_t seed, float coolest = 0)
{
    canvas.Fill(Flames(shape, depth, seed), [=](float x, float y) {
        const float inside = -shape(x, y);  // distance to the edge, inside
        // The next seed gives the flicker a pattern apart from the one that bends the edge.
        const float flicker = 0.25f * (TileNoise(x, y, 40, 4, seed + 1) - 0.5f);
        // At the unbent edge the heat is 1, and 14 pixels inside it has fallen to `coolest`. With
        // 0.3, a point 7 pixels inside gets 0.3 + 0.7 * 0.5 = 0.65 before the flicker.
        return FireColour(coolest + (1.0f - coolest) * (1.0f - inside / 14.0f) + flicker);
    });
}

// Corners alternate between the two radii, so five points make ten corners, 36 degrees apart.
// `turn` is in radians and gives the direction of the first tip.
std::vector<std::pair<float, float>> Star(float cx, float cy, int points, float outer, float inner, float turn)
{
    std::vector<std::pair<float, float>> star;
    for (int i = 0; i < points * 2; ++i) {
        const float angle = static_cast<float>(i) * 3.14159265f / static_cast<float>(points) + turn;
        const float radius = i % 2 == 0 ? outer : inner;
        star.emplace_back(cx + radius * std::cos(angle), cy + radius * std::sin(angle));
    }
    return star;
}

// The picture of a blast arm: the same picture serves rows and columns, so it is a blob of fire that
// meets its neighbours on all four sides.
Canvas DrawBlastArm()
{
    Canvas canvas(40, 80);
    // One box spans the full width and the next the full height, so together they touch all four
    // sides although each has rounded corners.
    FillFire(canvas, shapes::Box(0, 1, 40, 39, 13), 6, 41, 0.3f);
    FillFire(canvas, shapes::Box(1, 0, 39, 40, 13), 6, 42, 0.3f);
    // licks of brighter flame
    for (const auto& [x, y] : { std::pair { 12.0f, 14.0f }, std::pair { 27.0f, 25.0f }, std::pair { 25.0f, 11.0f }, std::pair { 13.0f, 28.0f } })
        canvas.Fill(Flames(shapes::Circle(x, y, 4.5f), 3, 45), Rgb(255, 226, 110));
    return canvas;
}

Canvas DrawBlastCentre()
{
    Canvas canvas(40, 80);
    const auto burst = shapes::Union(shapes::Box(0, 0, 40, 40, 8), shapes::Circle(20, 20, 22));
    // The circle of 22 is wider than the square of 40, so the middles of the sides swell past the
    // box, 2 pixels below it too. The star and the white heart must come after the fire that would
    // cover them.
    FillFire(canvas, burst, 5, 43);
    // a star of light in the middle
    canvas.Fill(shapes::Polygon(Star(20, 20, 8, 17, 7, 0.2f)), Rgb(255, 252, 210));
    canvas.Fill(shapes::Circle(20, 20, 5), Rgb(255, 255, 255));
    return canvas;
}

// A round blob, the same in every direction, so the one picture can close an arm whichever way it
// points.
Canvas DrawBlastEnd()
{
    Canvas canvas(40, 80);
    FillFire(canvas, shapes::Circle(20, 20, 13), 6, 44);
    return canvas;
}

Canvas DrawLitBomb(bool hot)
{
    Canvas canvas(40, 80);
    // The hot bomb is larger by 1 in radius, and fuse, collar and spark grow with it.
    DrawBomb(canvas, 19, 23, hot ? 13.5f : 12.5f, hot);
    return canvas;
}

void DrawSpark(Canvas& canvas, float cx, float cy, float size)
{
    canvas.Fill(shapes::Polygon(Star(cx, cy, 5, size, size * 0.42f, -0.3f)), Rgb(255, 170, 40));
    canvas.Fill(shapes::Circle(cx, cy, size * 0.4f), Rgb(255, 250, 190));
}

}  // namespace

// Every length is a multiple of `unit`, which is 1 at a radius of 12.5, so the bomb keeps its
// proportions at any size; outline widths stay fixed. The body covers the foot of the fuse, the
// collar then covers their joint, and the spark comes last over the fuse's end.
void DrawBomb(Canvas& canvas, float cx, float cy, float radius, bool hot)
{
    const float unit = radius / 12.5f;
    // the fuse leaves a little collar at the top right
    const float collarX = cx + 6.5f * unit;
    const float collarY = cy - 9.5f * unit;
    const float fuseEndX = cx + 12.5f * unit;
    const float fuseEndY = cy - 15.0f * unit;
    canvas.FillOutlined(shapes::Capsule(collarX, collarY, fuseEndX, fuseEndY, 1.3f * unit), Rgb(150, 110, 70), kRim, 1.0f);
    const Colour body = hot ? Rgb(150, 36, 40) : Rgb(48, 50, 72);
    const Colour shine = hot ? Rgb(255, 150, 120) : Rgb(150, 160, 200);
    canvas.FillOutlined(shapes::Circle(cx, cy, radius),
                        [=](float x, float y) {
                            // Distance from a bright spot 4 units left of and above the centre. At
                            // a radius of 12.5 the farthest edge is about 18.2 away, which over 20
                            // gives 0.91: nearly the dark colour, without passing it.
                            const float d = std::hypot(x - (cx - 4 * unit), y - (cy - 4 * unit)) / (radius * 1.6f);
                            return Mix(shine, Scale(body, 0.7f), d);
                        },
                        kRim, 1.3f);
    canvas.FillOutlined(shapes::Box(collarX - 3 * unit, collarY - 2.5f * unit, collarX + 3 * unit, collarY + 2.5f * unit, 1.2f * unit),
                        Rgb(120, 124, 140), kRim, 1.0f);
    canvas.Fill(shapes::Ellipse(cx - 5 * unit, cy - 5 * unit, 3.2f * unit, 2.2f * unit), Rgb(235, 240, 255));
    DrawSpark(canvas, fuseEndX + 0.5f * unit, fuseEndY - 0.5f * unit, (hot ? 6.5f : 4.5f) * unit);
}

void AddFirePictures(std::vector<NamedPicture>& pictures)
{
    pictures.push_back({ "bomb.bmp", DrawLitBomb(false) });
    pictures.push_back({ "bomb_flash.bmp", DrawLitBomb(true) });
    pictures.push_back({ "blast_centre.bmp", DrawBlastCentre() });
    pictures.push_back({ "blast_arm.bmp", DrawBlastArm() });
    pictures.push_back({ "blast_end.bmp", DrawBlastEnd() });
}

Canvas DrawDesktopIcon(int size)
{
    Canvas canvas(size, size);
    // Measures are those of a 40 pixel icon: the tips reach 19.5 units from the middle, which
    // leaves half a unit to the border.
    const float unit = static_cast<float>(size) / 40;
    const float middle = static_cast<float>(size) / 2;
    canvas.Fill(shapes::Polygon(Star(middle, middle, 11, 19.5f * unit, 13 * unit, 0)),
                [=](float x, float y) { return FireColour(0.35f + 0.65f * std::hypot(x - middle, y - middle) / (19.5f * unit)); });
    DrawBomb(canvas, 19 * unit, 22 * unit, 12 * unit, false);
    return canvas;
}
