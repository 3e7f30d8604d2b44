/*
 * Holds the screen and passes drawing on to it. While none is held, fills do nothing and Draw,
 * Text and Present answer false, so callers need no check of their own before drawing.
 */
#include "graphics/Display.h"

#include "base/Log.h"

namespace {

constexpr int32_t kBitsPerPixel = 32;

}  // namespace

bool Display::Init(platform::Window* window, int32_t width, int32_t height)
{
    // Stored before the screen is opened, so Width and Height give the requested size even when
    // opening fails.
    m_width = width;
    m_height = height;
    platform::ScreenProblem problem = platform::ScreenProblem::None;
    m_screen = platform::Screen::Open(window, width, height, kBitsPerPixel, problem);
    switch (problem) {
    case platform::ScreenProblem::None:
        return true;
    case platform::ScreenProblem::NoWindow:
        WriteLog("SetCooperativeLevel Failed");
        return false;
    case platform::ScreenProblem::UnsupportedMode:
    case platform::ScreenProblem::NoPresentation:
        WriteLog("SetDisplayMode Failed");
        return false;
    }
    return false;
}

void Display::Fill(uint32_t colour)
{
    if (m_screen)
        m_screen->Fill(colour);
}

void Display::Fill(uint32_t colour, const platform::Rect& rect)
{
    if (m_screen)
        m_screen->Fill(colour, rect);
}

bool Display::Draw(const platform::Picture* picture, int32_t x, int32_t y, int32_t width, int32_t height, bool keyed)
{
    return m_screen && m_screen->Draw(picture, x, y, width, height, keyed);
}

bool Display::Text(int32_t x, int32_t y, const std::string& gbkText, platform::Rgb colour)
{
    if (!m_screen)
        return false;
    // The true that follows says only that there was a screen to take the text.
    m_screen->DrawText(x, y, gbkText, colour);
    return true;
}

bool Display::Present(const std::vector<platform::Rect>& changed)
{
    return m_screen && m_screen->Present(&changed);
}
