#include "engine/scene/FocusRing.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Actions.h"

namespace eng {

namespace {
std::string& ringPicture() {
    static std::string name;
    return name;
}
}  // namespace

void FocusRing::setPicture(std::string name) { ringPicture() = std::move(name); }
const std::string& FocusRing::picture() { return ringPicture(); }

std::unique_ptr<FocusRing> FocusRing::createFor(const Node& item) {
    auto ring = std::make_unique<FocusRing>();
    const Size s = item.getContentSize();
    ring->setContentSize({s.width + 2 * kMargin, s.height + 2 * kMargin});
    ring->setPosition(-kMargin, -kMargin);
    ring->texture_ =
        picture().empty() ? TextureCache::instance().white() : TextureCache::instance().addImage(picture());
    ring->radius_ = std::min(kMaxCornerRadius, std::min(s.width, s.height) / 2 + kMargin);
    // A slow breath, so the eye finds it.
    ring->runAction(RepeatForever::create(Sequence::create(FadeTo::create(0.6f, 150), FadeTo::create(0.6f, 255))));
    return ring;
}

void FocusRing::draw(DrawList& list, const Affine& world, float opacity) {
    if (opacity <= 0) return;
    Texture* texture = texture_.get();
    if (!texture) return;
    const Size size = getContentSize();
    const float r = std::min(radius_, std::min(size.width, size.height) / 2);
    // Nine pieces: columns and rows at 0, r, size - r, size on screen; 0, 1/2, 1/2, 1 in the picture (its
    // corners are quarter rings, its middle row and column a straight piece of ring).
    const float xs[4] = {0, r, size.width - r, size.width}, ys[4] = {0, r, size.height - r, size.height};
    const float us[4] = {0, 0.5f, 0.5f, 1}, vs[4] = {1, 0.5f, 0.5f, 0};  // texture rows run top to bottom
    const auto a = static_cast<uint8_t>(std::lround(std::clamp(opacity, 0.0f, 1.0f) * 255.0f));
    const Color3B c = getColor();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            const Vec2 corners[4] = {world.apply({xs[i], ys[j]}), world.apply({xs[i + 1], ys[j]}),
                                     world.apply({xs[i + 1], ys[j + 1]}), world.apply({xs[i], ys[j + 1]})};
            const SDL_FPoint uv[4] = {{us[i], vs[j]}, {us[i + 1], vs[j]}, {us[i + 1], vs[j + 1]}, {us[i], vs[j + 1]}};
            list.addQuad(texture, BlendMode::Alpha, corners, uv, SDL_Color{c.r, c.g, c.b, a});
        }
}

}  // namespace eng
