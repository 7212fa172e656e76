/*
 * Turns a texture into quads in the sprite's content space, from (0, 0) to its content size, which
 * the world transform then places. Every way of setting a picture ends in the setTexture overload
 * taking a pointer, which keeps the texture and the content size in step. Drawing adds the main
 * quad first, then two side strips when an edge reach is set.
 */
#include "Sprite.h"

#include <algorithm>
#include <cmath>

#include "Director.h"
#include "Texture.h"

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
        // With a factor of 2, a 200-pixel-wide picture becomes 100 units wide. A later change of
        // the factor does not resize the sprite until a picture is set again.
        float csf = Director::instance().getContentScaleFactor();
        setContentSize(
            {static_cast<float>(texture_->pixelWidth()) / csf, static_cast<float>(texture_->pixelHeight()) / csf});
    } else {
        setContentSize({0, 0});
    }
}

void drawTexturedQuad(DrawList& list, Texture* texture, BlendMode blend, const Affine& world, Size size, Color3B color,
                      float opacity, bool flipX, bool flipY) {
    Vec2 corners[4] = {world.apply({0, 0}), world.apply({size.width, 0}), world.apply({size.width, size.height}),
                       world.apply({0, size.height})};
    // Flipping swaps texture coordinates and leaves the corners alone, so the quad covers the same
    // area.
    float u0 = flipX ? 1.f : 0.f, u1 = flipX ? 0.f : 1.f;
    float vBottom = flipY ? 0.f : 1.f, vTop = flipY ? 1.f : 0.f;  // texture rows run top to bottom
    SDL_FPoint uv[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
    // Clamping first keeps the product within 0 to 255, so the cast cannot wrap; 0.5 gives 128.
    auto a = static_cast<uint8_t>(std::lround(std::clamp(opacity, 0.0f, 1.0f) * 255.0f));
    list.addQuad(texture, blend, corners, uv, SDL_Color{color.r, color.g, color.b, a});
}

void Sprite::reachWidth(float width) {
    const float drawn = getContentSize().width * std::fabs(getScaleX());
    // The reach is in unscaled units: width 100 at scale 2 draws 200, so a target of 300 gives 25
    // per side. A zero drawn width skips the division, and setEdgeReach turns a negative result
    // into 0.
    setEdgeReach(drawn > 0 ? (width - drawn) / 2 / std::fabs(getScaleX()) : 0);
}

void Sprite::draw(DrawList& list, const Affine& world, float opacity) {
    if (!texture_ || opacity <= 0) return;
    const Size size = getContentSize();
    drawTexturedQuad(list, texture_.get(), blend_, world, size, getColor(), opacity, flipX_, flipY_);
    if (edgeReach_ <= 0 || texture_->pixelWidth() <= 0) return;
    // Each side strip shows the picture's outermost column, one texel wide, stretched over its whole width.
    const float texel = 1.0f / static_cast<float>(texture_->pixelWidth());
    const float leftEdge = flipX_ ? 1 : 0, rightEdge = flipX_ ? 0 : 1;
    // Steps from either edge towards the picture's middle, so its sign follows the flip.
    const float inward = flipX_ ? -texel : texel;
    const float vBottom = flipY_ ? 0.f : 1.f, vTop = flipY_ ? 1.f : 0.f;
    const auto a = static_cast<uint8_t>(std::lround(std::clamp(opacity, 0.0f, 1.0f) * 255.0f));
    const Color3B c = getColor();
    const SDL_Color colour{c.r, c.g, c.b, a};
    auto strip = [&](float x0, float x1, float u0, float u1) {
        const Vec2 corners[4] = {world.apply({x0, 0}), world.apply({x1, 0}), world.apply({x1, size.height}),
                                 world.apply({x0, size.height})};
        const SDL_FPoint uv[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
        list.addQuad(texture_.get(), blend_, corners, uv, colour);
    };
    // For a 64-pixel picture this samples u from 0 to 1/64, or from 1 to 63/64 when flipped.
    strip(-edgeReach_, 0, leftEdge, leftEdge + inward);
    strip(size.width, size.width + edgeReach_, rightEdge - inward, rightEdge);
}

}  // namespace eng
