/*
 * Paints the two players in code and adds them to a list of named pictures, 16 in all: two
 * outfits, two frames, four directions. DrawFigure stacks legs, arms, body and head on a canvas of
 * 40 by 80, and the order matters because later fills cover earlier ones. The left pictures are
 * mirrored from the right ones. DrawHead also serves DrawCharacterHead, which puts a head alone on
 * another canvas at any size.
 */
#include <cmath>

#include "Pictures.h"

namespace {

const Colour kRim = Rgb(30, 20, 24);
const Colour kSkin = Rgb(255, 212, 168);
const Colour kEye = Rgb(28, 30, 52);

// FaceLeft has no drawing of its own: DrawFigure and DrawHead would show it from the front, as
// they do FaceDown.
enum Facing { FaceLeft = 0, FaceRight = 1, FaceUp = 2, FaceDown = 3 };

// What tells the two characters apart: red wears a cap with a visor, green a bobble hat and a scarf.
struct Outfit {
    // Chooses the headgear, the scarf, the fringe and the prefix of the file names, not just
    // colours.
    bool red;
    Colour shirt;
    Colour trousers;
    Colour shoes;
    Colour hat;
    // Serves three parts: red's badge, and green's hat band and scarf.
    Colour hatBand;
    Colour hair;
};

const Outfit kRed { true, Rgb(222, 44, 44), Rgb(52, 74, 160), Rgb(96, 56, 34), Rgb(230, 36, 40), Rgb(255, 255, 255), Rgb(110, 62, 30) };
const Outfit kGreen { false, Rgb(52, 178, 74), Rgb(120, 84, 48), Rgb(60, 44, 36), Rgb(40, 160, 64), Rgb(250, 220, 70), Rgb(250, 214, 90) };

// Light falls from the left: the factor goes from 1.08 at `left` through 0.97 in the middle to
// 0.86 at `right`. The two edges must differ, as their distance is the divisor.
Colour Shaded(const Colour& colour, float x, float left, float right)
{
    return Scale(colour, 1.08f - 0.22f * (x - left) / (right - left));
}

// The hip lies at y 64, above the body's lower edge at 67, so a body drawn afterwards hides the
// joint. The shoe comes second to cover the end of the trouser leg.
void DrawLeg(Canvas& canvas, const Outfit& outfit, float hipX, float footX, float footY)
{
    canvas.FillOutlined(shapes::Capsule(hipX, 64, footX, footY - 2, 3.4f), outfit.trousers, kRim);
    canvas.FillOutlined(shapes::Ellipse(footX, footY, 4.6f, 2.8f), outfit.shoes, kRim);
}

// The sleeve is a little darker than the shirt, so that an arm lying over the body still shows.
void DrawArm(Canvas& canvas, const Outfit& outfit, float shoulderX, float handX, float handY)
{
    canvas.FillOutlined(shapes::Capsule(shoulderX, 54, handX, handY, 3.0f), Scale(outfit.shirt, 0.9f), kRim);
    canvas.FillOutlined(shapes::Circle(handX, handY + 1, 2.8f), kSkin, kRim);
}

// The scarf goes on last, over the shirt's top edge. The head, centred at y 37 with a radius of
// 13, reaches down to 50 and covers the scarf's upper rows when it is drawn after the body.
void DrawBody(Canvas& canvas, const Outfit& outfit, float left, float right)
{
    canvas.FillOutlined(shapes::Box(left, 49, right, 67, 6), [=](float x, float) { return Shaded(outfit.shirt, x, left, right); }, kRim);
    canvas.Fill(shapes::Box(left + 0.5f, 63, right - 0.5f, 65.5f), Scale(outfit.trousers, 0.8f));
    if (!outfit.red)  // green's scarf
        canvas.FillOutlined(shapes::Box(left + 1, 48, right - 1, 53, 2.5f), outfit.hatBand, kRim, 1.0f);
}

// Head, hair and hat; `facing` decides where the face and the visor point.
void DrawHead(Canvas& canvas, const Outfit& outfit, int facing, float cx, float cy, float s)
{
    // Every offset and radius below is multiplied by `s`, so the head keeps its proportions; the
    // outline widths are not, and stay the same at any size.
    const auto head = shapes::Circle(cx, cy, 13 * s);
    canvas.FillOutlined(head, kSkin, kRim, 1.3f);
    const bool side = facing == FaceRight;
    const bool back = facing == FaceUp;
    // hair showing below the hat
    if (back) {
        // The hair's circle is smaller than the head's, 12.2 against 13, which leaves the outline
        // visible. The box cuts off its lower part, so from behind skin shows only at the neck.
        canvas.Fill(shapes::Intersect(shapes::Circle(cx, cy, 12.2f * s), shapes::Box(cx - 14 * s, cy - 14 * s, cx + 14 * s, cy + 9 * s)), outfit.hair);
    } else if (side) {
        canvas.Fill(shapes::Intersect(shapes::Circle(cx, cy, 12.2f * s), shapes::Box(cx - 14 * s, cy - 14 * s, cx - 2 * s, cy + 7 * s, 3 * s)), outfit.hair);
    } else {
        // The hat's dome ends at 3.5 above the centre and this hair at 2 above it, so a narrow
        // strip stays in sight.
        canvas.Fill(shapes::Intersect(shapes::Circle(cx, cy, 12.2f * s), shapes::Box(cx - 14 * s, cy - 14 * s, cx + 14 * s, cy - 2 * s)), outfit.hair);
        if (!outfit.red)  // green's fringe
            for (float x : { -7.0f, -2.5f, 2.5f, 7.0f })
                canvas.Fill(shapes::Circle(cx + x * s, cy - 2.5f * s, 2.6f * s), outfit.hair);
    }
    // the hat
    const auto dome = shapes::Intersect(shapes::Circle(cx, cy - 0.5f * s, 13.6f * s), shapes::Box(cx - 15 * s, cy - 15 * s, cx + 15 * s, cy - 3.5f * s));
    // With a radius of 13.6 the dome stands out a little over the head and covers its outline.
    canvas.FillOutlined(dome, [&](float x, float) { return Shaded(outfit.hat, x, cx - 14 * s, cx + 14 * s); }, kRim, 1.3f);
    // Red's visor follows the view: it points right from the side, lies across the brow from the
    // front, and is not drawn from behind. Green's band and bobble look the same from every side.
    if (outfit.red) {
        if (side)
            canvas.FillOutlined(shapes::Capsule(cx + 4 * s, cy - 4 * s, cx + 17 * s, cy - 3 * s, 2.0f * s), Scale(outfit.hat, 0.75f), kRim, 1.1f);
        else if (!back)
            canvas.FillOutlined(shapes::Ellipse(cx, cy - 3.5f * s, 12.5f * s, 3.0f * s), Scale(outfit.hat, 0.75f), kRim, 1.1f);
        // the white badge
        const float badgeX = side ? cx + 3 * s : cx;
        if (!back)
            canvas.FillOutlined(shapes::Circle(badgeX, cy - 9.5f * s, 3.0f * s), outfit.hatBand, kRim, 0.9f);
    } else {
        canvas.FillOutlined(shapes::Box(cx - 13.2f * s, cy - 6.5f * s, cx + 13.2f * s, cy - 2.5f * s, 1.5f * s), outfit.hatBand, kRim, 1.1f);
        canvas.FillOutlined(shapes::Circle(cx, cy - 15 * s, 4.2f * s), Rgb(255, 250, 240), kRim, 1.2f);
    }
    // Seen from behind, the head is finished: all that follows belongs to the face.
    if (back)
        return;
    // the face
    if (side) {
        // The nose sits on the head's edge, 13 from the centre, so half of it breaks the outline
        // of the profile.
        canvas.FillOutlined(shapes::Circle(cx + 13 * s, cy + 3 * s, 2.2f * s), kSkin, kRim, 1.0f);
        canvas.Fill(shapes::Ellipse(cx + 6.5f * s, cy + 1.5f * s, 2.0f * s, 3.0f * s), kEye);
        canvas.Fill(shapes::Circle(cx + 7 * s, cy + 0.2f * s, 0.8f * s), Rgb(255, 255, 255));
        canvas.Fill(shapes::Ellipse(cx + 3.5f * s, cy + 6.5f * s, 2.4f * s, 1.4f * s), Rgb(250, 160, 150));
        canvas.Fill(shapes::Capsule(cx + 8 * s, cy + 8 * s, cx + 10.5f * s, cy + 7.5f * s, 0.7f * s), Rgb(150, 60, 60));
    } else {
        for (float x : { -5.0f, 5.0f }) {
            canvas.Fill(shapes::Ellipse(cx + x * s, cy + 2 * s, 2.2f * s, 3.2f * s), kEye);
            // The shift of 0.7 is added after the side is chosen, so both glints lie to the right
            // of their eyes, as from one light, and are not mirrored.
            canvas.Fill(shapes::Circle(cx + (x + 0.7f) * s, cy + 0.6f * s, 0.9f * s), Rgb(255, 255, 255));
            canvas.Fill(shapes::Ellipse(cx + x * 1.6f * s, cy + 7 * s, 2.2f * s, 1.3f * s), Rgb(250, 160, 150));
        }
        canvas.Fill(shapes::Capsule(cx - 2 * s, cy + 8 * s, cx + 2 * s, cy + 8 * s, 0.8f * s), Rgb(150, 60, 60));
    }
}

// One picture facing right, up or down (left is the mirror of right). Frame 1 is the stance shown
// while walking on; frame 2 is a stride, shown for the step after a turn.
Canvas DrawFigure(const Outfit& outfit, int facing, int frame)
{
    Canvas canvas(40, 80);
    const bool stride = frame == 2;
    if (facing == FaceRight) {
        // Half the spread of the walk: the feet stand at 15 and 25 in the stance, at 12.5 and 27.5
        // in the stride.
        const float reach = stride ? 5.5f : 3.0f;
        // Painted from back to front: the far arm and the legs go under the body, the near arm
        // over it.
        DrawArm(canvas, outfit, 19, 19 - reach, 61);
        DrawLeg(canvas, outfit, 18, 18 - reach, 76);
        DrawLeg(canvas, outfit, 22, 22 + reach, 76);
        DrawBody(canvas, outfit, 12.5f, 27.5f);
        DrawArm(canvas, outfit, 21, 21 + reach, 61);
        DrawHead(canvas, outfit, facing, 21, 37, 1);
        return canvas;
    }
    // In a stride the foot and hand on the picture's left rise by 2.5 while the other hand drops
    // by 1; in the stance both sides are level.
    const float lift = stride ? 2.5f : 0;
    DrawLeg(canvas, outfit, 16, 15.5f, 76 - lift);
    DrawLeg(canvas, outfit, 24, 24.5f, 76);
    // Seen from the front or behind, both arms come before the body, which then covers their
    // shoulders.
    DrawArm(canvas, outfit, 11.5f, 8.5f, 61 - lift);
    DrawArm(canvas, outfit, 28.5f, 31.5f, stride ? 62 : 61);
    DrawBody(canvas, outfit, 10.5f, 29.5f);
    DrawHead(canvas, outfit, facing, 20, 37, 1);
    return canvas;
}

// Column x goes to width - 1 - x: in a picture 40 wide, 0 becomes 39 and 12 becomes 27. The
// shading turns over as well, so a figure facing left is lighter on its right.
Canvas Mirrored(const Canvas& source)
{
    Canvas mirrored(source.Width(), source.Height());
    for (int y = 0; y < source.Height(); ++y)
        for (int x = 0; x < source.Width(); ++x)
            mirrored.Set(source.Width() - 1 - x, y, source.At(x, y));
    return mirrored;
}

}  // namespace

void DrawCharacterHead(Canvas& canvas, bool red, float cx, float cy, float scale)
{
    DrawHead(canvas, red ? kRed : kGreen, FaceDown, cx, cy, scale);
}

void AddCharacterPictures(std::vector<NamedPicture>& pictures)
{
    for (const Outfit* outfit : { &kRed, &kGreen }) {
        const std::string prefix = outfit->red ? "red_" : "green_";
        for (int frame = 1; frame <= 2; ++frame) {
            const std::string number = std::to_string(frame);
            pictures.push_back({ prefix + "up" + number + ".bmp", DrawFigure(*outfit, FaceUp, frame) });
            pictures.push_back({ prefix + "down" + number + ".bmp", DrawFigure(*outfit, FaceDown, frame) });
            // Drawn once and used twice, so left and right cannot drift apart.
            const Canvas right = DrawFigure(*outfit, FaceRight, frame);
            pictures.push_back({ prefix + "left" + number + ".bmp", Mirrored(right) });
            pictures.push_back({ prefix + "right" + number + ".bmp", right });
        }
    }
}
