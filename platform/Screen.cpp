#include "platform/Screen.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/GbkText.h"
#include "platform/PixelRows.h"
#include "platform/Presenter.h"
#include "platform/SdlWindow.h"

namespace platform {

namespace {

// The part of the rectangle (left, top) to (right, bottom) that lies on the picture; empty when its
// right or bottom edge lies at or before its left or top one.
Rect VisiblePart(const Picture& picture, int64_t left, int64_t top, int64_t right, int64_t bottom)
{
    const auto clamp = [](int64_t value, int32_t side) { return static_cast<int32_t>(std::clamp<int64_t>(value, 0, side)); };
    Rect part { clamp(left, picture.Width()), clamp(top, picture.Height()), clamp(right, picture.Width()),
                clamp(bottom, picture.Height()) };
    part.right = std::max(part.right, part.left);
    part.bottom = std::max(part.bottom, part.top);
    return part;
}

bool IsEmpty(const Rect& rect)
{
    return rect.left >= rect.right || rect.top >= rect.bottom;
}

// Empty when the two do not meet.
Rect Intersection(const Rect& a, const Rect& b)
{
    Rect both { std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom) };
    both.right = std::max(both.right, both.left);
    both.bottom = std::max(both.bottom, both.top);
    return both;
}

void FillPart(Picture& picture, const Rect& part, uint32_t colour)
{
    if (IsEmpty(part))
        return;
    const ptrdiff_t pitch = picture.Width();
    FillRows(picture.Pixels() + part.top * pitch + part.left, pitch, static_cast<size_t>(part.right - part.left),
             static_cast<size_t>(part.bottom - part.top), colour);
}

// Copies the source pixels that land on part; (sourceX, sourceY) is the source pixel for the top
// left corner of part.
void CopyPart(Picture& dest, const Picture& source, int32_t sourceX, int32_t sourceY, const Rect& part, bool keyed)
{
    ptrdiff_t destPitch = dest.Width();
    ptrdiff_t sourcePitch = source.Width();
    const size_t width = static_cast<size_t>(part.right - part.left);
    const size_t rows = static_cast<size_t>(part.bottom - part.top);
    uint32_t* destRow = dest.Pixels() + part.top * destPitch + part.left;
    const uint32_t* sourceRow = source.Pixels() + sourceY * sourcePitch + sourceX;
    const bool samePicture = &dest == &source;
    if (keyed && !samePicture) {
        CopyRowsKeyed(destRow, destPitch, sourceRow, sourcePitch, width, rows, kKeyColour);
        return;
    }
    // A copy within one picture onto lower rows runs bottom up, so no row is read after it was written.
    if (samePicture && part.top > sourceY) {
        destRow += static_cast<ptrdiff_t>(rows - 1) * destPitch;
        sourceRow += static_cast<ptrdiff_t>(rows - 1) * sourcePitch;
        destPitch *= -1;
        sourcePitch *= -1;
    }
    for (size_t y = 0; y < rows; ++y, destRow += destPitch, sourceRow += sourcePitch) {
        if (keyed) {
            // Pixel by pixel from the left, as a row may overlap itself.
            for (size_t x = 0; x < width; ++x) {
                const uint32_t pixel = sourceRow[x];
                destRow[x] = pixel != kKeyColour ? pixel : destRow[x];
            }
        } else {
            std::memmove(destRow, sourceRow, width * sizeof(uint32_t));
        }
    }
}

}  // namespace

Screen::Screen(Window* window, int32_t width, int32_t height)
    : m_back(width, height)
    , m_front(width, height)
    , m_whole { Rect { 0, 0, width, height } }
    , m_presenter(std::make_unique<Presenter>(window, width, height, m_lost))
{
}

Screen::~Screen() = default;

std::unique_ptr<Screen> Screen::Open(Window* window, int32_t width, int32_t height, int32_t bitsPerPixel,
                                     ScreenProblem& problem)
{
    problem = ScreenProblem::None;
    if (!IsWindow(window) || !SdlWindowOf(window)) {
        problem = ScreenProblem::NoWindow;
        return nullptr;
    }
    if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide || bitsPerPixel != 32) {
        problem = ScreenProblem::UnsupportedMode;
        return nullptr;
    }
    std::unique_ptr<Screen> screen(new Screen(window, width, height));
    if (!screen->m_presenter->Create()) {
        problem = ScreenProblem::NoPresentation;
        return nullptr;
    }
    return screen;
}

void Screen::ClipTo(std::vector<Rect> parts)
{
    m_clip.clear();
    for (const Rect& part : parts) {
        const Rect visible = VisiblePart(m_back, part.left, part.top, part.right, part.bottom);
        if (!IsEmpty(visible))
            m_clip.push_back(visible);
    }
    m_clipped = true;
}

void Screen::Unclip()
{
    m_clipped = false;
    m_clip.clear();
}

void Screen::Fill(uint32_t colour)
{
    for (const Rect& part : Parts())
        FillPart(m_back, part, colour);
}

void Screen::Fill(uint32_t colour, const Rect& rect)
{
    for (const Rect& part : Parts())
        FillPart(m_back, Intersection(part, VisiblePart(m_back, rect.left, rect.top, rect.right, rect.bottom)), colour);
}

bool Screen::Draw(const Picture* picture, int32_t x, int32_t y, int32_t width, int32_t height, bool keyed)
{
    if (!picture || width < 0 || height < 0 || width > picture->Width() || height > picture->Height())
        return false;
    const Rect whole = VisiblePart(m_back, x, y, int64_t { x } + width, int64_t { y } + height);
    if (IsEmpty(whole))
        return true;
    // A picture without a pixel of the key colour is copied as it is.
    const bool useKey = keyed && picture->HoldsKeyColour();
    for (const Rect& clip : Parts()) {
        const Rect part = Intersection(whole, clip);
        if (!IsEmpty(part))
            CopyPart(m_back, *picture, static_cast<int32_t>(int64_t { part.left } - x),
                     static_cast<int32_t>(int64_t { part.top } - y), part, useKey);
    }
    return true;
}

bool Screen::DrawText(int32_t x, int32_t y, std::string_view gbk, Rgb colour)
{
    // Even with nothing to draw on, the text is laid out: the font opens at the first text.
    const std::vector<Rect>& parts = Parts();
    if (parts.empty())
        return DrawGbkText(m_back, x, y, gbk, colour, Rect {});
    bool drawn = true;
    for (const Rect& part : parts)
        drawn = DrawGbkText(m_back, x, y, gbk, colour, part) && drawn;
    return drawn;
}

bool Screen::IsStale() const
{
    return m_lost || m_presenter->IsStale();
}

bool Screen::Present(const std::vector<Rect>* changed)
{
    if (m_lost) {
        if (!m_presenter->Create())
            return false;
        m_lost = false;
    }
    std::swap(m_back, m_front);
    // The back buffer now holds the frame on screen.
    if (!m_presenter->Show(m_front.Pixels(), m_back.Pixels(), changed)) {
        std::swap(m_back, m_front);
        return false;
    }
    return true;
}

}  // namespace platform
