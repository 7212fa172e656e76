#include "engine/render/Renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Texture.h"

namespace eng {

static SDL_BlendMode sdlBlend(BlendMode b) {
    switch (b) {
        case BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        case BlendMode::None:
            return SDL_BLENDMODE_NONE;
        case BlendMode::Premultiplied:
            return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                              SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                              SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
        case BlendMode::Alpha:
        default:
            return SDL_BLENDMODE_BLEND;
    }
}

namespace {

bool isSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Corners within this many pixels of the quad's bounding box count as lying on it.
constexpr float kAlignSlack = 0.01f;
// Largest screen area, in square pixels, of one piece of a turned quad on the software renderer.
constexpr float kMaxPieceArea = 128.0f * 128.0f;
constexpr int kMaxPiecesPerSide = 16;

bool near(float a, float b) { return std::fabs(a - b) <= kAlignSlack; }

/// An axis-aligned quad (upright, mirrored or turned by a quarter) as one rectangle copy. False when the quad
/// is not axis-aligned.
bool copyAlignedQuad(SDL_Renderer* renderer, SDL_Texture* tex, const SDL_Vertex* v) {
    float minX = v[0].position.x, maxX = minX, minY = v[0].position.y, maxY = minY;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, v[i].position.x), maxX = std::max(maxX, v[i].position.x);
        minY = std::min(minY, v[i].position.y), maxY = std::max(maxY, v[i].position.y);
    }
    const SDL_Vertex *tl = nullptr, *tr = nullptr, *bl = nullptr;
    for (int i = 0; i < 4; ++i) {
        const SDL_FPoint& p = v[i].position;
        const bool left = near(p.x, minX), right = near(p.x, maxX), top = near(p.y, minY), bottom = near(p.y, maxY);
        if (!(left || right) || !(top || bottom)) return false;
        if (left && top)
            tl = &v[i];
        else if (right && top)
            tr = &v[i];
        else if (left && bottom)
            bl = &v[i];
    }
    if (!tl || !tr || !bl || maxX - minX <= 0 || maxY - minY <= 0) return false;

    // How the picture's u and v run along the screen's x (d) and y (e).
    const float du = tr->tex_coord.x - tl->tex_coord.x, dv = tr->tex_coord.y - tl->tex_coord.y;
    const float eu = bl->tex_coord.x - tl->tex_coord.x, ev = bl->tex_coord.y - tl->tex_coord.y;
    const bool turned = std::fabs(du) < std::fabs(dv);
    float u0 = std::min({tl->tex_coord.x, tr->tex_coord.x, bl->tex_coord.x});
    float u1 = std::max({tl->tex_coord.x, tr->tex_coord.x, bl->tex_coord.x});
    float v0 = std::min({tl->tex_coord.y, tr->tex_coord.y, bl->tex_coord.y});
    float v1 = std::max({tl->tex_coord.y, tr->tex_coord.y, bl->tex_coord.y});
    // The texture may hold the picture at less than its own size.
    int texW = 0, texH = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &texW, &texH);
    const float tw = static_cast<float>(texW), th = static_cast<float>(texH);
    SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(v0 * th)), 0, 0};
    src.w = static_cast<int>(std::lround(u1 * tw)) - src.x;
    src.h = static_cast<int>(std::lround(v1 * th)) - src.y;
    if (src.w <= 0 || src.h <= 0) return false;

    // The software renderer cuts a rectangle's corner and its size to whole pixels apiece, which can lose the
    // last row or column of a picture that ends at the screen's edge: the edges are rounded to pixels instead.
    minX = std::round(minX), maxX = std::round(maxX), minY = std::round(minY), maxY = std::round(maxY);
    if (maxX <= minX || maxY <= minY) return true;  // narrower than half a pixel: nothing to draw
    const float cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
    const float w = maxX - minX, h = maxY - minY;
    double angle = 0;
    int flip = SDL_FLIP_NONE;
    SDL_FRect dst{minX, minY, w, h};
    if (!turned) {
        if (du < 0) flip |= SDL_FLIP_HORIZONTAL;
        if (ev < 0) flip |= SDL_FLIP_VERTICAL;
    } else {
        // Turned a quarter clockwise, the picture's u runs down the screen and its v runs right to left.
        angle = 90;
        if (eu < 0) flip |= SDL_FLIP_HORIZONTAL;
        if (dv > 0) flip |= SDL_FLIP_VERTICAL;
        dst = SDL_FRect{cx - h / 2, cy - w / 2, h, w};
    }
    SDL_SetTextureColorMod(tex, v[0].color.r, v[0].color.g, v[0].color.b);
    SDL_SetTextureAlphaMod(tex, v[0].color.a);
    SDL_RenderCopyExF(renderer, tex, &src, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
    return true;
}

/// A turned quad (a parallelogram) cut into pieces small enough for the software rasteriser.
void drawQuadInPieces(SDL_Renderer* renderer, SDL_Texture* tex, const SDL_Vertex* v) {
    // v[0], v[1], v[3] span the parallelogram: p(s, t) = v0 + s (v1 - v0) + t (v3 - v0).
    auto lerp = [&](float s, float t) {
        SDL_Vertex out = v[0];
        out.position.x =
            v[0].position.x + s * (v[1].position.x - v[0].position.x) + t * (v[3].position.x - v[0].position.x);
        out.position.y =
            v[0].position.y + s * (v[1].position.y - v[0].position.y) + t * (v[3].position.y - v[0].position.y);
        out.tex_coord.x =
            v[0].tex_coord.x + s * (v[1].tex_coord.x - v[0].tex_coord.x) + t * (v[3].tex_coord.x - v[0].tex_coord.x);
        out.tex_coord.y =
            v[0].tex_coord.y + s * (v[1].tex_coord.y - v[0].tex_coord.y) + t * (v[3].tex_coord.y - v[0].tex_coord.y);
        return out;
    };
    const float ax = v[1].position.x - v[0].position.x, ay = v[1].position.y - v[0].position.y;
    const float bx = v[3].position.x - v[0].position.x, by = v[3].position.y - v[0].position.y;
    const float area = std::fabs(ax * by - ay * bx);
    const int n = std::clamp(static_cast<int>(std::ceil(std::sqrt(area / kMaxPieceArea))), 1, kMaxPiecesPerSide);
    if (n == 1) {
        static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer, tex, v, 4, kQuad, 6);
        return;
    }
    std::vector<SDL_Vertex> grid;
    grid.reserve(static_cast<size_t>((n + 1) * (n + 1)));
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            grid.push_back(
                lerp(static_cast<float>(i) / static_cast<float>(n), static_cast<float>(j) / static_cast<float>(n)));
    std::vector<int> idx;
    idx.reserve(static_cast<size_t>(6 * n * n));
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const int a = j * (n + 1) + i, b = a + 1, c = a + n + 2, d = a + n + 1;
            idx.insert(idx.end(), {a, b, c, a, c, d});
        }
    SDL_RenderGeometry(renderer, tex, grid.data(), static_cast<int>(grid.size()), idx.data(),
                       static_cast<int>(idx.size()));
}

/// The most output pixels per picture pixel the batch shows its picture at, not below `least`: along each
/// quad's two edges, the pixels covered over the picture's pixels spanned. Worked out only for pictures kept
/// at the detail they are drawn at; 1 (their own size) for the others.
float batchDetail(SDL_Renderer* renderer, const DrawList& list, const DrawBatch& b, float least) {
    if (!b.texture || !b.texture->keptAtDrawnDetail(renderer)) return 1;
    const float tw = static_cast<float>(b.texture->pixelWidth()), th = static_cast<float>(b.texture->pixelHeight());
    float detail = least;
    auto along = [&](const SDL_Vertex& from, const SDL_Vertex& to) {
        const float pixels = std::hypot(to.position.x - from.position.x, to.position.y - from.position.y);
        const float texels =
            std::hypot((to.tex_coord.x - from.tex_coord.x) * tw, (to.tex_coord.y - from.tex_coord.y) * th);
        // A single texel drawn out over a band or an edge's reach says nothing of the detail the picture needs.
        if (texels > 1.5f) detail = std::max(detail, pixels / texels);
    };
    const SDL_Vertex* v = list.vertices().data() + b.firstVertex;
    for (int q = 0; q + 4 <= b.vertexCount; q += 4, v += 4) {
        along(v[0], v[1]);  // corners: bottom-left, bottom-right, top-right, top-left
        along(v[0], v[3]);
    }
    return detail;
}

}  // namespace

TexturesMade makeTextures(SDL_Renderer* renderer, const DrawList& list, float ownSizeDetail, long texelBudget) {
    TexturesMade made;
    for (const DrawBatch& b : list.batches()) {
        if (!b.texture) continue;
        const float detail = batchDetail(renderer, list, b, ownSizeDetail);
        if (b.texture->hasDeviceTexture(renderer, detail)) continue;
        if (made.texels >= texelBudget) return made;
        made.texels += b.texture->deviceTexels(renderer, detail);
        (void)b.texture->sdlTexture(renderer, detail);  // one that cannot be made is logged, and not tried again here
    }
    made.allMade = true;
    return made;
}

void submitDrawList(SDL_Renderer* renderer, const DrawList& list, float ownSizeDetail) {
    const auto& verts = list.vertices();
    const auto& idx = list.indices();
    // SDL's software renderer misdraws quads it turns back into rectangles (a quarter turn, the other diagonal)
    // and its triangle rasteriser overflows on large triangles; there every quad is drawn on its own, as a
    // rectangle copy when it is axis-aligned and in small pieces when it is turned.
    const bool software = isSoftware(renderer);
    for (const DrawBatch& b : list.batches()) {
        SDL_Texture* tex =
            b.texture ? b.texture->sdlTexture(renderer, batchDetail(renderer, list, b, ownSizeDetail)) : nullptr;
        if (tex) {
            SDL_SetTextureBlendMode(tex, sdlBlend(b.blend));
        } else {
            SDL_SetRenderDrawBlendMode(renderer, sdlBlend(b.blend));
        }
        if (software && tex) {
            for (int q = 0; q + 4 <= b.vertexCount; q += 4) {
                const SDL_Vertex* v = verts.data() + b.firstVertex + q;
                if (!copyAlignedQuad(renderer, tex, v)) drawQuadInPieces(renderer, tex, v);
            }
            SDL_SetTextureColorMod(tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex, 255);
            continue;
        }
        SDL_RenderGeometry(renderer, tex, verts.data() + b.firstVertex, b.vertexCount, idx.data() + b.firstIndex,
                           b.indexCount);
    }
}

bool writePng(SDL_Surface* surface, const std::string& path) {
    if (!surface) {
        SDL_SetError("no picture to write");
        return false;
    }
    // Written and closed here, not by IMG_SavePNG, which does not report a failed close: a full disk
    // (or /dev/full) takes the last buffered bytes only when the file is closed.
    SDL_RWops* out = SDL_RWFromFile(path.c_str(), "wb");
    if (!out) return false;
    const bool written = IMG_SavePNG_RW(surface, out, 0) == 0;
    const bool closed = SDL_RWclose(out) == 0;
    return written && closed;
}

}  // namespace eng
