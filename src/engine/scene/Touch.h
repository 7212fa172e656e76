#pragma once
// One finger on the screen, and the single-touch listeners that claim touches.
#include <functional>

#include "engine/base/Types.h"

namespace eng {

class Node;

/// Locations are in screen design units (y up, origin at the bottom-left of the visible area).
struct Touch {
    int id = 0;
    Vec2 location, previousLocation, startLocation;
    [[nodiscard]] Vec2 getLocation() const { return location; }
    [[nodiscard]] Vec2 getPreviousLocation() const { return previousLocation; }
    [[nodiscard]] Vec2 getStartLocation() const { return startLocation; }
    [[nodiscard]] Vec2 getDelta() const { return location - previousLocation; }
    [[nodiscard]] int getId() const { return id; }
};

/// A single-touch listener attached to a node (Node::addTouchListener). Each new touch is offered to the
/// listeners of the running scene front to back in drawing order; the first whose onTouchBegan returns
/// true claims it and, when it swallows, alone gets its moves and its end.
class TouchListener {
public:
    std::function<bool(Touch&)> onTouchBegan;
    std::function<void(Touch&)> onTouchMoved;
    std::function<void(Touch&)> onTouchEnded;
    std::function<void(Touch&)> onTouchCancelled;
    bool swallowTouches = true;
    bool enabled = true;

    static std::unique_ptr<TouchListener> create() { return std::make_unique<TouchListener>(); }
    [[nodiscard]] Node* getOwner() const { return owner_; }

private:
    Node* owner_ = nullptr;
    friend class Node;
};

}  // namespace eng
