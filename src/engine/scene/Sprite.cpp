/*
 * Turns a picture, or a part of it, into textured quads in the node's content space. Setting the
 * texture or the part works out the content size, and draw() builds on that size for the picture,
 * its side copies and its edge strips. reachWidth and repeatToWidth use the size and scale of the
 * moment they are called, so call them after the picture, part and scale are set, and again when
 * one changes.
 */
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace eng {

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }
Sprite::~Sprite() = default;

std::unique_ptr<Sprite> Sprite::create() { return std::make_unique<Sprite>(); }

std::unique_ptr<Sprite> Sprite::create(const std::string& name) {
    auto s = std::make_unique<Sprite>();
    s->setTexture(name);
    return s;
}

std::unique_ptr<Sprite> Sprite::createWithTexture(std::shared_ptr<Texture> texture) {
    auto s = std::make_unique<Sprite>();
    s->setTexture(std::move(texture));
    return s;
}

void Sprite::setTexture(const std::string& name) { setTexture(TextureCache::instance().addImage(name)); }

void Sprite::setTexture(std::shared_ptr<Texture> texture) {
    texture_ = std::move(texture);
    if (texture_) {
        float csf = Director::instance().getContentScaleFactor();
        // A texture 200 pixels wide with half its width shown and a scale factor of 2 gives a
        // content width of 200 * 0.5 / 2 = 50.
        setContentSize({static_cast<float>(texture_->pixelWidth()) * part_.size.width / csf,
                        static_cast<float>(texture_->pixelHeight()) * part_.size.height / csf});
    } else {
        setContentSize({0, 0});
    }
}

void drawTexturedQuad(DrawList& list, Texture* texture, BlendMode blend, const Affine& world, Size size, Color3B color,
                      float opacity, bool flipX, bool flipY) {
    Vec2 corners[4] = {world.apply({0, 0}), world.apply({size.width, 0}), world.apply({size.width, size.height}),
                       world.apply({0, size.height})};
    float u0 = flipX ? 1.f : 0.f, u1 = flipX ? 0.f : 1.f;
    float vBottom = flipY ? 0.f : 1.f, vTop = flipY ? 1.f : 0.f;  // texture rows run top to bottom
    SDL_FPoint uv[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
    // Clamping first keeps the rounded value within a byte: 0.5 becomes 128, and 1.2 becomes 255
    // instead of wrapping round.
    auto a = static_cast<uint8_t>(std::lround(std::clamp(opacity, 0.0f, 1.0f) * 255.0f));
    list.addQuad(texture, blend, corners, uv, SDL_Color{color.r, color.g, color.b, a});
}

void Sprite::showPart(Rect part) {
    // The far edge is clamped from the near one up, so the size can't turn negative: a part from
    // 0.8 to 1.3 is cut to 0.8 to 1, width 0.2.
    const float x0 = std::clamp(part.getMinX(), 0.0f, 1.0f), x1 = std::clamp(part.getMaxX(), x0, 1.0f);
    const float y0 = std::clamp(part.getMinY(), 0.0f, 1.0f), y1 = std::clamp(part.getMaxY(), y0, 1.0f);
    part_ = Rect{x0, y0, x1 - x0, y1 - y0};
    // Setting the same texture again recomputes the content size for the new part.
    setTexture(texture_);
}

void Sprite::reachWidth(float width) {
    const float drawn = getContentSize().width * std::fabs(getScaleX());
    // The reach is in content units, hence the second division by the scale. Content width 100 at
    // scale 2 draws 200; to span 300, each side needs 50 drawn units, a reach of 25. A width
    // already covered gives a negative reach, which the setter turns into 0.
    setEdgeReach(drawn > 0 ? (width - drawn) / 2 / std::fabs(getScaleX()) : 0);
}

void Sprite::repeatToWidth(float width) {
    const float drawn = getContentSize().width * std::fabs(getScaleX());
    // Rounded up so that the row never falls short: 200 drawn for a width of 500 gives 0.75, so
    // one copy a side and a row of 600.
    setSideCopies(drawn > 0 ? static_cast<int>(std::ceil((width - drawn) / 2 / drawn)) : 0);
}

void Sprite::draw(DrawList& list, const Affine& world, float opacity) {
    if (!texture_ || opacity <= 0) return;
    const Size size = getContentSize();
    // The size alone settles this, because showPart keeps the part inside 0 to 1 and a full-sized
    // part must then start at 0.
    const bool whole = part_.size.width == 1 && part_.size.height == 1;
    if (whole) {
        drawTexturedQuad(list, texture_.get(), blend_, world, size, getColor(), opacity, flipX_, flipY_);
        if (sideCopies_ == 0 && rightSideCopies_ == 0 && edgeReach_ <= 0 && rightEdgeReach_ <= 0) return;
    }
    if (texture_->pixelWidth() <= 0) return;
    // The shown part's edges in the texture, mirrored as the picture is; texture rows run top to bottom.
    const float partLeft = part_.getMinX(), partRight = part_.getMaxX();
    const float leftEdge = flipX_ ? partRight : partLeft, rightEdge = flipX_ ? partLeft : partRight;
    // The part is measured from the bottom but v from the top, so a part starting at 0.25 has its
    // bottom at v 0.75.
    const float partBottom = 1 - part_.getMinY(), partTop = 1 - part_.getMaxY();
    const float vBottom = flipY_ ? partTop : partBottom, vTop = flipY_ ? partBottom : partTop;
    const auto a = static_cast<uint8_t>(std::lround(std::clamp(opacity, 0.0f, 1.0f) * 255.0f));
    const Color3B c = getColor();
    const SDL_Color colour{c.r, c.g, c.b, a};
    auto quad = [&](float x0, float x1, float u0, float u1) {
        const Vec2 corners[4] = {world.apply({x0, 0}), world.apply({x1, 0}), world.apply({x1, size.height}),
                                 world.apply({x0, size.height})};
        const SDL_FPoint uv[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
        list.addQuad(texture_.get(), blend_, corners, uv, colour);
    };
    // A whole picture was already drawn above; drawing it again would show through at partial
    // opacity.
    if (!whole) quad(0, size.width, leftEdge, rightEdge);
    for (int k = 1; k <= sideCopies_; ++k) {
        const float shift = static_cast<float>(k) * size.width;
        quad(-shift, size.width - shift, leftEdge, rightEdge);
    }
    for (int k = 1; k <= rightSideCopies_; ++k) {
        const float shift = static_cast<float>(k) * size.width;
        quad(shift, size.width + shift, leftEdge, rightEdge);
    }
    // The strips start where the copies end: at width 100 with two copies left and one right, the
    // row runs from -200 to 200.
    const float rowLeft = -static_cast<float>(sideCopies_) * size.width;
    const float rowRight = static_cast<float>(rightSideCopies_ + 1) * size.width;
    // Each side strip shows the part's outermost column, one texel wide, stretched over its whole width.
    const float texel = 1.0f / static_cast<float>(texture_->pixelWidth());
    // Mirroring puts the higher u on the left, so the step into the picture changes sign. On a
    // 200-pixel texture the left strip samples 0 to 0.005, or 1 to 0.995 when mirrored.
    const float inward = flipX_ ? -texel : texel;
    if (edgeReach_ > 0) quad(rowLeft - edgeReach_, rowLeft, leftEdge, leftEdge + inward);
    if (rightEdgeReach_ > 0) quad(rowRight, rowRight + rightEdgeReach_, rightEdge - inward, rightEdge);
}

}  // namespace eng
