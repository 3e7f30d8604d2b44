/*
 * Draws the guide over the frame: banners for prompt, pause and result, bars with bomb counts,
 * rings around squares, and key names on the panel's caps. GuideOf turns the game state into a
 * GuideScene, DrawGuide paints it, and GuideRects lists the areas painted, which TilesBetween uses
 * to repaint when the guide changes. The last two must stay in step, because anything drawn
 * without a listed rectangle could remain on screen after it is gone. PanelKeyRects and
 * DrawPanelKeys keep in step by sharing ForEachCap.
 */
#include "graphics/Guide.h"

#include <algorithm>
#include <optional>

#include "graphics/GuideTexts.h"
#include "graphics/Texts.h"

namespace {

constexpr uint32_t kBannerEdge = 0xF6C446;   // the panel's gold
constexpr uint32_t kBannerFace = 0x1C1A34;
constexpr uint32_t kRedBar = 0xC83030;
constexpr uint32_t kGreenBar = 0x289642;
constexpr platform::Rgb kInk{ 255, 255, 255 };
constexpr platform::Rgb kGold{ 246, 196, 70 };
constexpr int32_t kLineHeight = 24;
constexpr int32_t kFieldCentreX = 340;      // the field spans x 40 to 640

// The prompt, the pause banner and the result over the middle of the field, on whole 40-pixel tiles
// so that they repaint no more than they cover.
constexpr platform::Rect kPromptRect{ 80, 200, 600, 320 };
constexpr platform::Rect kPauseRect{ 160, 240, 520, 280 };
constexpr platform::Rect kResultRect{ 120, 200, 560, 320 };
constexpr platform::Rect kModeRect{ 80, 40, 600, 80 };
constexpr platform::Rect kMuteRect{ 566, 8, 634, 34 };
// The bars over the headings of red's and green's cards in the panel.
constexpr platform::Rect kRedBarRect{ 657, 266, 788, 284 };
constexpr platform::Rect kGreenBarRect{ 657, 398, 788, 416 };
constexpr int32_t kCellSize = 40;
constexpr int32_t kFlashWidth = 3;
constexpr uint32_t kCaughtRing = 0xE02828;
constexpr int32_t kCaughtRingWidth = 2;

// The field starts one square in from the screen corner, so row 2, column 3 gives { 160, 120, 200,
// 160 }.
platform::Rect FlashRect(Square square)
{
    const int32_t x = (square.column + 1) * kCellSize;
    const int32_t y = (square.row + 1) * kCellSize;
    return { x, y, x + kCellSize, y + kCellSize };
}

// A figure stands on its square and reaches one square up.
platform::Rect FigureRect(Square square)
{
    platform::Rect rect = FlashRect(square);
    rect.top -= kCellSize;
    return rect;
}

// A ring of the colour just inside the rectangle.
void DrawRing(Display& display, const platform::Rect& r, uint32_t colour, int32_t width)
{
    // The strips overlap at the corners, which does not show in a single colour, and none leaves
    // the rectangle, so the ring stays within the area GuideRects reports.
    display.Fill(colour, { r.left, r.top, r.right, r.top + width });
    display.Fill(colour, { r.left, r.bottom - width, r.right, r.bottom });
    display.Fill(colour, { r.left, r.top, r.left + width, r.bottom });
    display.Fill(colour, { r.right - width, r.top, r.right, r.bottom });
}

// Near enough for centring: the font draws a GBK character 16 pixels wide, a single byte 8.
int32_t TextWidth(const std::string& gbk)
{
    // Counting bytes serves both widths: two GBK characters are four bytes, 32 pixels, as are four
    // single-byte letters.
    return static_cast<int32_t>(gbk.size()) * 8;
}

void Centred(Display& display, const std::string& text, int32_t centreX, int32_t top, platform::Rgb colour)
{
    display.Text(centreX - TextWidth(text) / 2, top, text, colour);
}

// The edge colour fills the whole rectangle first and the face then covers all but a 3-pixel
// frame, so the order matters.
void Banner(Display& display, const platform::Rect& rect)
{
    display.Fill(kBannerEdge, rect);
    display.Fill(kBannerFace, { rect.left + 3, rect.top + 3, rect.right - 3, rect.bottom - 3 });
}

// The opponent is named only against the computer. Both the prompt and the mode note use this
// text.
std::string ModeText(const GuideScene& guide, const Texts& texts)
{
    if (guide.mode == Mode::TwoPlayers)
        return std::string(texts(kGuideTwoPlayersText));
    return std::string(texts(kGuideAgainstComputerText))
        .append(texts(kGuideOpponentLabel))
        .append(texts(guide.opponent));
}

std::string ScoreText(const GuideScene::Match& match, const Texts& texts)
{
    return std::string(texts(kGuideScoreLabel)) + std::to_string(match.redWins) + " : " +
           std::to_string(match.greenWins);
}

// The round time is filled in only once the round is over, so this text belongs to the result
// banner; the prompt shows ScoreText alone.
std::string MatchText(const GuideScene::Match& match, const Texts& texts)
{
    return ScoreText(match, texts).append(texts(kGuideRoundTimeLabel)) + std::to_string(match.roundSeconds) +
           std::string(texts(kGuideSecondsUnit));
}

// Result::BlueWins goes with green's text, as it does with the green colour in DrawResult. None
// shares the draw's text, so there is a text for every value.
const char* ResultText(Result result)
{
    switch (result) {
    case Result::RedWins:
        return kGuideRedWinsText;
    case Result::BlueWins:
        return kGuideGreenWinsText;
    case Result::Draw:
    case Result::None:
        break;
    }
    return kGuideDrawText;
}

void DrawPrompt(const GuideScene& guide, const Texts& texts, Display& display)
{
    Banner(display, kPromptRect);
    // The lines start at y 216, 240 and, for the score in a match, 264, which leaves the third
    // clear of the banner's lower edge at 320.
    int32_t top = kPromptRect.top + 16;
    Centred(display, ModeText(guide, texts), kFieldCentreX, top, kGold);
    top += kLineHeight;
    std::string start = std::string(texts(kGuidePressLabel)) + guide.startKey + std::string(texts(kGuideToStartText));
    // The pad button is mentioned only when the scene names one.
    if (!guide.startPad.empty())
        start.append(texts(kGuideOrPadLabel)).append(guide.startPad);
    Centred(display, start, kFieldCentreX, top, kInk);
    if (guide.match)
        Centred(display, ScoreText(*guide.match, texts), kFieldCentreX, top + kLineHeight, kInk);
}

void DrawResult(const GuideScene& guide, const Texts& texts, Display& display)
{
    Banner(display, kResultRect);
    const platform::Rgb colour = guide.result == Result::RedWins    ? platform::Rgb{ 255, 96, 96 }
                                 : guide.result == Result::BlueWins ? platform::Rgb{ 96, 230, 120 }
                                                                    : kGold;
    // In a match the score takes the second line and the new game hint the third; otherwise the
    // hint moves up to the second.
    int32_t top = kResultRect.top + 16;
    Centred(display, std::string(texts(ResultText(guide.result))), kFieldCentreX, top, colour);
    top += kLineHeight;
    if (guide.match) {
        Centred(display, MatchText(*guide.match, texts), kFieldCentreX, top, kInk);
        top += kLineHeight;
    }
    Centred(display, std::string(texts(kGuideNewGameText)), kFieldCentreX, top, kInk);
}

// In a match the score's marks sit at the right end of the bar (five at most in a row, 9 pixels
// apart), so the text keeps left of them, as far as it fits.
void DrawBag(Display& display, const platform::Rect& bar, uint32_t colour, const std::string& text, int32_t marks)
{
    display.Fill(colour, bar);
    // With 3 marks on red's bar the text has x 657 to 788 - 27 = 761, so 80 pixels of text start
    // at (657 + 761 - 80) / 2 = 669. A text too wide for that starts 2 pixels inside the bar and
    // runs on to the right.
    const int32_t right = marks > 0 ? bar.right - std::min(marks, 5) * 9 : bar.right;
    const int32_t left = std::max(bar.left + 2, (bar.left + right - TextWidth(text)) / 2);
    display.Text(left, bar.top, text, kInk);
}

std::string BagText(const GuideScene::Bag& bag, const Texts& texts)
{
    return std::string(texts(kGuideBombsLabel)) + std::to_string(bag.bombs) + std::string(texts(kGuideReachLabel)) +
           std::to_string(bag.reach);
}

struct Cap {
    int32_t left;
    int32_t top;
    int32_t width = 22;   // of the printed cap, which the new one covers
    bool narrow = true;   // between other caps: a long name is cut to its words' initials
};

// The caps of the panel picture on the screen, by seat and action; none for the arrows of red alone.
constexpr int32_t kPanelX = 645;
// Indexed by the same seat and action as PanelKeys::names, so the order of entries decides which
// key's name lands on which cap. In the first two seats the first four caps form a cross, one
// above three, and the fifth is a wide cap that takes a whole name. The third seat has only the
// wide one.
constexpr std::array<std::array<std::optional<Cap>, PanelKeys::kActions>, PanelKeys::kSeats> kCaps{ {
    { Cap{ kPanelX + 95, 292 }, Cap{ kPanelX + 95, 316 }, Cap{ kPanelX + 70, 316 }, Cap{ kPanelX + 120, 316 },
      Cap{ kPanelX + 66, 340, 46, false } },
    { Cap{ kPanelX + 95, 424 }, Cap{ kPanelX + 95, 448 }, Cap{ kPanelX + 70, 448 }, Cap{ kPanelX + 120, 448 },
      Cap{ kPanelX + 66, 472, 36, false } },
    { std::nullopt, std::nullopt, std::nullopt, std::nullopt, Cap{ kPanelX + 66, 364, 36, false } },
} };
constexpr int32_t kCapHeight = 21;
constexpr uint32_t kCapRim = 0x14101E;
constexpr uint32_t kCapFace = 0xE6E8F2;
constexpr platform::Rgb kCapInk{ 34, 34, 52 };

// "Left Ctrl" as "LC", "Return" as "Re": what fits a cap of the arrows.
std::string Shortened(const std::string& name)
{
    // Two letters already fit, so such a name keeps its form, even one with a space in it.
    if (name.size() <= 2)
        return name;
    std::string initials;
    bool wordStart = true;
    for (const char c : name) {
        if (wordStart && c != ' ')
            initials += c;
        wordStart = c == ' ';
    }
    // One word gives a single initial, so its first two letters are used instead; with three or
    // more words, the first two initials remain.
    return initials.size() > 1 ? initials.substr(0, 2) : name.substr(0, 2);
}

platform::Rect CapRect(const Cap& cap, const std::string& label)
{
    // Never narrower than the printed cap, so that stays covered. One letter needs 16 pixels and
    // gets 22; two need 24, still less than the 25 between neighbouring caps. On a wide cap "Left
    // Ctrl" stretches it to 80.
    const int32_t width = std::max(cap.width, TextWidth(label) + 8);
    return { cap.left, cap.top, cap.left + width, cap.top + kCapHeight };
}

// Calls visit with the rectangle and the label for each key that has both a name and a cap. The
// rectangle is measured from the label as shortened, so what is drawn and what is reported for
// repainting have the same size.
template <class Visit>
void ForEachCap(const PanelKeys& keys, Visit visit)
{
    for (size_t seat = 0; seat < PanelKeys::kSeats; ++seat)
        for (size_t action = 0; action < PanelKeys::kActions; ++action) {
            const std::string& name = keys.names[seat][action];
            const std::optional<Cap>& cap = kCaps[seat][action];
            if (name.empty() || !cap)
                continue;
            const std::string label = cap->narrow ? Shortened(name) : name;
            visit(CapRect(*cap, label), label);
        }
}

}  // namespace

std::vector<platform::Rect> PanelKeyRects(const PanelKeys& keys)
{
    std::vector<platform::Rect> rects;
    ForEachCap(keys, [&](const platform::Rect& rect, const std::string&) { rects.push_back(rect); });
    return rects;
}

void DrawPanelKeys(const PanelKeys& keys, Display& display)
{
    ForEachCap(keys, [&](const platform::Rect& rect, const std::string& name) {
        display.Fill(kCapRim, rect);
        // Leaves a rim of one pixel at the top and sides and two at the bottom.
        display.Fill(kCapFace, { rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 2 });
        display.Text(rect.left + (rect.right - rect.left - TextWidth(name)) / 2, rect.top + 1, name, kCapInk);
    });
}

// Fills in what follows from the game state and the mute setting. The flashes, the caught figures,
// the mode note and the pad's start button keep the defaults of a new GuideScene, for the caller
// to set.
GuideScene GuideOf(const GameState& state, bool muted)
{
    GuideScene guide;
    guide.on = true;
    guide.status = state.status;
    guide.mode = state.mode;
    // Holds the name's key, not its wording; the texts are looked up when the guide is drawn.
    guide.opponent = state.opponent == Opponent::Bomber ? kGuideBomberName : kGuideChaserName;
    guide.startKey = "F2";
    guide.muted = muted;
    guide.result = state.result;
    for (size_t side = 0; side < guide.bags.size(); ++side) {
        const BombBag& bag = state.players[side].bombs;
        // One number stands for both directions, the larger: a reach of 2 across and 3 up and down
        // shows as 3.
        guide.bags[side] = { bag.maxBombs, std::max(bag.reachHorizontal, bag.reachVertical) };
    }
    if (state.match.rules.Played()) {
        // the round's time only once it is over: while it runs the guide shows none, so it need not repaint
        const uint32_t seconds = state.status == Status::Over ? state.match.playedMillis / 1000 : 0;
        // Whole seconds, rounded down: 83500 milliseconds show as 83. The wins needed become the
        // number of marks DrawBag leaves room for.
        guide.match = GuideScene::Match{ state.match.score[0], state.match.score[1], seconds,
                                         static_cast<int32_t>(state.match.rules.wins) };
    }
    return guide;
}

std::vector<platform::Rect> GuideRects(const GuideScene& guide)
{
    if (!guide.on)
        return {};
    // The bars are there whenever the guide is on. Rectangles in this list may overlap, as a ring
    // beneath a banner does, which suits a tile set but not Display::ClipTo directly.
    std::vector<platform::Rect> rects{ kRedBarRect, kGreenBarRect };
    if (guide.status == Status::Ready)
        rects.push_back(kPromptRect);
    if (guide.status == Status::Paused)
        rects.push_back(kPauseRect);
    if (guide.status == Status::Over)
        rects.push_back(kResultRect);
    if (guide.modeNote)
        rects.push_back(kModeRect);
    if (guide.muted)
        rects.push_back(kMuteRect);
    for (const Square square : guide.flashes)
        rects.push_back(FlashRect(square));
    // The ring goes around the whole figure, so its rectangle takes in the square above as well.
    for (const GuideScene::Caught& caught : guide.caught)
        rects.push_back(FigureRect(caught.square));
    return rects;
}

void DrawGuide(const GuideScene& guide, const Texts& texts, Display& display)
{
    if (!guide.on)
        return;
    // Rings come first, so that a banner over the same squares covers them and its text stays
    // readable.
    for (const Square square : guide.flashes)
        DrawRing(display, FlashRect(square), kBannerEdge, kFlashWidth);
    for (const GuideScene::Caught& caught : guide.caught)
        DrawRing(display, FigureRect(caught.square), kCaughtRing, kCaughtRingWidth);
    // Without a match there are no marks, and the bar's text is centred over its full width.
    const int32_t marks = guide.match ? guide.match->wins : 0;
    DrawBag(display, kRedBarRect, kRedBar, BagText(guide.bags[0], texts), marks);
    // Against the computer, green's bar names the opponent in place of its bombs and reach.
    DrawBag(display, kGreenBarRect, kGreenBar,
            guide.mode == Mode::TwoPlayers ? BagText(guide.bags[1], texts) : std::string(texts(guide.opponent)), marks);
    // The prompt, the pause banner and the result share the middle of the field; each needs a
    // different status, so no two of them are drawn together.
    if (guide.status == Status::Ready)
        DrawPrompt(guide, texts, display);
    if (guide.status == Status::Paused) {
        Banner(display, kPauseRect);
        Centred(display, std::string(texts(kGuidePausedText)), kFieldCentreX, kPauseRect.top + 12, kGold);
    }
    if (guide.status == Status::Over)
        DrawResult(guide, texts, display);
    // Lies on the field's top row, y 40 to 80, clear of the middle banners, so it can appear along
    // with any of them.
    if (guide.modeNote) {
        Banner(display, kModeRect);
        Centred(display, std::string(texts(kGuideModeLabel)) + ModeText(guide, texts), kFieldCentreX,
                kModeRect.top + 12, kInk);
    }
    if (guide.muted) {
        Banner(display, kMuteRect);
        // Centred on its own small box at x 600, not on the field like the other banners.
        Centred(display, std::string(texts(kGuideMutedText)), (kMuteRect.left + kMuteRect.right) / 2,
                kMuteRect.top + 4, kGold);
    }
}
