#pragma once

#include <string>

#include "Canvas.h"

struct _TTF_Font;

// Text in the game's own CJK font, WenQuanYi Micro Hei, found through fontconfig.
class TextPainter {
public:
    TextPainter();
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    bool Ready() const { return m_ready; }
    const std::string& FontFile() const { return m_fontFile; }

    // Draws UTF-8 text with its top left corner at (x, y); returns its width in pixels.
    int Draw(Canvas& canvas, const std::string& text, int x, int y, int pointSize, const Colour& colour, bool bold = false);
    int Width(const std::string& text, int pointSize, bool bold = false);

private:
    _TTF_Font* Open(int pointSize, bool bold);

    bool m_ready = false;
    std::string m_fontFile;
    int m_fontIndex = 0;
    struct Cache;
    Cache* m_cache;
};
