#include "engine/text/Label.h"

#include "engine/render/Texture.h"
#include "engine/scene/Director.h"

namespace eng {

std::unique_ptr<Label> Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                                   float maxLineWidth, TextAlign align) {
    auto l = std::make_unique<Label>();
    l->text_ = text;
    l->style_.fontName = fontName;
    l->style_.fontSize = fontSize;
    l->style_.maxLineWidth = maxLineWidth;
    l->style_.align = align;
    return l;
}

void Label::setString(const std::string& text) {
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
    self->dirty_ = false;
    self->renderedScale_ = scale;
    SurfacePtr s = rasterizeText(text_, style_, scale);
    if (!s) {
        self->Sprite::setTexture(std::shared_ptr<Texture>());
        return;
    }
    const Size size{static_cast<float>(s->w) / scale, static_cast<float>(s->h) / scale};
    auto tex = std::make_shared<Texture>(std::move(s), "label:" + text_.substr(0, 24));
    self->Sprite::setTexture(std::move(tex));
    self->setContentSize(size);
}

Size Label::getContentSize() const {
    refresh();
    return Sprite::getContentSize();
}

void Label::draw(DrawList& list, const Affine& world, float opacity) {
    refresh();
    Sprite::draw(list, world, opacity);
}

}  // namespace eng
