#pragma once
// Something attached to a node that moves it from outside the tree: a physics body, which the physics module
// (above this one) defines. The node owns it and tells it when it is attached and when the node enters or
// leaves the running scene; the scene tree needs to know nothing more about it.
namespace eng {

class Node;

class NodeBody {
public:
    NodeBody() = default;
    virtual ~NodeBody() = default;
    NodeBody(const NodeBody&) = delete;
    NodeBody& operator=(const NodeBody&) = delete;

private:
    friend class Node;
    virtual void attachedTo(Node* node) = 0;
    virtual void nodeEntered() = 0;
    virtual void nodeExited() = 0;
};

}  // namespace eng
