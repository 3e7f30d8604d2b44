#include <string>

#include "Pictures.h"

namespace {

const Colour kRim = Rgb(20, 16, 30);
const Colour kGold = Rgb(246, 196, 70);
const Colour kInk = Rgb(236, 236, 246);
const Colour kSoftInk = Rgb(176, 180, 210);
const Colour kKeyFace = Rgb(226, 228, 240);
const Colour kKeyInk = Rgb(34, 34, 52);

constexpr int kWidth = 160;
constexpr int kHeight = 600;
// The panel stands 5 pixels past the screen's right edge: the frame and the cards are laid out in
// the part that shows.
constexpr int kShown = 155;

void DrawBackdrop(Canvas& canvas)
{
    const Colour top = Rgb(34, 40, 78);
    const Colour bottom = Rgb(22, 20, 44);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const float grain = 0.04f * (Hash01(x, y, 51) - 0.5f);
            canvas.Set(x, y, Scale(Mix(top, bottom, static_cast<float>(y) / kHeight), 1.0f + grain));
        }
    const auto frame = shapes::Subtract(shapes::Box(3, 3, kShown - 3, kHeight - 3, 8), shapes::Box(5, 5, kShown - 5, kHeight - 5, 7));
    canvas.Fill(frame, kGold);
}

void DrawCentred(Canvas& canvas, TextPainter& text, const std::string& line, int y, int size, const Colour& colour, bool bold)
{
    text.Draw(canvas, line, (kShown - text.Width(line, size, bold)) / 2, y, size, colour, bold);
}

// A section card with its heading; returns the top of its content.
int DrawSection(Canvas& canvas, TextPainter& text, const std::string& heading, int top, int bottom, const Colour& accent)
{
    canvas.FillOutlined(shapes::Box(10, static_cast<float>(top), kShown - 10, static_cast<float>(bottom), 6), Rgb(44, 50, 96), kRim, 1.2f);
    canvas.Fill(shapes::Box(10, static_cast<float>(top), kShown - 10, static_cast<float>(top + 22), 6), accent);
    canvas.Fill(shapes::Box(10, static_cast<float>(top + 16), kShown - 10, static_cast<float>(top + 22)), accent);
    DrawCentred(canvas, text, heading, top + 2, 14, Rgb(255, 255, 255), true);
    return top + 28;
}

// A key cap with its label; returns its right edge.
int DrawKey(Canvas& canvas, TextPainter& text, const std::string& label, int left, int top, int minWidth = 22)
{
    const int size = 11;
    const int width = std::max(minWidth, text.Width(label, size, true) + 10);
    const float l = static_cast<float>(left);
    const float t = static_cast<float>(top);
    const float r = static_cast<float>(left + width);
    canvas.FillOutlined(shapes::Box(l, t, r, t + 21, 4), Rgb(140, 142, 166), kRim, 1.1f);
    canvas.Fill(shapes::Box(l + 1.5f, t + 1, r - 1.5f, t + 17, 3.5f), [=](float, float y) { return Mix(Rgb(250, 250, 255), kKeyFace, (y - t) / 16); });
    text.Draw(canvas, label, left + (width - text.Width(label, size, true)) / 2, top + 2, size, kKeyInk, true);
    return left + width;
}

void DrawKeyLine(Canvas& canvas, TextPainter& text, const std::string& key, const std::string& meaning, int top)
{
    const int right = DrawKey(canvas, text, key, 18, top, 34);
    text.Draw(canvas, meaning, right + 10, top + 1, 13, kInk);
}

// Four keys in the shape of a cross: up on top, left, down and right below.
void DrawKeyCross(Canvas& canvas, TextPainter& text, const std::string& up, const std::string& left, const std::string& down,
                  const std::string& right, int centreX, int top)
{
    DrawKey(canvas, text, up, centreX - 11, top);
    DrawKey(canvas, text, left, centreX - 36, top + 24);
    DrawKey(canvas, text, down, centreX - 11, top + 24);
    DrawKey(canvas, text, right, centreX + 14, top + 24);
}

}  // namespace

void AddPanelPicture(std::vector<NamedPicture>& pictures, TextPainter& text)
{
    Canvas canvas(kWidth, kHeight);
    DrawBackdrop(canvas);

    // title
    DrawBomb(canvas, kShown / 2, 34, 15, false);
    DrawCentred(canvas, text, "KABLOOM", 56, 24, kGold, true);
    DrawCentred(canvas, text, "炸 弹 对 决", 86, 14, kInk, false);

    int y = DrawSection(canvas, text, "游戏", 108, 258, Rgb(96, 104, 170));
    DrawKeyLine(canvas, text, "F1", "新地图", y);
    DrawKeyLine(canvas, text, "F2", "开始", y + 24);
    DrawKeyLine(canvas, text, "F3", "暂停 / 继续", y + 48);
    DrawKeyLine(canvas, text, "F4", "单人 / 双人", y + 72);
    DrawKeyLine(canvas, text, "Esc", "退出", y + 96);

    y = DrawSection(canvas, text, "红方", 264, 390, Rgb(200, 48, 48));
    DrawCharacterHead(canvas, true, 32, static_cast<float>(y + 24), 1.0f);
    DrawKeyCross(canvas, text, "↑", "←", "↓", "→", 106, y);
    text.Draw(canvas, "放炸弹", 18, y + 50, 13, kInk);
    int right = DrawKey(canvas, text, "右Ctrl", 66, y + 48);
    text.Draw(canvas, "双人", right + 5, y + 50, 12, kSoftInk);
    right = DrawKey(canvas, text, "空格", 66, y + 72);
    text.Draw(canvas, "单人", right + 5, y + 74, 12, kSoftInk);

    y = DrawSection(canvas, text, "绿方", 396, 500, Rgb(40, 150, 66));
    DrawCharacterHead(canvas, false, 32, static_cast<float>(y + 28), 1.0f);
    DrawKeyCross(canvas, text, "E", "S", "D", "F", 106, y);
    text.Draw(canvas, "放炸弹", 18, y + 50, 13, kInk);
    DrawKey(canvas, text, "空格", 66, y + 48);

    y = DrawSection(canvas, text, "道具", 506, 592, Rgb(190, 130, 40));
    DrawMoreBombIcon(canvas, 14, static_cast<float>(y - 3), 28);
    right = 48 + text.Draw(canvas, "炸弹 +1", 48, y + 2, 13, kInk);
    text.Draw(canvas, "多放一颗", right + 6, y + 3, 12, kSoftInk);
    DrawPowerIcon(canvas, 14, static_cast<float>(y + 25), 28);
    right = 48 + text.Draw(canvas, "火力 +1", 48, y + 30, 13, kInk);
    text.Draw(canvas, "炸得更远", right + 6, y + 31, 12, kSoftInk);

    pictures.push_back({ "panel.bmp", std::move(canvas) });
}
