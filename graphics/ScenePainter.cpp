#include "graphics/ScenePainter.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "graphics/Texts.h"
#include "graphics/FieldPainter.h"
#include "base/Log.h"

namespace {

constexpr uint32_t kBackgroundColour = 0x5DAD;
constexpr int32_t kCellSize = 40;
constexpr int32_t kOffset = 1;          // squares between the screen corner and the field
constexpr int32_t kFigureWidth = 40;
constexpr int32_t kFigureHeight = 80;   // a figure stands on its square and reaches one square up
constexpr int32_t kPanelX = 645;
constexpr int32_t kPanelWidth = 160;
constexpr int32_t kPanelHeight = 600;
constexpr platform::Rgb kResultColour{ 255, 0, 0 };
constexpr platform::Rgb kStatusColour{ 255, 255, 255 };
constexpr int32_t kResultX = 40;
constexpr int32_t kResultY = 10;
constexpr int32_t kStatusX = 40;
constexpr int32_t kStatusRise = 30;     // the status line starts this far above the bottom of the screen
constexpr int32_t kTimeLeftX = 470;     // the round time, right of the status line

// The score of a match: one mark for each round a side must win, right of the heading of its part of
// the panel (clear of the heading in every language), filled in gold for each round won; more than
// five go in two rows.
constexpr std::array<int32_t, 2> kScoreHeadingTop{ 264, 396 };  // red, green
constexpr int32_t kHeadingHeight = 22;
constexpr int32_t kMarksRight = kPanelX + 148;
constexpr int32_t kMarkSize = 7;
constexpr int32_t kMarkPitch = 9;
constexpr int32_t kMarksInRow = 5;
constexpr uint32_t kMarkRim = 0x14101E;
constexpr uint32_t kMarkEmpty = 0x3A2E4A;
constexpr uint32_t kMarkWon = 0xF6C446;

// The first of the facing's two walking pictures: Up1 Up2 Down1 Down2 Left1 Left2 Right1 Right2.
int FirstPictureOf(Facing facing)
{
    switch (facing) {
    case Facing::Left:
        return 4;
    case Facing::Right:
        return 6;
    case Facing::Up:
        return 0;
    case Facing::Down:
        break;
    }
    return 2;
}

std::string_view MatchResultText(int32_t winner)
{
    return winner == 0 ? kRedWinsMatchText : kBlueWinsMatchText;
}

// "剩余时间：1:58"
std::string TimeLeftText(std::string_view label, int32_t seconds)
{
    const std::string tens = seconds % 60 < 10 ? "0" : "";
    return std::string(label) + std::to_string(seconds / 60) + ":" + tens + std::to_string(seconds % 60);
}

std::string_view ResultText(Result result)
{
    switch (result) {
    case Result::RedWins:
        return kRedWinsText;
    case Result::BlueWins:
        return kBlueWinsText;
    case Result::Draw:
        return kDrawText;
    case Result::None:
        break;
    }
    return "";
}

// The first text opens the text font; what stopped it is written then, once.
void LogTextProblem()
{
    switch (platform::TakeTextProblem()) {
    case platform::TextProblem::NoFontEngine:
        WriteLog("TTF_Init error");
        break;
    case platform::TextProblem::NoFont:
        WriteLog("Text font not found");
        break;
    case platform::TextProblem::None:
        break;
    }
}

}  // namespace

void ScenePainter::BeginFrame(const Outcome& outcome)
{
    m_next = FrameScene::Of(outcome);
    m_next.keys = m_keys;
    m_next.guide = m_guide;
    m_drawn = m_next.SameButStatus(m_inFront) ? ScreenTiles{} : TilesToDraw(m_next);
    m_display.ClipTo(m_drawn.Rects());
}

bool ScenePainter::FinishFrame(uint32_t milliseconds, const Outcome& outcome)
{
    m_next.status = m_texts(kStatusLabel);
    m_next.status.append(std::to_string(milliseconds)).append(m_texts(kMillisecondsUnit));
    if (m_next == m_inFront && !m_display.IsStale()) {
        m_display.Unclip();
        return false;
    }
    const ScreenTiles needed = TilesToDraw(m_next);
    ScreenTiles band;
    band.Add(StatusBand());
    ScreenTiles again = needed;
    again.Remove(m_drawn);
    if (!again.Empty()) {
        m_display.ClipTo(again.Rects());
        m_quiet = true;
        for (const Event& event : outcome.events)
            Paint(event, outcome);
        m_quiet = false;
    }
    m_drawn.Add(again);
    if (m_next.guide.on || m_next.keys != PanelKeys{}) {
        m_display.ClipTo(m_drawn.Rects());
        DrawPanelKeys(m_next.keys, m_display);
        for (const GuideScene::Caught& caught : m_next.guide.caught)
            PaintCharacter(Event{ .kind = EventKind::CharacterShown, .side = caught.side, .square = caught.square,
                                  .facing = caught.facing, .lastFacing = caught.lastFacing });
        DrawGuide(m_next.guide, m_texts, m_display);
        // the score's marks stay in sight over the guide's bars
        if (m_next.guide.on && m_next.match)
            PaintScore(*m_next.match);
    }
    m_display.ClipTo(m_drawn.Common(band).Rects());
    if (m_display.Text(kStatusX, m_display.Height() - kStatusRise, m_next.status, kStatusColour))
        LogTextProblem();
    if (m_next.secondsLeft >= 0 &&
        m_display.Text(kTimeLeftX, m_display.Height() - kStatusRise, TimeLeftText(m_texts(kTimeLeftLabel), m_next.secondsLeft), kStatusColour))
        LogTextProblem();
    m_display.Unclip();
    return true;
}

void ScenePainter::Presented(bool shown)
{
    if (shown) {
        m_inBack = std::move(m_inFront);
        m_inFront = m_next;
    } else {
        m_inBack = m_next;
    }
}

// Where the frame differs from the back buffer.
ScreenTiles ScenePainter::TilesToDraw(const FrameScene& scene) const
{
    return TilesBetweenScenes(m_inBack, scene);
}

// All of the screen when it is not cut as the field is.
ScreenTiles ScenePainter::TilesBetweenScenes(const FrameScene& from, const FrameScene& to) const
{
    if (m_display.Width() != ScreenTiles::kColumns * ScreenTiles::kSize ||
        m_display.Height() != ScreenTiles::kRows * ScreenTiles::kSize) {
        ScreenTiles all;
        all.AddAll();
        return all;
    }
    ScreenTiles tiles = TilesBetween(from, to, m_config, PictureSizes());
    if ((!to.status.empty() && from.status != to.status) || from.secondsLeft != to.secondsLeft)
        tiles.Add(StatusBand());
    return tiles;
}

std::vector<platform::Rect> ScenePainter::ChangedOnScreen() const
{
    return TilesBetweenScenes(m_inFront, m_next).Rects();
}

// The cells' pictures are loaded before the first frame and never change: their sizes are taken once.
const std::vector<platform::Rect>& ScenePainter::PictureSizes() const
{
    if (m_pictureSizes.size() != m_pictures.Cells().size()) {
        m_pictureSizes.clear();
        for (const Pictures::Cell& cell : m_pictures.Cells()) {
            const int32_t width = cell.bitmap ? cell.bitmap->width : 0;
            const int32_t height = cell.bitmap ? cell.bitmap->height : 0;
            m_pictureSizes.push_back({ 0, 0, width, height });
        }
    }
    return m_pictureSizes;
}

void ScenePainter::Log(const std::string& line) const
{
    if (!m_quiet)
        WriteLog(line);
}

void ScenePainter::Paint(const Event& event, const Outcome& outcome)
{
    switch (event.kind) {
    case EventKind::FieldShown:
        PaintField(outcome.shownField);
        break;
    case EventKind::CharacterShown:
        PaintCharacter(event);
        break;
    case EventKind::BombShown:
        PaintBomb(event);
        break;
    case EventKind::PanelShown:
        m_display.Draw(m_pictures.Panel(), kPanelX, 0, kPanelWidth, kPanelHeight, false);
        break;
    case EventKind::MatchShown:
        if (outcome.match)
            PaintScore(*outcome.match);
        break;
    case EventKind::ResultShown:
        // Once the match is won, its result stands in the place of the last round's.
        if (outcome.match && outcome.match->winner >= 0)
            PaintResult(MatchResultText(outcome.match->winner));
        else
            PaintResult(ResultText(static_cast<Result>(event.number)));
        break;
    default:
        break;
    }
}

// A field that drew cleanly before is not walked again when nothing of it is to be drawn: it would
// neither draw nor write anything.
void ScenePainter::PaintField(const Field& field)
{
    if (!m_quiet && m_drawn.Empty() && m_cleanField && *m_cleanField == field)
        return;
    m_display.Fill(kBackgroundColour);
    bool clean = false;
    DrawField(field, m_config, m_pictures, m_display, m_quiet ? FieldLog::Quiet : FieldLog::Written, &clean);
    if (!m_quiet)
        m_cleanField = clean ? std::optional<Field>(field) : std::nullopt;
}

// The first picture of the facing when it equals the facing of the last step, the second when the
// character has just turned. A missing picture is written and nothing is drawn.
void ScenePainter::PaintCharacter(const Event& event)
{
    const int first = FirstPictureOf(event.facing);
    const int picture = event.facing == event.lastFacing ? first : first + 1;
    const platform::Picture* const surface = m_pictures.Character(event.side, picture);
    if (surface == nullptr) {
        Log("player surface is null");
        return;
    }
    const int32_t x = (event.square.column + kOffset) * kCellSize;
    const int32_t y = (event.square.row + kOffset) * kCellSize - (kFigureHeight - kCellSize);
    m_display.Draw(surface, x, y, kFigureWidth, kFigureHeight, true);
}

void ScenePainter::PaintBomb(const Event& event)
{
    const int32_t x = (event.square.column + kOffset) * kCellSize;
    const int32_t y = (event.square.row + kOffset) * kCellSize;
    m_display.Draw(m_pictures.Bomb(static_cast<BombPicture>(event.number)), x, y, kCellSize, kCellSize, true);
}

void ScenePainter::PaintScore(const MatchView& match)
{
    const int32_t rows = match.wins > kMarksInRow ? 2 : 1;
    const int32_t inRow = std::min(match.wins, kMarksInRow);
    const int32_t left = kMarksRight - (inRow * kMarkPitch - (kMarkPitch - kMarkSize));
    for (size_t side = 0; side < kScoreHeadingTop.size(); ++side) {
        const int32_t top = kScoreHeadingTop[side] + (kHeadingHeight - (rows * kMarkPitch - (kMarkPitch - kMarkSize))) / 2;
        for (int32_t mark = 0; mark < match.wins; ++mark) {
            const int32_t x = left + (mark % kMarksInRow) * kMarkPitch;
            const int32_t y = top + (mark / kMarksInRow) * kMarkPitch;
            m_display.Fill(kMarkRim, { x, y, x + kMarkSize, y + kMarkSize });
            const uint32_t inside = mark < match.score[side] ? kMarkWon : kMarkEmpty;
            m_display.Fill(inside, { x + 1, y + 1, x + kMarkSize - 1, y + kMarkSize - 1 });
        }
    }
}

void ScenePainter::PaintResult(std::string_view text)
{
    if (!m_display.Text(kResultX, kResultY, std::string(m_texts(text)), kResultColour)) {
        Log("GetDC error");
        return;
    }
    LogTextProblem();
}
