#pragma once
// A node that draws a picture. Its content size is the picture's pixel size divided by the content scale
// factor in force when the picture was set; an empty sprite has size zero and draws nothing.
#include <memory>
#include <string>

#include "engine/render/DrawList.h"
#include "engine/scene/Node.h"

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
    void setEdgeReach(float reach) { setEdgeReach(reach, reach); }
    /// The same with a reach of its own on each side (0: that edge is not drawn out).
    void setEdgeReach(float left, float right) {
        edgeReach_ = left > 0 ? left : 0;
        rightEdgeReach_ = right > 0 ? right : 0;
    }
    /// The reach on the left side (and on both when they were set alike).
    [[nodiscard]] float getEdgeReach() const { return edgeReach_; }
    [[nodiscard]] float getRightEdgeReach() const { return rightEdgeReach_; }
    /// Shows only a part of the picture, as if the picture were that part: `part` in fractions of its width
    /// and height (0 to 1), from its bottom-left corner. Content size, edges and copies are the part's. A part
    /// of a picture shown elsewhere costs no memory of its own.
    void showPart(Rect part);
    /// Sets the edge reach so the sprite, at its scale and centred where it is, spans `width` units.
    void reachWidth(float width);
    /// Draws `copies` whole copies of the picture side by side on each side of it (edge reach, if any, goes
    /// on from the outermost): a row of a repeating picture made as long as a wider screen needs without
    /// stretching it or making it bigger. Content size is unchanged.
    void setSideCopies(int copies) { setSideCopies(copies, copies); }
    /// The same with a number of its own on each side.
    void setSideCopies(int left, int right) {
        sideCopies_ = left > 0 ? left : 0;
        rightSideCopies_ = right > 0 ? right : 0;
    }
    /// Copies on the left side (and on both when they were set alike).
    [[nodiscard]] int getSideCopies() const { return sideCopies_; }
    [[nodiscard]] int getRightSideCopies() const { return rightSideCopies_; }
    /// Sets the side copies so the row, at the sprite's scale and centred where it is, spans at least `width`.
    void repeatToWidth(float width);
    void setBlendMode(BlendMode b) { blend_ = b; }
    [[nodiscard]] BlendMode getBlendMode() const { return blend_; }

protected:
    void draw(DrawList& list, const Affine& world, float opacity) override;

private:
    std::shared_ptr<Texture> texture_;
    bool flipX_ = false, flipY_ = false;
    float edgeReach_ = 0, rightEdgeReach_ = 0;
    int sideCopies_ = 0, rightSideCopies_ = 0;
    // The part of the picture shown, in fractions of its size from its bottom-left corner.
    Rect part_{0, 0, 1, 1};
    BlendMode blend_ = BlendMode::Alpha;
};

/// Appends one textured quad covering (0, 0)-(size) of a node's content space.
void drawTexturedQuad(DrawList& list, Texture* texture, BlendMode blend, const Affine& world, Size size, Color3B color,
                      float opacity, bool flipX = false, bool flipY = false);

}  // namespace eng
