#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/base/SdlHandles.h"

namespace eng {

/// Where each line sits horizontally within the text block (the block is as wide as its widest line).
enum class TextAlign { Left, Center, Right };

/// How a piece of text looks. Sizes are in design units: pixels at a pixel scale of 1.
struct TextStyle {
    /// A family name resolved through fontconfig ("Arial" becomes a metric-compatible face).
    std::string fontName = "Arial";
    /// The font's pixel size at scale 1 (the em height handed to the font engine).
    float fontSize = 24;
    /// Widest a line may be before it wraps, in design units; 0 = wrap only at "\n".
    float maxLineWidth = 0;
    /// Placement of each line within the block.
    TextAlign align = TextAlign::Left;
    /// Fill colour; its alpha scales the glyph coverage.
    SDL_Color color{255, 255, 255, 255};
    /// Colour of the ring drawn around every glyph when outlineWidth > 0.
    SDL_Color outlineColor{0, 0, 0, 255};
    /// Thickness of that ring in design units; 0 = no outline.
    float outlineWidth = 0;
};

/// Renders UTF-8 text into a new RGBA32 surface (straight, not premultiplied alpha). pixelScale multiplies every size
/// (the content scale factor).
///
/// Layout: lines are wrapped greedily at maxLineWidth (at spaces, between CJK characters, and inside a word
/// only when the word alone is wider than the line) and at "\n". The block is as wide as its widest line;
/// the limit applies to the glyphs, and an outline adds its width on every side of the block. Line i starts
/// i * the font's line skip below the top. Text that the named face cannot show (Chinese, say) is drawn
/// entirely with a CJK-capable face. Empty text gives a transparent surface one line high and at least one
/// pixel wide. Invalid UTF-8 bytes show as U+FFFD; control characters other than "\n" are dropped, tabs become
/// spaces.
/// Returns nullptr only when no usable font exists at all (logged once).
/// Thread-safe: one lock guards the shared font cache.
[[nodiscard]] SurfacePtr rasterizeText(const std::string& utf8, const TextStyle& style, float pixelScale = 1.0f);

/// The characters rasterizeText draws of a UTF-8 text: invalid bytes as U+FFFD, "\r\n" and "\r" as "\n", tabs as
/// spaces, other control characters dropped.
[[nodiscard]] std::u32string textCharacters(const std::string& utf8);

/// Which face draws a text: the family's own, or its Chinese-capable fallback, which rasterizeText uses for
/// the whole text when the family's face lacks one of its characters (or the family has no face).
enum class TextFace { Family, Fallback };

/// One character as rasterizeText draws it alone in that face (outline and fill painted together), with where
/// it sits on a line. Pixels; sizes exclude the outline margins unless said otherwise.
struct GlyphImage {
    /// The character with its outline, as high as a line of text (null when no font is usable).
    SurfacePtr surface;
    /// Width of the character's line alone, and the outline's width on every side of it.
    int width = 0;
    int margin = 0;
    /// Where that line starts from the pen position: 0, or less where the glyph reaches back past the pen.
    int left = 0;
    /// How far the pen moves on past it, before kerning.
    int advance = 0;
    /// False when the family's face lacks it: a text holding it is drawn in the fallback face.
    bool inFamilyFace = true;
};
[[nodiscard]] GlyphImage rasterizeGlyph(char32_t c, const TextStyle& style, float pixelScale, TextFace face);

/// Width in pixels of that line of characters in that face, no outline (0 when none is usable): beside the
/// characters' widths alone it tells where the font engine puts each, kerning included.
[[nodiscard]] int measureLine(const std::u32string& text, const TextStyle& style, float pixelScale, TextFace face);

/// Starts the font engine and looks up these families (and their Chinese fallback when asked) on a worker
/// thread, so that the first label finds them ready instead of paying for fontconfig's start; a label
/// asked for meanwhile waits only for that lookup. Once per process; later calls do nothing.
void prepareFontsInBackground(std::vector<std::string> families, bool withChineseFallback);

/// The font file fontconfig picks for a family (absolute path, or empty when there is none); cached for the
/// life of the process. needsCjk asks for the best match that covers Chinese.
[[nodiscard]] std::string resolveFontPath(const std::string& family, bool needsCjk = false);

}  // namespace eng
