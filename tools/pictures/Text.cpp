/*
 * Paints UTF-8 text onto a Canvas with SDL_ttf, in a font that fontconfig locates. The constructor
 * finds the font file and starts SDL_ttf; if either fails, Ready is false and Width and Draw
 * return 0. Both get their fonts from Open, which keeps each size and weight in the cache until
 * the destructor closes them.
 */
#include "Text.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <map>
#include <utility>

struct TextPainter::Cache {
    // The key is point size and bold, as the style is set on the font object itself and the two
    // weights cannot share one.
    std::map<std::pair<int, bool>, TTF_Font*> fonts;
};

namespace {

bool FindFont(std::string& file, int& index)
{
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config)
        return false;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("WenQuanYi Micro Hei"));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    bool found = false;
    FcChar8* path = nullptr;
    FcChar8* family = nullptr;
    // Fontconfig offers the closest font it has when the wanted one is absent, so the family name
    // is checked before the match is accepted.
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
        FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
        std::string(reinterpret_cast<const char*>(family)).find("WenQuanYi") != std::string::npos) {
        // The path belongs to match, so it is copied before the pattern is destroyed.
        file = reinterpret_cast<const char*>(path);
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        found = true;
    }
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return found;
}

}  // namespace

TextPainter::TextPainter() : m_cache(new Cache)
{
    // TTF_Init runs only once the font is found, so m_ready also tells the destructor whether
    // TTF_Quit is due.
    m_ready = FindFont(m_fontFile, m_fontIndex) && TTF_Init() == 0;
}

TextPainter::~TextPainter()
{
    // The map holds bare pointers, so the fonts are closed by hand, and before TTF_Quit shuts the
    // library down.
    for (auto& entry : m_cache->fonts)
        TTF_CloseFont(entry.second);
    delete m_cache;
    if (m_ready)
        TTF_Quit();
}

TTF_Font* TextPainter::Open(int pointSize, bool bold)
{
    // A reference into the map, so the assignment below fills the cache. A font that failed to
    // open stays null and is tried again at the next call.
    TTF_Font*& cached = m_cache->fonts[{ pointSize, bold }];
    if (!cached) {
        cached = TTF_OpenFontIndex(m_fontFile.c_str(), pointSize, m_fontIndex);
        if (cached && bold)
            TTF_SetFontStyle(cached, TTF_STYLE_BOLD);
    }
    return cached;
}

int TextPainter::Width(const std::string& text, int pointSize, bool bold)
{
    if (!m_ready)
        return 0;
    int width = 0;
    int height = 0;
    TTF_Font* font = Open(pointSize, bold);
    if (!font || TTF_SizeUTF8(font, text.c_str(), &width, &height) != 0)
        return 0;
    return width;
}

int TextPainter::Draw(Canvas& canvas, const std::string& text, int x, int y, int pointSize, const Colour& colour, bool bold)
{
    if (!m_ready)
        return 0;
    TTF_Font* font = Open(pointSize, bold);
    if (!font)
        return 0;
    // Rendered in white because only the alpha is used; Blend brings the colour in.
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color { 255, 255, 255, 255 });
    if (!rendered)
        return 0;
    SDL_Surface* pixels = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!pixels)
        return 0;
    for (int row = 0; row < pixels->h; ++row) {
        const auto* line = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pixels->pixels) + static_cast<ptrdiff_t>(row) * pixels->pitch);
        for (int column = 0; column < pixels->w; ++column) {
            // The top byte of ARGB8888 is the alpha, the glyph's smoothed coverage.
            const float coverage = static_cast<float>(line[column] >> 24) / 255.0f;
            canvas.Blend(x + column, y + row, colour, coverage);
        }
    }
    // The full width is returned even where Blend dropped pixels beyond the canvas.
    const int width = pixels->w;
    SDL_FreeSurface(pixels);
    return width;
}
