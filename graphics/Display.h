#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Picture.h"
#include "platform/Screen.h"
#include "platform/Window.h"

// The screen the game draws on, in the game window at the picture size.
class Display {
public:
    // Opens the screen; on failure writes what failed.
    bool Init(platform::Window* window, int32_t width, int32_t height);
    void Free() { m_screen.reset(); }
    bool IsReady() const { return m_screen != nullptr; }

    void Fill(uint32_t colour);
    void Fill(uint32_t colour, const platform::Rect& rect);
    // Draws the picture's top left width by height pixels at (x, y), keyed or not; false when nothing
    // could be drawn from it.
    bool Draw(const platform::Picture* picture, int32_t x, int32_t y, int32_t width, int32_t height, bool keyed);
    // GBK text with its top left corner at (x, y), over what lies there; false without a screen.
    bool Text(int32_t x, int32_t y, const std::string& gbkText, platform::Rgb colour);
    // Only the parts of the screen inside the rectangles (which do not overlap) are drawn on, until
    // Unclip.
    void ClipTo(std::vector<platform::Rect> parts)
    {
        if (m_screen)
            m_screen->ClipTo(std::move(parts));
    }
    void Unclip()
    {
        if (m_screen)
            m_screen->Unclip();
    }
    // Whether the window needs the whole frame again, even one equal to the frame on screen.
    bool IsStale() const { return m_screen && m_screen->IsStale(); }
    // Shows the frame drawn, sending only the parts given (those where it may differ from the frame on
    // screen); false when it could not be shown.
    bool Present(const std::vector<platform::Rect>& changed);

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    const platform::Picture* Back() const { return m_screen ? &m_screen->Back() : nullptr; }
    const platform::Picture* Front() const { return m_screen ? &m_screen->Front() : nullptr; }

private:
    int32_t m_width = 800;
    int32_t m_height = 600;
    std::unique_ptr<platform::Screen> m_screen;
};
