#pragma once
// A node that draws a picture. Its content size is the picture's pixel size divided by the content scale
// factor in force when the picture was set; an empty sprite has size zero and draws nothing.
#include <memory>
#include <string>

#include "DrawList.h"
#include "Node.h"

namespace eng {

class Texture;

class Sprite : public Node {
public:
    Sprite();
    ~Sprite() override;
    /// An empty sprite: no picture, size zero.
    static std::unique_ptr<Sprite> create();
    /// A sprite showing the picture of that file name (a visible placeholder when it is missing).
    static std::unique_ptr<Sprite> create(const std::string& pictureName);
    static std::unique_ptr<Sprite> createWithTexture(std::shared_ptr<Texture> texture);

    /// Changes the picture; the content size becomes the new picture's.
    void setTexture(const std::string& pictureName);
    void setTexture(std::shared_ptr<Texture> texture);
    [[nodiscard]] Texture* getTexture() const { return texture_.get(); }
    /// Mirrors only this sprite's own picture, not its children or content size.
    void setFlippedX(bool f) { flipX_ = f; }
    void setFlippedY(bool f) { flipY_ = f; }
    [[nodiscard]] bool isFlippedX() const { return flipX_; }
    [[nodiscard]] bool isFlippedY() const { return flipY_; }
    /// Draws the picture's outermost columns stretched `reach` content units further out on each side: a
    /// background with plain edges covers a wider screen without a bigger picture. Content size is unchanged.
    void setEdgeReach(float reach) { edgeReach_ = reach > 0 ? reach : 0; }
    [[nodiscard]] float getEdgeReach() const { return edgeReach_; }
    /// Sets the edge reach so the sprite, at its scale and centred where it is, spans `width` units.
    void reachWidth(float width);
    void setBlendMode(BlendMode b) { blend_ = b; }
    [[nodiscard]] BlendMode getBlendMode() const { return blend_; }

protected:
    void draw(DrawList& list, const Affine& world, float opacity) override;

private:
    std::shared_ptr<Texture> texture_;
    bool flipX_ = false, flipY_ = false;
    float edgeReach_ = 0;
    BlendMode blend_ = BlendMode::Alpha;
};

/// Appends one textured quad covering (0, 0)-(size) of a node's content space.
void drawTexturedQuad(DrawList& list, Texture* texture, BlendMode blend, const Affine& world, Size size, Color3B color,
                      float opacity, bool flipX = false, bool flipY = false);

}  // namespace eng
