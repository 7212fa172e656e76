#pragma once
// A text label drawn with a system font. The text is rasterised when it (or its style) changes, not every
// frame; its content size is the rendered text's size in design units. A label of numbers that change in play
// draws them from a glyph atlas instead, one quad per glyph, and rasterises nothing once it has its glyphs.
#include <memory>
#include <string>

#include "engine/scene/Sprite.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextRasterizer.h"

namespace eng {

class Label : public Sprite {
public:
    /// fontName is a family name (resolved through fontconfig); fontSize and maxLineWidth in design units
    /// (maxLineWidth 0: no wrapping).
    static std::unique_ptr<Label> createWithSystemFont(const std::string& text, const std::string& fontName,
                                                       float fontSize, float maxLineWidth = 0,
                                                       TextAlign align = TextAlign::Center);
    void setString(const std::string& text);
    [[nodiscard]] const std::string& getString() const { return text_; }
    void setTextColor(Color4B c);
    [[nodiscard]] Color4B getTextColor() const;
    /// Outline around the glyphs, width in design units.
    void enableOutline(Color4B color, float width);
    void setMaxLineWidth(float width);
    void setAlignment(TextAlign align);
    void setSystemFontSize(float size);
    /// Draws the text from glyphs rasterised once per font, size, colours, outline and pixel scale (shared by
    /// every label of that style), one quad per glyph, looking as the whole rasterised text does: for numbers
    /// that change often. Text of more than one line, or with a maximum line width, is still rasterised whole.
    void setDrawnFromGlyphs(bool on);
    /// True while the text is drawn from glyphs (asked for, and one line).
    [[nodiscard]] bool isDrawnFromGlyphs() const;
    [[nodiscard]] Size getContentSize() const override;
    /// Pixels a label's texture has per design unit now: the output's pixel scale times the content scale
    /// factor (1 headless at the design size). A label whose texture was made at another scale is
    /// rasterised again when next drawn or measured.
    [[nodiscard]] static float rasterScale();

protected:
    void draw(DrawList& list, const Affine& world, float opacity) override;

private:
    void refresh() const;
    [[nodiscard]] bool layOutGlyphs(float scale);
    std::string text_;
    TextStyle style_;
    mutable bool dirty_ = true;
    mutable float renderedScale_ = 0;
    bool fromGlyphs_ = false;
    // While the text is drawn from glyphs: their atlas and where they go (the sprite then has no picture).
    std::shared_ptr<GlyphAtlas> atlas_;
    GlyphAtlas::Line line_;
};

}  // namespace eng
