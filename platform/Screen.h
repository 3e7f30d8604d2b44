#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/Picture.h"
#include "platform/Window.h"

namespace platform {

// Why a screen could not be opened.
enum class ScreenProblem { None, NoWindow, UnsupportedMode, NoPresentation };

struct Rgb {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

class Presenter;

// The game's screen in its window: the front picture, which the window shows, and the back buffer,
// on which the next frame is drawn and which Present then shows. Both start black. Everything drawn
// is clipped to the screen: only the part that lands on it is drawn.
class Screen {
public:
    // A screen of width by height pixels (1 to kLargestSide each, 32 bits a pixel only) shown in the
    // window scaled to its size; none, with the reason, when it cannot be opened.
    static std::unique_ptr<Screen> Open(Window* window, int32_t width, int32_t height, int32_t bitsPerPixel,
                                        ScreenProblem& problem);
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    Picture& Back() { return m_back; }
    const Picture& Back() const { return m_back; }
    const Picture& Front() const { return m_front; }

    // Sets the back buffer's pixels, all of them or those of the rectangle, to the colour.
    void Fill(uint32_t colour);
    void Fill(uint32_t colour, const Rect& rect);
    // Draws the top left width by height pixels of the picture onto the back buffer with their top left
    // corner at (x, y); a keyed draw leaves out the picture's pixels of the key colour. Nothing is
    // stretched. Fails and draws nothing without a picture, or when the picture holds fewer than width
    // by height pixels; a draw wholly off the screen draws nothing and succeeds.
    bool Draw(const Picture* picture, int32_t x, int32_t y, int32_t width, int32_t height, bool keyed);
    // GBK text in the colour with its top left corner at (x, y), over what lies there. Fails when the
    // text font could not be opened (see TakeTextProblem).
    bool DrawText(int32_t x, int32_t y, std::string_view gbk, Rgb colour);

    // From now on only the parts of the back buffer inside the rectangles are filled, drawn and written
    // on, until Unclip; the rectangles must not overlap. Whatever a draw does to a pixel inside them is
    // what it would do without them.
    void ClipTo(std::vector<Rect> parts);
    void Unclip();

    // Makes the back buffer the front and shows it in the window; the back buffer then holds the frame
    // shown before. A frame equal to the one on screen is not sent again. After the window system has
    // reset its render device the presentation is made anew first, and the whole frame goes out. On a
    // failure the buffers stay as they were.
    // `changed`, when given, holds every part of the new front that may differ from the frame on screen:
    // only those parts are sent, without comparing.
    bool Present(const std::vector<Rect>* changed = nullptr);
    // Whether the window system has reset its render device since the last present.
    bool IsLost() const { return m_lost; }
    // Whether the window needs the whole frame again (it was exposed, shown, resized or lost), even
    // one equal to the frame on screen.
    bool IsStale() const;

private:
    Screen(Window* window, int32_t width, int32_t height);

    // The parts of the back buffer that may be drawn on: the whole of it, unless clipped.
    const std::vector<Rect>& Parts() const { return m_clipped ? m_clip : m_whole; }

    Picture m_back;
    Picture m_front;
    std::vector<Rect> m_whole;
    bool m_clipped = false;
    std::vector<Rect> m_clip;
    bool m_lost = false;
    std::unique_ptr<Presenter> m_presenter;
};

// What stopped the text font from opening at the first text drawn, which opens it for the process;
// the problem is handed out once, for the caller to report.
enum class TextProblem { None, NoFontEngine, NoFont };
TextProblem TakeTextProblem();

}  // namespace platform
