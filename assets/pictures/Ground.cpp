/*
 * Paints the squares of the field: grass, wall, crate and the two items. Grass and wall are set
 * pixel by pixel, with details filled on top, while the crate and items are built from shapes,
 * each fill covering the ones before it. Each layer of noise gets a seed of its own, so their
 * patterns do not coincide. The two item icons work at any place and size, and the item pictures
 * set them on a plate.
 */
#include <cmath>

#include "Pictures.h"

namespace {

const Colour kGrassDark = Rgb(54, 120, 44);
const Colour kGrassLight = Rgb(112, 180, 70);
const Colour kRim = Rgb(34, 26, 22);

// A pixel with a high hash is a blade's light tip, and the one below it becomes the dark root. The
// root looks at the row above through (y + 39) % 40, so row 0 looks at row 39 and a blade carries
// on from one square into the next.
Canvas DrawGrass()
{
    Canvas canvas(40, 40);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            const float fx = static_cast<float>(x);
            const float fy = static_cast<float>(y);
            // The weights add up to 1: broad patches count for a little more than fine ones. A
            // shade from 0 to 1 then mixes from 0.15 to 0.75, so neither green appears pure.
            const float shade = 0.55f * TileNoise(fx, fy, 40, 10, 11) + 0.45f * TileNoise(fx, fy, 40, 5, 12);
            Colour colour = Mix(kGrassDark, kGrassLight, 0.15f + 0.6f * shade);
            // short blades: a light tip over a dark root
            if (Hash01(x, y, 13) > 0.94f)
                colour = Scale(colour, 1.25f);
            else if (Hash01(x, (y + 39) % 40, 13) > 0.94f)
                colour = Scale(colour, 0.8f);
            // a faint seam marks the squares
            if (x == 0 || y == 0)
                colour = Scale(colour, 1.06f);
            // Together with the lighter first row and column this draws the seam. The corners
            // where both meet get both factors, 1.06 * 0.9.
            if (x == 39 || y == 39)
                colour = Scale(colour, 0.9f);
            canvas.Set(x, y, colour);
        }
    }
    // a few tiny flowers
    const int flowers[][2] = { { 9, 12 }, { 29, 31 }, { 31, 7 } };
    // Matched to `flowers` by index; the loop's count of 3 must follow if either list changes.
    const Colour petals[] = { Rgb(250, 240, 120), Rgb(250, 250, 250), Rgb(240, 170, 200) };
    for (int i = 0; i < 3; ++i) {
        const float x = static_cast<float>(flowers[i][0]);
        const float y = static_cast<float>(flowers[i][1]);
        canvas.Fill(shapes::Circle(x, y, 1.6f), petals[i]);
        canvas.Fill(shapes::Circle(x, y, 0.6f), Rgb(230, 150, 40));
    }
    return canvas;
}

// Noise from 0 to 1 gives factors from 0.91 to 1.09, so the base colour stays the average.
Colour StoneAt(float x, float y, uint32_t seed, const Colour& base)
{
    const float grain = TileNoise(x, y, 40, 4, seed) - 0.5f;
    return Scale(base, 1.0f + 0.18f * grain);
}

// A stone wall seen from the front and a little from above: its cap lies over the lower part of the
// square above, its face fills its own square. Nothing is drawn above the cap.
Canvas DrawWall()
{
    Canvas canvas(40, 80);
    // Rows 30 to 39 are the cap and 40 to 79 the face; the loop starts here, so the rows above
    // keep what a new canvas holds.
    const int capTop = 30;
    const Colour capColour = Rgb(168, 170, 186);
    const Colour mortar = Rgb(64, 62, 74);
    for (int y = capTop; y < 80; ++y) {
        for (int x = 0; x < 40; ++x) {
            const float fx = static_cast<float>(x);
            const float fy = static_cast<float>(y);
            Colour colour;
            if (y < 40) {
                // The cap's grain, replaced by a dark line in its first row, lightened in the
                // second and darkened in the last two, where it bends into the face.
                colour = StoneAt(fx, fy, 21, capColour);
                if (y == capTop)
                    colour = Scale(capColour, 0.55f);
                else if (y == capTop + 1)
                    colour = Scale(colour, 1.2f);
                else if (y >= 38)
                    colour = Scale(colour, 0.72f);
            } else {
                // Four courses of ten rows with bricks 20 wide, every second course moved by half
                // a brick. At x 15, y 55: course 1, row 5 in it, shift 10, brick 1, column 5 in
                // that brick.
                const int course = (y - 40) / 10;
                const int inCourse = (y - 40) % 10;
                const int shift = course % 2 == 0 ? 0 : 10;
                const int brick = (x + shift) / 20;
                const int inBrick = (x + shift) % 20;
                // Hashed from the brick's and the course's number, not from the pixel, so that a
                // brick has one tint all over.
                const float tint = 0.88f + 0.2f * Hash01(brick + course * 7, course, 22);
                const Colour brickColour = Scale(Rgb(132, 130, 148), tint);
                // The order settles the corners: mortar goes first, then the light top and left
                // edges, then the dark bottom and right ones, and grain fills what remains.
                if (inCourse == 9 || inBrick == 19)
                    colour = mortar;
                else if (inCourse == 0 || inBrick == 0)
                    colour = Scale(brickColour, 1.18f);
                else if (inCourse == 8 || inBrick == 18)
                    colour = Scale(brickColour, 0.78f);
                else
                    colour = StoneAt(fx, fy, 23, brickColour);
                // the foot of the wall lies in shadow
                if (y >= 76)
                    colour = Scale(colour, 0.7f + 0.05f * static_cast<float>(79 - y));
            }
            canvas.Set(x, y, colour);
        }
    }
    // moss in a few joints
    canvas.Fill(shapes::Ellipse(6, 69.5f, 3.5f, 1.3f), Rgb(70, 128, 56));
    // Like the patch before it at 69.5, this one is centred on a row of mortar: 59 and 69 are the
    // last rows of their courses.
    canvas.Fill(shapes::Ellipse(31, 59.5f, 2.5f, 1.1f), Rgb(70, 128, 56));
    return canvas;
}

Canvas DrawCrate()
{
    Canvas canvas(40, 40);
    const Colour wood = Rgb(186, 126, 62);
    const Colour frame = Rgb(138, 86, 40);
    const auto grain = [wood](float x, float y) {
        // The sine runs down the picture and the noise shifts its phase, so the lines of the grain
        // lie across and waver. `stripes` stays from 0 to 1, the factor from 0.9 to 1.06.
        const float stripes = 0.5f + 0.5f * std::sin(y * 1.7f + 3.0f * TileNoise(x, y, 40, 8, 31));
        return Scale(wood, 0.9f + 0.16f * stripes);
    };
    const auto body = shapes::Box(2, 2, 38, 38, 2);
    canvas.FillOutlined(body, grain, kRim, 1.3f);
    // planks
    for (float y : { 14.0f, 26.0f })
        canvas.Fill(shapes::Box(3, y - 0.6f, 37, y + 0.6f), Scale(wood, 0.6f));
    // the frame and its brace
    const auto border = shapes::Subtract(shapes::Box(2, 2, 38, 38, 2), shapes::Box(8, 8, 32, 32));
    canvas.Fill(border, [frame](float x, float y) { return Scale(frame, 0.95f + 0.1f * TileNoise(x, y, 40, 4, 32)); });
    // Light on the frame's outer top edge and dark at its bottom make it stand out. The inner
    // edges further down have it the other way round, so the panel looks sunk.
    canvas.Fill(shapes::Box(2, 2, 38, 3.2f), Scale(frame, 1.3f));
    canvas.Fill(shapes::Box(2, 36.8f, 38, 38), Scale(frame, 0.7f));
    canvas.Fill(shapes::Intersect(shapes::Capsule(8, 32, 32, 8, 3.2f), shapes::Box(8, 8, 32, 32)), frame);
    // The brace runs from bottom left to top right along x + y = 40, so the test splits it
    // lengthwise: (19, 19) is on the lighter, upper side. The intersection keeps its round ends
    // off the frame.
    canvas.Fill(shapes::Intersect(shapes::Capsule(8, 32, 32, 8, 3.2f), shapes::Box(8, 8, 32, 32)),
                [frame](float x, float y) { return Scale(frame, x + y < 40 ? 1.15f : 0.95f); });
    canvas.Fill(shapes::Box(8, 8, 32, 8.8f), Scale(frame, 0.6f));
    canvas.Fill(shapes::Box(8, 31.2f, 32, 32), Scale(frame, 1.2f));
    // nails
    for (float x : { 5.0f, 35.0f })
        for (float y : { 5.0f, 35.0f }) {
            canvas.Fill(shapes::Circle(x, y, 1.4f), Rgb(90, 90, 96));
            // Shifted up and to the left, the side the light comes from.
            canvas.Fill(shapes::Circle(x - 0.4f, y - 0.4f, 0.6f), Rgb(210, 210, 220));
        }
    return canvas;
}

void DrawItemPlate(Canvas& canvas, const Colour& light, const Colour& dark)
{
    const auto plate = shapes::Box(4, 4, 36, 36, 8);
    // The colour runs from `light` at the plate's top, y 4, to `dark` at its bottom, y 36.
    canvas.FillOutlined(plate, [=](float, float y) { return Mix(light, dark, (y - 4) / 32); }, kRim, 1.4f);
    // Taking away a box that starts 2 lower leaves only a thin bright strip along the top.
    canvas.Fill(shapes::Subtract(shapes::Box(6, 6, 34, 34, 6), shapes::Box(6, 8, 34, 36, 6)), Scale(light, 1.35f));
}

// The bars are joined into one shape first, so the outline runs round the whole plus and not
// across its middle.
void DrawPlus(Canvas& canvas, float cx, float cy, float size)
{
    const auto plus = shapes::Union(shapes::Box(cx - size, cy - size * 0.3f, cx + size, cy + size * 0.3f, 0.8f),
                                    shapes::Box(cx - size * 0.3f, cy - size, cx + size * 0.3f, cy + size, 0.8f));
    canvas.FillOutlined(plus, Rgb(255, 255, 255), kRim, 1.0f);
}

Canvas DrawMoreBombItem()
{
    Canvas canvas(40, 40);
    DrawItemPlate(canvas, Rgb(110, 170, 255), Rgb(40, 80, 200));
    // Place and size match the plate, which spans 4 to 36.
    DrawMoreBombIcon(canvas, 4, 4, 32);
    return canvas;
}

Canvas DrawPowerItem()
{
    Canvas canvas(40, 40);
    DrawItemPlate(canvas, Rgb(255, 190, 90), Rgb(210, 70, 30));
    DrawPowerIcon(canvas, 4, 4, 32);
    return canvas;
}

}  // namespace

// Laid out on a grid of 32 units. The plus overlaps the bomb's lower right and therefore comes
// second.
void DrawMoreBombIcon(Canvas& canvas, float left, float top, float size)
{
    const float unit = size / 32;
    DrawBomb(canvas, left + 14 * unit, top + 18 * unit, 8.5f * unit, false);
    DrawPlus(canvas, left + 25 * unit, top + 24 * unit, 4.5f * unit);
}

void DrawPowerIcon(Canvas& canvas, float left, float top, float size)
{
    const float unit = size / 32;
    // Turns grid units into canvas points, so the flame's corners can be written once for every
    // size.
    const auto at = [=](float x, float y) { return std::pair { left + x * unit, top + y * unit }; };
    const auto outer = shapes::Polygon({ at(16, 3), at(21, 10), at(25, 9), at(25.5f, 17), at(24, 24), at(16, 29), at(8, 24),
                                         at(6.5f, 17), at(9, 11), at(12, 13) });
    const auto inner = shapes::Polygon({ at(16, 12), at(19.5f, 17), at(20, 22), at(16, 26), at(12, 22), at(12.5f, 17) });
    // The gradient ends at 0.9 of the size, 28.8 units down, close to the flame's lowest corner at
    // 29, so the flame uses nearly the whole range.
    canvas.FillOutlined(outer, [=](float, float y) { return Mix(Rgb(255, 230, 80), Rgb(240, 80, 20), (y - top) / (size * 0.9f)); },
                        kRim, 1.2f);
    canvas.Fill(inner, Rgb(255, 250, 200));
    DrawPlus(canvas, left + 26 * unit, top + 25 * unit, 4.0f * unit);
}

void AddGroundPictures(std::vector<NamedPicture>& pictures)
{
    pictures.push_back({ "grass.bmp", DrawGrass() });
    pictures.push_back({ "wall.bmp", DrawWall() });
    pictures.push_back({ "crate.bmp", DrawCrate() });
    pictures.push_back({ "item_bomb.bmp", DrawMoreBombItem() });
    pictures.push_back({ "item_power.bmp", DrawPowerItem() });
}
