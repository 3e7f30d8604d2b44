/*
 * Paints the same side panel twice, once for each word table, and appends the finished canvases to
 * the caller's list. DrawPanel works from back to front: backdrop, title, then four cards at fixed
 * pixel rows. DrawSection hands back the first free row of a card, and what the card holds is
 * placed by offsets from that row. Labels are measured before they are placed, so a longer one can
 * widen its key and push the note beside it to the right.
 */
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
            // The cast comes before the division: as integers, y / kHeight would be 0 on each row
            // and the gradient would vanish. The last row mixes at 599 / 600.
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
    // Squares off the heading band's lower corners: the rounded box before it curves in over its
    // last 6 rows, and this one covers those, top + 16 to top + 22.
    canvas.Fill(shapes::Box(10, static_cast<float>(top + 16), kShown - 10, static_cast<float>(top + 22)), accent);
    DrawCentred(canvas, text, heading, top + 2, 14, Rgb(255, 255, 255), true);
    return top + 28;
}

// A key cap with its label; returns its right edge.
int DrawKey(Canvas& canvas, TextPainter& text, const std::string& label, int left, int top, int minWidth = 22)
{
    const int size = 11;
    // Leaves 5 pixels on each side of the label: one 30 wide makes a cap of 40, one 8 wide stays
    // at the default minimum of 22.
    const int width = std::max(minWidth, text.Width(label, size, true) + 10);
    const float l = static_cast<float>(left);
    const float t = static_cast<float>(top);
    const float r = static_cast<float>(left + width);
    canvas.FillOutlined(shapes::Box(l, t, r, t + 21, 4), Rgb(140, 142, 166), kRim, 1.1f);
    // The face stops 4 rows short of the cap's bottom, so the darker cap shows below it as an
    // edge.
    canvas.Fill(shapes::Box(l + 1.5f, t + 1, r - 1.5f, t + 17, 3.5f), [=](float, float y) { return Mix(Rgb(250, 250, 255), kKeyFace, (y - t) / 16); });
    text.Draw(canvas, label, left + (width - text.Width(label, size, true)) / 2, top + 2, size, kKeyInk, true);
    return left + width;
}

void DrawKeyLine(Canvas& canvas, TextPainter& text, const std::string& key, const std::string& meaning, int top)
{
    // The minimum of 34 lines the meanings up at x = 62 (18 + 34 + 10) as long as the label is at
    // most 24 wide.
    const int right = DrawKey(canvas, text, key, 18, top, 34);
    text.Draw(canvas, meaning, right + 10, top + 1, 13, kInk);
}

// Four keys in the shape of a cross: up on top, left, down and right below.
void DrawKeyCross(Canvas& canvas, TextPainter& text, const std::string& up, const std::string& left, const std::string& down,
                  const std::string& right, int centreX, int top)
{
    // Caps 22 wide at steps of 25 leave gaps of 3 pixels, as do rows 21 high at steps of 24. This
    // holds for labels up to 12 wide; a wider one grows its cap to the right only.
    DrawKey(canvas, text, up, centreX - 11, top);
    DrawKey(canvas, text, left, centreX - 36, top + 24);
    DrawKey(canvas, text, down, centreX - 11, top + 24);
    DrawKey(canvas, text, right, centreX + 14, top + 24);
}

// The words of the panel in one language.
struct PanelWords {
    const char* file;
    const char* subtitle;
    const char* game;
    const char* newMap;
    const char* start;
    const char* pause;
    const char* players;
    const char* quit;
    const char* red;
    const char* green;
    const char* bomb;
    const char* rightCtrl;
    const char* space;
    const char* twoPlayers;
    const char* onePlayer;
    const char* items;
    const char* moreBombs;
    const char* moreBombsNote;
    const char* morePower;
    const char* morePowerNote;
};

// Words are matched to fields by position alone. All are const char*, so one put in out of order
// still compiles and shows up in the wrong place.
const PanelWords kChinese { "panel.bmp", "炸 弹 对 决", "游戏", "新地图", "开始", "暂停 / 继续", "单人 / 双人", "退出", "红方",
                            "绿方", "放炸弹", "右Ctrl", "空格", "双人", "单人", "道具", "炸弹 +1", "多放一颗", "火力 +1",
                            "炸得更远" };
const PanelWords kEnglish { "en/panel.bmp", "BOMB  DUEL", "Game", "New map", "Start", "Pause / go on", "1 / 2 players",
                            "Quit", "Red", "Green", "Bomb", "R Ctrl", "Space", "2 pl.", "1 pl.", "Items", "Bombs +1", "",
                            "Reach +1", "" };

// A note after an item's name, where the language has room for one.
void DrawNote(Canvas& canvas, TextPainter& text, const std::string& note, int x, int y)
{
    if (!note.empty())
        text.Draw(canvas, note, x, y, 12, kSoftInk);
}

void DrawPanel(std::vector<NamedPicture>& pictures, TextPainter& text, const PanelWords& words)
{
    Canvas canvas(kWidth, kHeight);
    DrawBackdrop(canvas);

    // title
    DrawBomb(canvas, kShown / 2, 34, 15, false);
    DrawCentred(canvas, text, "KABLOOM", 56, 24, kGold, true);
    DrawCentred(canvas, text, words.subtitle, 86, 14, kInk, false);

    int y = DrawSection(canvas, text, words.game, 108, 258, Rgb(96, 104, 170));
    DrawKeyLine(canvas, text, "F1", words.newMap, y);
    DrawKeyLine(canvas, text, "F2", words.start, y + 24);
    DrawKeyLine(canvas, text, "F3", words.pause, y + 48);
    DrawKeyLine(canvas, text, "F4", words.players, y + 72);
    DrawKeyLine(canvas, text, "Esc", words.quit, y + 96);

    y = DrawSection(canvas, text, words.red, 264, 390, Rgb(200, 48, 48));
    DrawCharacterHead(canvas, true, 32, static_cast<float>(y + 24), 1.0f);
    DrawKeyCross(canvas, text, "↑", "←", "↓", "→", 106, y);
    text.Draw(canvas, words.bomb, 18, y + 50, 13, kInk);
    int right = DrawKey(canvas, text, words.rightCtrl, 66, y + 48);
    text.Draw(canvas, words.twoPlayers, right + 5, y + 50, 12, kSoftInk);
    right = DrawKey(canvas, text, words.space, 66, y + 72);
    text.Draw(canvas, words.onePlayer, right + 5, y + 74, 12, kSoftInk);

    y = DrawSection(canvas, text, words.green, 396, 500, Rgb(40, 150, 66));
    DrawCharacterHead(canvas, false, 32, static_cast<float>(y + 28), 1.0f);
    DrawKeyCross(canvas, text, "E", "S", "D", "F", 106, y);
    text.Draw(canvas, words.bomb, 18, y + 50, 13, kInk);
    DrawKey(canvas, text, words.space, 66, y + 48);

    y = DrawSection(canvas, text, words.items, 506, 592, Rgb(190, 130, 40));
    // The two icons, 28 high at y - 3 and y + 25, meet without a gap; with y = 534 they end at
    // 587, inside the card's 592.
    DrawMoreBombIcon(canvas, 14, static_cast<float>(y - 3), 28);
    // The result of text.Draw serves as the width drawn, so adding the start of 48 gives the x
    // where the words end.
    right = 48 + text.Draw(canvas, words.moreBombs, 48, y + 2, 13, kInk);
    DrawNote(canvas, text, words.moreBombsNote, right + 6, y + 3);
    DrawPowerIcon(canvas, 14, static_cast<float>(y + 25), 28);
    right = 48 + text.Draw(canvas, words.morePower, 48, y + 30, 13, kInk);
    DrawNote(canvas, text, words.morePowerNote, right + 6, y + 31);

    pictures.push_back({ words.file, std::move(canvas) });
}

}  // namespace

void AddPanelPictures(std::vector<NamedPicture>& pictures, TextPainter& text)
{
    DrawPanel(pictures, text, kChinese);
    DrawPanel(pictures, text, kEnglish);
}
