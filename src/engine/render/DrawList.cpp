/*
 * Turns quads given in design units into vertices and indices in output pixels, grouped into runs
 * that share a texture and blend mode. begin() empties the arrays and sets the transform;
 * addQuad() applies the transform current at that moment, so a later setTransform() moves nothing
 * already added. darken() rewrites colours in place, from a given vertex to the end.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

namespace eng {

void DrawList::begin(float pixelScale, float designHeight, float offsetX, float offsetY) {
    // clear() keeps the capacity, so a steady scene allocates nothing per frame.
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    setTransform(pixelScale, designHeight, offsetX, offsetY);
}

void DrawList::setTransform(float pixelScale, float designHeight, float offsetX, float offsetY) {
    scale_ = pixelScale;
    height_ = designHeight;
    offsetX_ = offsetX;
    offsetY_ = offsetY;
}

void DrawList::addQuad(Texture* texture, BlendMode blend, const Vec2 corners[4], const SDL_FPoint uv[4],
                       SDL_Color color) {
    // Only the last batch is compared, which keeps the drawing order: textures A, B, A make three
    // batches.
    if (batches_.empty() || batches_.back().texture != texture || batches_.back().blend != blend) {
        DrawBatch b;
        b.texture = texture;
        b.blend = blend;
        b.firstVertex = static_cast<int>(vertices_.size());
        b.firstIndex = static_cast<int>(indices_.size());
        batches_.push_back(b);
    }
    DrawBatch& b = batches_.back();
    // Indices restart at 0 in each batch, so its second quad has base 4 and gets 4, 5, 6, 4, 6, 7.
    int base = b.vertexCount;
    for (int i = 0; i < 4; ++i) {
        SDL_Vertex v;
        v.position = {corners[i].x * scale_ + offsetX_, (height_ - corners[i].y) * scale_ + offsetY_};
        v.color = color;
        v.tex_coord = uv[i];
        vertices_.push_back(v);
    }
    const int quad[6] = {0, 1, 2, 0, 2, 3};
    for (int q : quad) indices_.push_back(base + q);
    b.vertexCount += 4;
    b.indexCount += 6;
}

void DrawList::darken(size_t firstVertex, float brightness) {
    const float f = std::clamp(brightness, 0.0f, 1.0f);
    // Rounds to nearest: 255 at 0.5 becomes 128.
    auto scaled = [f](Uint8 c) { return static_cast<Uint8>(std::lround(static_cast<float>(c) * f)); };
    for (size_t i = firstVertex; i < vertices_.size(); ++i) {
        SDL_Color& c = vertices_[i].color;
        c = {scaled(c.r), scaled(c.g), scaled(c.b), c.a};
    }
}

}  // namespace eng
