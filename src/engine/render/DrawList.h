#pragma once
// The list of textured, coloured triangles one frame draws, batched by texture and blend mode.
// Nodes append quads while the tree is visited; a Renderer submits the batches with SDL_RenderGeometry.
// Vertex positions are already in output pixels (y down), so submission does no per-vertex work.
#include <SDL.h>

#include <vector>

#include "engine/base/Types.h"

namespace eng {

class Texture;

enum class BlendMode { Alpha, Additive, Premultiplied, None };

struct DrawBatch {
    Texture* texture = nullptr;  ///< Not owned; kept alive by the nodes until the frame is submitted.
    BlendMode blend = BlendMode::Alpha;
    int firstVertex = 0;
    int vertexCount = 0;
    int firstIndex = 0;
    int indexCount = 0;  ///< Indices are relative to firstVertex.
};

class DrawList {
public:
    /// Design units to output pixels: x * scale + offsetX, (designHeight - y) * scale + offsetY.
    void begin(float pixelScale, float designHeight, float offsetX = 0, float offsetY = 0);
    /// Changes the transform for the quads that follow (a scene shown smaller, then bands in pixels).
    void setTransform(float pixelScale, float designHeight, float offsetX = 0, float offsetY = 0);
    /// Appends one quad. corners are in design units (bottom-left, bottom-right, top-right, top-left);
    /// uv the matching texture coordinates.
    void addQuad(Texture* texture, BlendMode blend, const Vec2 corners[4], const SDL_FPoint uv[4], SDL_Color color);
    /// Scales the colour (not the opacity) of the vertices from `firstVertex` on by `brightness` (0 to 1).
    /// Drawn over black this darkens their picture as a black quad of opacity 1 - brightness over it would,
    /// in every blend mode, up to rounding: each one adds the source colour in proportion.
    void darken(size_t firstVertex, float brightness);

    [[nodiscard]] const std::vector<SDL_Vertex>& vertices() const { return vertices_; }
    [[nodiscard]] const std::vector<int>& indices() const { return indices_; }
    [[nodiscard]] const std::vector<DrawBatch>& batches() const { return batches_; }
    [[nodiscard]] int quadCount() const { return static_cast<int>(vertices_.size() / 4); }
    [[nodiscard]] float pixelScale() const { return scale_; }

private:
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<DrawBatch> batches_;
    float scale_ = 1, height_ = 0, offsetX_ = 0, offsetY_ = 0;
};

}  // namespace eng
