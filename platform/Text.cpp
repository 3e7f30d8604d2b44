/*
 * Draws GBK text onto a picture in a given colour, blending the edges of the glyphs into what lies
 * beneath. DrawGbkText converts the bytes to UTF-8, takes the coverage of the text's glyphs from a
 * small cache or renders it, and blends that within the given rectangle. The font, the converter
 * and the cache live in one object built at the first call and kept for the process. A font
 * failure at that point waits in g_problem until TakeTextProblem collects it.
 */
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/GbkText.h"

namespace platform {

namespace {

constexpr int kFontPixelSize = 16;
constexpr FcChar32 kChineseProbe = 0x5E73;  // 平, a character every result text needs

struct FontFile {
    std::string path;
    int index = 0;
};

// A font that fontconfig offers for simplified Chinese and that really holds Chinese glyphs.
bool FindChineseFont(FontFile& found)
{
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(":lang=zh-cn"));
    if (pattern == nullptr)
        return false;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr)
        return false;
    FcCharSet* charset = nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    // fontconfig returns the nearest font even when none covers the language, so the glyph itself
    // is looked up.
    const bool usable = FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) == FcResultMatch &&
                        FcCharSetHasChar(charset, kChineseProbe) &&
                        FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
    if (usable) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        // The string belongs to match, so the path is copied before match is destroyed below.
        found.path = reinterpret_cast<const char*>(file);
        found.index = index;
    }
    FcPatternDestroy(match);
    return usable;
}

TextProblem g_problem = TextProblem::None;

// How much of each pixel of a text the glyphs cover, 0 to 255.
struct Coverage {
    // False for a slot never filled or whose rendering failed; CoverageOf then does not match it,
    // whatever its utf8 holds.
    bool rendered = false;
    std::string utf8;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> alpha;
};

// The text font and the GBK converter, opened at the first text and kept for the process.
class TextTools {
public:
    // Runs once. After a failure m_font stays null, and later draws return false without trying
    // again.
    TextTools()
    {
        m_converter = iconv_open("UTF-8", "GBK");
        if (TTF_Init() != 0) {
            g_problem = TextProblem::NoFontEngine;
            return;
        }
        m_ttfStarted = true;
        FontFile file;
        if (FindChineseFont(file))
            m_font = TTF_OpenFontIndex(file.path.c_str(), kFontPixelSize, file.index);
        if (m_font == nullptr)
            g_problem = TextProblem::NoFont;
    }
    // The font is closed before TTF_Quit, as it belongs to the library which that call shuts down.
    ~TextTools()
    {
        if (m_font != nullptr)
            TTF_CloseFont(m_font);
        if (m_ttfStarted)
            TTF_Quit();
        if (m_converter != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_converter);
    }
    TextTools(const TextTools&) = delete;
    TextTools& operator=(const TextTools&) = delete;

    TTF_Font* Font() const { return m_font; }

    // The coverage of a text's glyphs, rendered once and kept for the texts drawn most lately (a
    // frame draws the same few texts again and again).
    const Coverage* CoverageOf(const std::string& utf8)
    {
        for (const Coverage& coverage : m_recent) {
            if (coverage.rendered && coverage.utf8 == utf8)
                return &coverage;
        }
        // Slots are reused in turn, and a hit does not renew one: a text in slot 0 is replaced by
        // the 16th new text after it. The returned pointer is good only until then. A failed
        // rendering leaves its slot unmatched, so the text is tried again at its next draw.
        Coverage& slot = m_recent[m_nextSlot];
        m_nextSlot = (m_nextSlot + 1) % m_recent.size();
        slot.rendered = Render(utf8, slot);
        return slot.rendered ? &slot : nullptr;
    }

    // GBK bytes as UTF-8; a byte sequence that is not GBK shows as '?'.
    bool ToUtf8(const char* gbk, size_t length, std::string& utf8)
    {
        if (m_converter == reinterpret_cast<iconv_t>(-1))
            return false;
        // Clears any state an earlier, broken off conversion left in the shared converter.
        iconv(m_converter, nullptr, nullptr, nullptr, nullptr);
        // Two Chinese characters are 4 bytes in GBK and 6 in UTF-8, and the buffer then has 12;
        // the unused 6 are cut off at the end.
        std::string out(length * 2 + 4, '\0');
        char* in = const_cast<char*>(gbk);
        size_t inLeft = length;
        char* put = out.data();
        size_t outLeft = out.size();
        while (inLeft > 0) {
            if (iconv(m_converter, &in, &inLeft, &put, &outLeft) != static_cast<size_t>(-1))
                break;
            if (errno == E2BIG || outLeft == 0)
                return false;
            *put++ = '?';
            --outLeft;
            // EINVAL means the text ends in the middle of a character, and one '?' stands for that
            // rest. Otherwise just the offending byte is skipped, so the bytes 41 FF 42 become
            // "A?B".
            if (errno == EINVAL)
                break;
            ++in;
            --inLeft;
        }
        out.resize(out.size() - outLeft);
        utf8 = std::move(out);
        return true;
    }

private:
    bool Render(const std::string& utf8, Coverage& coverage) const
    {
        // Rendered in white because only the alpha is kept; the colour comes in at blending, so
        // one cached text serves whatever colour is asked for.
        const SDL_Color white{ 255, 255, 255, 255 };
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(m_font, utf8.c_str(), white);
        if (rendered == nullptr)
            return false;
        // The fixed format puts alpha in the top byte, which the shift below relies on.
        SDL_Surface* glyphs = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rendered);
        if (glyphs == nullptr)
            return false;
        SDL_LockSurface(glyphs);
        coverage.utf8 = utf8;
        coverage.width = glyphs->w;
        coverage.height = glyphs->h;
        coverage.alpha.resize(static_cast<size_t>(glyphs->w) * static_cast<size_t>(glyphs->h));
        for (int32_t gy = 0; gy < glyphs->h; ++gy) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(glyphs->pixels) +
                                                                static_cast<ptrdiff_t>(gy) * glyphs->pitch);
            for (int32_t gx = 0; gx < glyphs->w; ++gx)
                coverage.alpha[static_cast<size_t>(gy) * glyphs->w + gx] = static_cast<uint8_t>(row[gx] >> 24);
        }
        SDL_UnlockSurface(glyphs);
        SDL_FreeSurface(glyphs);
        return true;
    }

    std::array<Coverage, 16> m_recent;
    size_t m_nextSlot = 0;
    iconv_t m_converter = reinterpret_cast<iconv_t>(-1);
    bool m_ttfStarted = false;
    TTF_Font* m_font = nullptr;
};

TextTools& Tools()
{
    static TextTools tools;
    return tools;
}

// Adding 127 rounds to the nearest value: 100 over 0 at alpha 127 gives (12700 + 127) / 255 = 50,
// where plain division gives 49. Alpha 255 yields the colour itself. The top byte of the result is
// 0.
uint32_t Blend(uint32_t under, Rgb colour, uint32_t alpha)
{
    const auto channel = [alpha](uint32_t over, uint32_t below) {
        return (over * alpha + below * (255 - alpha) + 127) / 255;
    };
    const uint32_t red = channel(colour.red, (under >> 16) & 0xFF);
    const uint32_t green = channel(colour.green, (under >> 8) & 0xFF);
    const uint32_t blue = channel(colour.blue, under & 0xFF);
    return (red << 16) | (green << 8) | blue;
}

// Lays the glyphs' coverage over the picture in the colour, clipped to the picture.
void BlendGlyphs(Picture& picture, const Coverage& glyphs, int32_t x, int32_t y, Rgb colour, const Rect& within)
{
    // The limits count the glyphs' own columns and rows, in 64 bits so that a far off x or y
    // cannot overflow. For 48 columns at x = -5 within 0..640, columns 5 to 47 are drawn. The
    // rectangle must lie inside the picture, as the picture's size is not checked here.
    const int64_t left64 = std::max<int64_t>(0, int64_t { within.left } - x);
    const int64_t right64 = std::min<int64_t>(glyphs.width, int64_t { within.right } - x);
    const int64_t top64 = std::max<int64_t>(0, int64_t { within.top } - y);
    const int64_t bottom64 = std::min<int64_t>(glyphs.height, int64_t { within.bottom } - y);
    if (left64 >= right64 || top64 >= bottom64)
        return;
    const int32_t left = static_cast<int32_t>(left64);
    const int32_t right = static_cast<int32_t>(right64);
    for (int32_t gy = static_cast<int32_t>(top64); gy < static_cast<int32_t>(bottom64); ++gy) {
        const uint8_t* row = glyphs.alpha.data() + static_cast<ptrdiff_t>(gy) * glyphs.width;
        uint32_t* target = picture.Pixels() + static_cast<ptrdiff_t>(y + gy) * picture.Width() + x;
        for (int32_t gx = left; gx < right; ++gx) {
            if (row[gx] != 0)
                target[gx] = Blend(target[gx], colour, row[gx]);
        }
    }
}

}  // namespace

TextProblem TakeTextProblem()
{
    // Before the first text this gives None, as no font has been tried yet.
    return std::exchange(g_problem, TextProblem::None);
}

bool DrawGbkText(Picture& picture, int32_t x, int32_t y, std::string_view gbk, Rgb colour, const Rect& within)
{
    TextTools& tools = Tools();
    if (tools.Font() == nullptr)
        return false;
    // An empty text succeeds, but only once the font is known to be open.
    if (gbk.empty())
        return true;
    std::string utf8;
    if (!tools.ToUtf8(gbk.data(), gbk.size(), utf8))
        return false;
    const Coverage* glyphs = tools.CoverageOf(utf8);
    if (glyphs == nullptr)
        return false;
    BlendGlyphs(picture, *glyphs, x, y, colour, within);
    return true;
}

}  // namespace platform
