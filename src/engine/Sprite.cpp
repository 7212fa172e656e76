#include "Sprite.h"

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
        float csf = Director::instance().getContentScaleFactor();
        setContentSize({texture_->pixelWidth() / csf, texture_->pixelHeight() / csf});
    } else {
        setContentSize({0, 0});
    }
}

void drawTexturedQuad(DrawList& list, Texture* texture, BlendMode blend, const Affine& world, Size size,
                      Color3B color, float opacity, bool flipX, bool flipY) {
    Vec2 corners[4] = {world.apply({0, 0}), world.apply({size.width, 0}), world.apply({size.width, size.height}),
                       world.apply({0, size.height})};
    float u0 = flipX ? 1.f : 0.f, u1 = flipX ? 0.f : 1.f;
    float vBottom = flipY ? 0.f : 1.f, vTop = flipY ? 1.f : 0.f;  // texture rows run top to bottom
    SDL_FPoint uv[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
    auto a = static_cast<uint8_t>(std::lround(std::clamp(opacity, 0.0f, 1.0f) * 255.0f));
    list.addQuad(texture, blend, corners, uv, SDL_Color{color.r, color.g, color.b, a});
}

void Sprite::draw(DrawList& list, const Affine& world, float opacity) {
    if (!texture_ || opacity <= 0) return;
    drawTexturedQuad(list, texture_.get(), blend_, world, getContentSize(), getColor(), opacity, flipX_, flipY_);
}

}  // namespace eng
