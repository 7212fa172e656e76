#pragma once
// Glyphs of one text style, rasterised once each with their outline into shared pages, and lines of text laid
// out from them: a number that changes in play is then a few quads from pictures it already has, instead of a
// whole label rasterised again at every change.
#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/text/TextRasterizer.h"

namespace eng {

class Texture;

class GlyphAtlas {
public:
    /// The atlas of that style (font, size, colours, outline; its layout fields play no part) at that pixel
    /// scale, drawn in that face. The same one is handed to every caller while anyone holds it, and the few
    /// used last are kept a while after, so a game played again finds its score's glyphs ready.
    [[nodiscard]] static std::shared_ptr<GlyphAtlas> forStyle(const TextStyle& style, float pixelScale, TextFace face);

    /// One glyph of a laid-out line: its cell in a page of the atlas, with the line's outline margins around it.
    struct PlacedGlyph {
        Texture* page = nullptr;  ///< Owned by the atlas.
        SDL_Rect cell{};          ///< In the page's pixels; as high as the line.
        int x = 0;                ///< Left edge of the cell from the line's left edge, in pixels.
    };
    /// A line laid out as rasterizeText would draw it whole: the same size, each glyph where it would be.
    struct Line {
        std::vector<PlacedGlyph> glyphs;
        int width = 0, height = 0;  ///< Pixels, outline included; 0 x 0 when no font is usable.
    };
    /// Lays out one line of characters (see textCharacters; no "\n"), rasterising only those this atlas has not
    /// met before. False when this atlas is in the family's face and that face lacks one of the characters: the
    /// whole line is then drawn in the fallback face, from that face's atlas.
    [[nodiscard]] bool layOut(const std::u32string& text, Line& line);

    /// Glyphs rasterised by every atlas so far (tests: a score that changes rasterises none after its first).
    [[nodiscard]] static long glyphsRasterised();

    /// Use forStyle.
    GlyphAtlas(TextStyle style, float pixelScale, TextFace face);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

private:
    struct Glyph {
        Texture* page = nullptr;  // null: no usable font
        SDL_Rect cell{};
        GlyphImage metrics;  // without its surface, which went into the page
    };
    const Glyph& glyph(char32_t c);
    /// Pixels from the pen position of `first` to that of `second` right after it.
    int penStep(char32_t first, char32_t second);
    /// Places the glyphs of a line with kerning, and the span they cover, as the font engine does.
    void placeKernedLine(const std::u32string& text, Line& line, int& start, int& end);
    bool addToPage(Glyph& glyph, SDL_Surface* image);

    TextStyle style_;
    float pixelScale_;
    TextFace face_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::map<std::pair<char32_t, char32_t>, int> penSteps_;
    // Every glyph of an atlas is as high as a line, so a page is one row of cells, filled left to right.
    std::vector<std::shared_ptr<Texture>> pages_;
    int nextX_ = 0;
};

}  // namespace eng
