/*
 * Keeps a label's picture in step with its text and style, lazily. Setters only store values and
 * mark the label dirty; refresh() does the work when the label is next drawn, measured or asked
 * whether it uses glyphs. It either lays the text out as atlas glyphs or rasterises it whole into
 * the sprite's texture, and atlas_ records which: null means the texture path. draw() follows that
 * choice.
 */
#include "engine/text/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"
#include "engine/scene/Director.h"

namespace eng {

std::unique_ptr<Label> Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                                   float maxLineWidth, TextAlign align) {
    auto l = std::make_unique<Label>();
    // Fields are filled directly, without marking the label: dirty_ starts out true, so the first
    // refresh() renders it.
    l->text_ = text;
    l->style_.fontName = fontName;
    l->style_.fontSize = fontSize;
    l->style_.maxLineWidth = maxLineWidth;
    l->style_.align = align;
    return l;
}

void Label::setString(const std::string& text) {
    // Setting the same text every frame costs only this comparison; the style setters below mark
    // the label dirty even for an equal value.
    if (text == text_) return;
    text_ = text;
    dirty_ = true;
}

void Label::setTextColor(Color4B c) {
    style_.color = {c.r, c.g, c.b, c.a};
    dirty_ = true;
}

Color4B Label::getTextColor() const { return {style_.color.r, style_.color.g, style_.color.b, style_.color.a}; }

void Label::enableOutline(Color4B c, float width) {
    style_.outlineColor = {c.r, c.g, c.b, c.a};
    style_.outlineWidth = width;
    dirty_ = true;
}

void Label::setMaxLineWidth(float w) {
    style_.maxLineWidth = w;
    dirty_ = true;
}

void Label::setAlignment(TextAlign a) {
    style_.align = a;
    dirty_ = true;
}

void Label::setSystemFontSize(float s) {
    style_.fontSize = s;
    dirty_ = true;
}

void Label::setDrawnFromGlyphs(bool on) {
    if (on == fromGlyphs_) return;
    fromGlyphs_ = on;
    dirty_ = true;
}

float Label::rasterScale() {
    const Director& d = Director::instance();
    return d.getContentScaleFactor() * d.getPixelScale();
}

void Label::refresh() const {
    // Rasterised at the output's pixels per design unit (times the content scale factor), so the text is
    // crisp in any window and costs no pixels the screen does not show; its size in design units stays.
    const float scale = rasterScale();
    if (!dirty_ && renderedScale_ == scale) return;
    auto* self = const_cast<Label*>(this);
    // Cleared before rendering, so text that yields no surface is not tried again until the text,
    // style or scale changes.
    self->dirty_ = false;
    self->renderedScale_ = scale;
    if (self->layOutGlyphs(scale)) return;
    SurfacePtr s = rasterizeText(text_, style_, scale);
    if (!s) {
        self->Sprite::setTexture(std::shared_ptr<Texture>());
        return;
    }
    // Read before the surface is moved into the texture. At scale 2, a surface 300 pixels wide
    // measures 150 units.
    const Size size{static_cast<float>(s->w) / scale, static_cast<float>(s->h) / scale};
    auto tex = std::make_shared<Texture>(std::move(s), "label:" + text_.substr(0, 24));
    self->Sprite::setTexture(std::move(tex));
    self->setContentSize(size);
}

bool Label::layOutGlyphs(float scale) {
    // Dropped before the early returns, because a leftover atlas would make draw() show the old
    // glyphs instead of the new texture.
    atlas_.reset();
    line_ = {};
    if (!fromGlyphs_ || style_.maxLineWidth > 0) return false;
    const std::u32string chars = textCharacters(text_);
    // textCharacters() has already turned a lone carriage return into a newline, so that text is
    // rasterised whole too.
    if (chars.find(U'\n') != std::u32string::npos) return false;
    atlas_ = GlyphAtlas::forStyle(style_, scale, TextFace::Family);
    // If the family's atlas cannot lay out the line, all of it moves to the fallback face, never
    // single characters.
    if (!atlas_->layOut(chars, line_)) {
        atlas_ = GlyphAtlas::forStyle(style_, scale, TextFace::Fallback);
        (void)atlas_->layOut(chars, line_);
    }
    Sprite::setTexture(std::shared_ptr<Texture>());
    setContentSize({static_cast<float>(line_.width) / scale, static_cast<float>(line_.height) / scale});
    return true;
}

bool Label::isDrawnFromGlyphs() const {
    // atlas_ reflects the last refresh, so pending changes must be applied before it is read.
    refresh();
    return atlas_ != nullptr;
}

Size Label::getContentSize() const {
    refresh();
    return Sprite::getContentSize();
}

void Label::draw(DrawList& list, const Affine& world, float opacity) {
    refresh();
    if (!atlas_) {
        Sprite::draw(list, world, opacity);
        return;
    }
    if (opacity <= 0) return;
    // Each glyph's cell at its place in the line, in content units: the line's pixels at the scale they were
    // laid out for, y up from the line's bottom.
    const float perPixel = 1.0f / renderedScale_;
    // Every quad spans the line's full height. At scale 2, a 40-pixel line gives top 20, and a
    // 12-pixel cell at x 30 runs from 15 to 21.
    const float top = static_cast<float>(line_.height) * perPixel;
    const Color3B c = getColor();
    // The sprite's tint, not the text colour, which went into the atlas with the style. Opacity
    // 0.5 gives alpha 128.
    const SDL_Color colour{c.r, c.g, c.b, static_cast<Uint8>(std::lround(std::clamp(opacity, 0.0f, 1.0f) * 255.0f))};
    for (const GlyphAtlas::PlacedGlyph& g : line_.glyphs) {
        const float x0 = static_cast<float>(g.x) * perPixel;
        const float x1 = static_cast<float>(g.x + g.cell.w) * perPixel;
        const Vec2 corners[4] = {world.apply({x0, 0}), world.apply({x1, 0}), world.apply({x1, top}),
                                 world.apply({x0, top})};
        const auto pageWidth = static_cast<float>(g.page->pixelWidth());
        const auto pageHeight = static_cast<float>(g.page->pixelHeight());
        const float u0 = static_cast<float>(g.cell.x) / pageWidth;
        const float u1 = static_cast<float>(g.cell.x + g.cell.w) / pageWidth;
        const float vTop = static_cast<float>(g.cell.y) / pageHeight;  // texture rows run top to bottom
        const float vBottom = static_cast<float>(g.cell.y + g.cell.h) / pageHeight;
        // Same corner order as above, from bottom left through bottom right; the bottom corners
        // take the larger v because y points up.
        const SDL_FPoint uv[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
        list.addQuad(g.page, getBlendMode(), corners, uv, colour);
    }
}

}  // namespace eng
