#pragma once
// A rigid body attached to a node. (The physics world fills this in.)
#include "Types.h"

namespace eng {

class Node;

class PhysicsBody {
public:
    virtual ~PhysicsBody() = default;
    /// The node now owns this body.
    virtual void attachedTo(Node* node) { node_ = node; }
    /// The node entered / left the running scene.
    virtual void nodeEntered() {}
    virtual void nodeExited() {}
    [[nodiscard]] Node* getNode() const { return node_; }

protected:
    Node* node_ = nullptr;
};

}  // namespace eng
