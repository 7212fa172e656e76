#include "engine/render/ViewBands.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace eng {

namespace {

using Edge = Texture::Edge;

// Corners within this many pixels count as lying on the same row or column.
constexpr float kSlack = 0.5f;
// The scene's outermost pixel row or column is read this far inside its edge.
constexpr float kEdgeInside = 0.01f;

// One band: its rectangle and what fills it, a texel row or column stretched over it or a flat colour.
struct Band {
    PixelRect rect;
    Texture* texture = nullptr;
    SDL_FPoint uv[4]{};  // bottom-left, bottom-right, top-right, top-left, as the list's corners
    SDL_Color colour{0, 0, 0, 255};
};

// An upright quad of the scene (not turned), opaque, in output pixels.
struct Upright {
    Texture* texture;
    PixelRect rect;
    SDL_FPoint uvTopLeft, uvBottomRight;  // mirrored pictures have them swapped
    SDL_Color colour;
};

std::optional<Upright> uprightQuad(const SDL_Vertex* v, Texture* texture, BlendMode blend) {
    // Corners: bottom-left, bottom-right, top-right, top-left.
    const SDL_FPoint bl = v[0].position, br = v[1].position, tr = v[2].position, tl = v[3].position;
    const bool upright = std::fabs(bl.y - br.y) < kSlack && std::fabs(tl.y - tr.y) < kSlack &&
                         std::fabs(bl.x - tl.x) < kSlack && std::fabs(br.x - tr.x) < kSlack;
    if (!upright || v[0].color.a < 255 || blend == BlendMode::Additive) return std::nullopt;
    Upright q{texture, {}, v[3].tex_coord, v[1].tex_coord, v[0].color};
    q.rect = {std::min(bl.x, br.x), std::min(tl.y, bl.y), std::max(bl.x, br.x), std::max(tl.y, bl.y)};
    // Mirrored by a negative scale, the corners' places swap; the picture's corners go with them.
    if (bl.x > br.x) std::swap(q.uvTopLeft.x, q.uvBottomRight.x);
    if (tl.y > bl.y) std::swap(q.uvTopLeft.y, q.uvBottomRight.y);
    return q;
}

// The picture's coordinate at pixel x (or y) across an upright quad.
float along(float from, float to, float uFrom, float uTo, float at) {
    return to > from ? uFrom + (uTo - uFrom) * std::clamp((at - from) / (to - from), 0.0f, 1.0f) : uFrom;
}

// The texel column (or row) holding coordinate u of a picture `texels` wide, as its two edges.
std::pair<float, float> texelAt(float u, int texels) {
    if (texels <= 0) return {u, u};
    const float n = static_cast<float>(texels);
    const float i = std::clamp(std::floor(u * n), 0.0f, n - 1);
    return {i / n, (i + 1) / n};
}

SDL_Color tinted(SDL_Color picture, SDL_Color tint) {
    return {static_cast<Uint8>(picture.r * tint.r / 255), static_cast<Uint8>(picture.g * tint.g / 255),
            static_cast<Uint8>(picture.b * tint.b / 255), 255};
}

}  // namespace

void drawViewBands(DrawList& list, size_t firstBatch, PixelRect scene, Size frame) {
    const float fw = frame.width, fh = frame.height;
    struct Side {
        Edge edge;
        PixelRect rect;
    };
    std::vector<Side> sides;
    if (scene.left > 0.01f) sides.push_back({Edge::Left, {0, 0, scene.left, fh}});
    if (scene.right < fw - 0.01f) sides.push_back({Edge::Right, {scene.right, 0, fw, fh}});
    if (scene.top > 0.01f) sides.push_back({Edge::Top, {0, 0, fw, scene.top}});
    if (scene.bottom < fh - 0.01f) sides.push_back({Edge::Bottom, {0, scene.bottom, fw, fh}});
    if (sides.empty()) return;

    // What the scene drew: the first quad for the flat colours, the upright ones for the stretched edges.
    const auto& batches = list.batches();
    const auto& vertices = list.vertices();
    std::optional<std::pair<Texture*, SDL_Color>> first;
    std::vector<Upright> quads;
    for (size_t b = firstBatch; b < batches.size(); ++b) {
        const DrawBatch& batch = batches[b];
        for (int q = 0; q + 4 <= batch.vertexCount; q += 4) {
            const SDL_Vertex* v = vertices.data() + batch.firstVertex + q;
            if (!first) first = {batch.texture, v[0].color};
            if (!batch.texture) continue;
            if (auto u = uprightQuad(v, batch.texture, batch.blend)) quads.push_back(*u);
        }
    }

    std::vector<Band> bands;
    for (const Side& side : sides) {
        Band flat;
        flat.rect = side.rect;
        if (first) {
            const SDL_Color picture = first->first ? first->first->edgeColor(side.edge) : SDL_Color{255, 255, 255, 255};
            flat.colour = tinted(picture, first->second);
        }
        bands.push_back(flat);
        // The topmost quad that covers the scene's whole edge on this side, a pixel deep.
        const bool vertical = side.edge == Edge::Left || side.edge == Edge::Right;
        const Upright* cover = nullptr;
        for (auto it = quads.rbegin(); it != quads.rend() && !cover; ++it) {
            const PixelRect& r = it->rect;
            const bool spans = vertical ? r.top <= scene.top + kSlack && r.bottom >= scene.bottom - kSlack
                                        : r.left <= scene.left + kSlack && r.right >= scene.right - kSlack;
            const float inside = side.edge == Edge::Left    ? scene.left + kEdgeInside
                                 : side.edge == Edge::Right ? scene.right - kEdgeInside
                                 : side.edge == Edge::Top   ? scene.top + kEdgeInside
                                                            : scene.bottom - kEdgeInside;
            const bool reaches =
                vertical ? r.left <= inside && r.right >= inside : r.top <= inside && r.bottom >= inside;
            if (spans && reaches) cover = &*it;
        }
        if (!cover) continue;
        const PixelRect& r = cover->rect;
        const SDL_FPoint a = cover->uvTopLeft, z = cover->uvBottomRight;
        Band strip;
        strip.texture = cover->texture;
        strip.colour = {cover->colour.r, cover->colour.g, cover->colour.b, 255};
        if (vertical) {
            const float x = side.edge == Edge::Left ? scene.left + kEdgeInside : scene.right - kEdgeInside;
            const auto [u0, u1] = texelAt(along(r.left, r.right, a.x, z.x, x), cover->texture->pixelWidth());
            const float vTop = along(r.top, r.bottom, a.y, z.y, scene.top);
            const float vBottom = along(r.top, r.bottom, a.y, z.y, scene.bottom);
            strip.rect = {side.rect.left, scene.top, side.rect.right, scene.bottom};
            strip.uv[0] = {u0, vBottom}, strip.uv[1] = {u1, vBottom}, strip.uv[2] = {u1, vTop},
            strip.uv[3] = {u0, vTop};
        } else {
            const float y = side.edge == Edge::Top ? scene.top + kEdgeInside : scene.bottom - kEdgeInside;
            const auto [v0, v1] = texelAt(along(r.top, r.bottom, a.y, z.y, y), cover->texture->pixelHeight());
            const float uLeft = along(r.left, r.right, a.x, z.x, scene.left);
            const float uRight = along(r.left, r.right, a.x, z.x, scene.right);
            strip.rect = {scene.left, side.rect.top, scene.right, side.rect.bottom};
            strip.uv[0] = {uLeft, v1}, strip.uv[1] = {uRight, v1}, strip.uv[2] = {uRight, v0},
            strip.uv[3] = {uLeft, v0};
        }
        bands.push_back(strip);
    }

    // In pixels, y up from the frame's bottom.
    list.setTransform(1, fh);
    Texture* white = TextureCache::instance().white().get();
    static constexpr SDL_FPoint kWhole[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (const Band& b : bands) {
        const Vec2 corners[4] = {{b.rect.left, fh - b.rect.bottom},
                                 {b.rect.right, fh - b.rect.bottom},
                                 {b.rect.right, fh - b.rect.top},
                                 {b.rect.left, fh - b.rect.top}};
        list.addQuad(b.texture ? b.texture : white, BlendMode::None, corners, b.texture ? b.uv : kWhole, b.colour);
    }
}

}  // namespace eng
