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

/// Starts the font engine and looks up these families (and their Chinese fallback when asked) on a worker
/// thread, so that the first label finds them ready instead of paying for fontconfig's start; a label
/// asked for meanwhile waits only for that lookup. Once per process; later calls do nothing.
void prepareFontsInBackground(std::vector<std::string> families, bool withChineseFallback);

/// The font file fontconfig picks for a family (absolute path, or empty when there is none); cached for the
/// life of the process. needsCjk asks for the best match that covers Chinese.
[[nodiscard]] std::string resolveFontPath(const std::string& family, bool needsCjk = false);

}  // namespace eng
