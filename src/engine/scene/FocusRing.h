#pragma once
// The glow drawn around the menu item that has the keyboard's focus. It is a child of that item, so it
// follows the item's moves, wobbles and fades, and is as large as the item's content plus a margin. The
// picture is a ring cut in nine: its corners keep their shape at any size, with a radius of half the
// item's shorter side (a circle around a round button, a stadium around a pill) up to kMaxCornerRadius.
#include <memory>
#include <string>

#include "engine/scene/Node.h"

namespace eng {

class Texture;

class FocusRing : public Node {
public:
    /// Units the ring reaches past each side of its item.
    static constexpr float kMargin = 16;
    static constexpr float kMaxCornerRadius = 96;

    /// The ring's picture for every ring from now on (a square picture; empty: a plain white outline).
    static void setPicture(std::string name);
    [[nodiscard]] static const std::string& picture();

    /// A ring fitted to `item`'s content size (not yet added to it).
    static std::unique_ptr<FocusRing> createFor(const Node& item);

protected:
    void draw(DrawList& list, const Affine& world, float opacity) override;

private:
    std::shared_ptr<Texture> texture_;
    float radius_ = 0;
};

}  // namespace eng
