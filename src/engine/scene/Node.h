#pragma once
// The scene tree. A node owns its children (std::unique_ptr); everyone else keeps Ref<T> handles.
// Position is where the anchor point sits in the parent's space, measured from the parent's bottom-left
// content corner; rotation is in degrees, clockwise positive; opacity cascades to the children.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/NodeBody.h"
#include "engine/scene/Ref.h"

namespace eng {

class Action;
class DrawList;
class PhysicsBody;
class Scene;
class TouchListener;

class Node {
public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    /// A new empty node, anchor (0, 0), content size zero.
    static std::unique_ptr<Node> create();

    /// Shared with the node's Ref handles; it dies with the node.
    [[nodiscard]] const LifeToken& lifeToken() const { return life_; }

    // --- identity ---
    void setTag(int tag) { tag_ = tag; }
    [[nodiscard]] int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    [[nodiscard]] const std::string& getName() const { return name_; }

    // --- tree ---
    /// Adds a child this node then owns; returns it (valid while it stays in the tree; keep a Ref to hold on).
    template <class T>
    T* addChild(std::unique_ptr<T> child, int localZOrder = 0) {
        T* raw = child.get();
        addChildNode(std::unique_ptr<Node>(std::move(child)), localZOrder);
        return raw;
    }
    template <class T>
    T* addChild(std::unique_ptr<T> child, int localZOrder, int tag) {
        child->setTag(tag);
        return addChild(std::move(child), localZOrder);
    }
    template <class T>
    T* addChild(std::unique_ptr<T> child, int localZOrder, const std::string& name) {
        child->setName(name);
        return addChild(std::move(child), localZOrder);
    }
    [[nodiscard]] Node* getParent() const { return parent_; }
    /// The children in drawing order (z-order, ties in order of adding). A copy, so the tree may change
    /// while the caller walks it.
    [[nodiscard]] std::vector<Node*> getChildren() const;
    [[nodiscard]] size_t getChildrenCount() const { return children_.size(); }
    [[nodiscard]] Node* getChildByName(const std::string& name) const;
    [[nodiscard]] Node* getChildByTag(int tag) const;
    /// Detaches this node from its parent and releases it (with its actions, listeners, body and children)
    /// at the end of the current frame, so code that is walking the tree or running one of its actions
    /// stays safe. Its Refs resolve to nullptr from then on.
    void removeFromParent();
    void removeChild(Node* child);
    void removeChildByTag(int tag);
    void removeChildByName(const std::string& name);
    void removeAllChildren();

    // --- transform ---
    void setPosition(Vec2 p) {
        position_ = p;
        transformChanged();
    }
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    [[nodiscard]] Vec2 getPosition() const { return position_; }
    [[nodiscard]] float getPositionX() const { return position_.x; }
    [[nodiscard]] float getPositionY() const { return position_.y; }
    /// Relative change of position (the move-by actions use it).
    void moveBy(Vec2 delta) { setPosition(position_ + delta); }
    void setAnchorPoint(Vec2 a) {
        anchor_ = a;
        transformChanged();
    }
    [[nodiscard]] Vec2 getAnchorPoint() const { return anchor_; }
    /// Degrees, clockwise positive.
    void setRotation(float degrees) {
        rotation_ = degrees;
        transformChanged();
    }
    [[nodiscard]] float getRotation() const { return rotation_; }
    void setScale(float s) {
        scaleX_ = scaleY_ = s;
        transformChanged();
    }
    void setScale(float sx, float sy) {
        scaleX_ = sx;
        scaleY_ = sy;
        transformChanged();
    }
    void setScaleX(float sx) {
        scaleX_ = sx;
        transformChanged();
    }
    void setScaleY(float sy) {
        scaleY_ = sy;
        transformChanged();
    }
    /// The x scale (the uniform scale when both are equal).
    [[nodiscard]] float getScale() const { return scaleX_; }
    [[nodiscard]] float getScaleX() const { return scaleX_; }
    [[nodiscard]] float getScaleY() const { return scaleY_; }
    /// Size in design units, before scaling.
    virtual void setContentSize(Size s) {
        contentSize_ = s;
        transformChanged();
    }
    [[nodiscard]] virtual Size getContentSize() const { return contentSize_; }
    void setLocalZOrder(int z);
    [[nodiscard]] int getLocalZOrder() const { return z_; }
    void setVisible(bool v) { visible_ = v; }
    [[nodiscard]] bool isVisible() const { return visible_; }

    // --- colour ---
    /// Tint: multiplies this node's own picture; not passed to the children.
    void setColor(Color3B c) { color_ = c; }
    [[nodiscard]] Color3B getColor() const { return color_; }
    /// 0 to 255; multiplies into every descendant.
    void setOpacity(uint8_t o) { opacity_ = o; }
    [[nodiscard]] uint8_t getOpacity() const { return opacity_; }

    // --- spaces ---
    [[nodiscard]] Affine getNodeToParentTransform() const;
    [[nodiscard]] Affine getNodeToWorldTransform() const;
    [[nodiscard]] Affine getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    /// Point in this node's space (origin at its bottom-left content corner) to screen/world design units.
    [[nodiscard]] Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    [[nodiscard]] Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    /// The same, with the origin at the anchor point.
    [[nodiscard]] Vec2 convertToWorldSpaceAR(Vec2 nodePoint) const;
    [[nodiscard]] Vec2 convertToNodeSpaceAR(Vec2 worldPoint) const;
    /// The node's content rectangle in its parent's space (axis-aligned bounds of the transformed box).
    [[nodiscard]] Rect getBoundingBox() const;

    // --- actions ---
    /// Runs an action on this node (owned by the node). It waits until the node is in the running scene.
    Action* runAction(std::unique_ptr<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    [[nodiscard]] Action* getActionByTag(int tag) const;
    [[nodiscard]] size_t getNumberOfRunningActions() const;

    // --- per-frame update ---
    /// From the next frame on, update(dt) runs once per frame while the node is in the running scene.
    void scheduleUpdate() { updateScheduled_ = true; }
    void unscheduleUpdate() { updateScheduled_ = false; }
    [[nodiscard]] bool isUpdateScheduled() const { return updateScheduled_; }
    /// Called once per frame with the frame's time step in seconds, once scheduled.
    virtual void update(float dt) {}
    /// A paused node and everything under it run no actions and no per-frame updates (still drawn).
    void setPaused(bool paused) { paused_ = paused; }
    [[nodiscard]] bool isPaused() const { return paused_; }

    // --- touch ---
    /// Attaches a touch listener that lives and dies with this node.
    TouchListener* addTouchListener(std::unique_ptr<TouchListener> listener);
    void removeAllTouchListeners();
    [[nodiscard]] const std::vector<std::unique_ptr<TouchListener>>& touchListeners() const { return listeners_; }

    // --- physics (set up by the physics scene; null when the node has no body) ---
    // The body is the physics module's, known here only as a NodeBody; the getter is a template so that it
    // names PhysicsBody only where it is used, in code that includes the physics module.
    void setPhysicsBody(std::unique_ptr<NodeBody> body);
    template <class Body = PhysicsBody>
    [[nodiscard]] Body* getPhysicsBody() const {
        return static_cast<Body*>(body_.get());
    }

    // --- lifecycle ---
    /// True while the node is part of the running scene's tree.
    [[nodiscard]] bool isRunning() const { return running_; }
    /// The scene this node is in, or null.
    [[nodiscard]] Scene* getScene() const;
    virtual void onEnter();
    virtual void onExit();

    // --- engine internals: the frame loop and the drawing walk ---
    /// Draws this subtree into the list. parentOpacity is 0..1.
    void visit(DrawList& list, const Affine& parentTransform, float parentOpacity);
    /// Appends, in drawing order, every running node of this subtree that satisfies pred: only visible ones
    /// when visibleOnly (drawing, touches), else only those outside paused subtrees (actions, updates).
    void collect(std::vector<Node*>& out, bool (*pred)(const Node*), bool visibleOnly);
    /// Steps this node's actions by dt.
    void stepActions(float dt);
    [[nodiscard]] bool hasActions() const { return !actions_.empty(); }
    /// Bumped whenever position, anchor, rotation, scale or content size change (physics bodies follow).
    [[nodiscard]] uint32_t transformVersion() const { return transformVersion_; }

protected:
    /// Draws the node's own picture (the default draws nothing). world maps content space to world.
    virtual void draw(DrawList& list, const Affine& world, float opacity) {}
    void transformChanged() { ++transformVersion_; }
    /// Destroys the children at once (a scene's last moment, so its bodies leave its world first).
    void destroyChildrenNow();

private:
    void addChildNode(std::unique_ptr<Node> child, int z);
    void sortChildren() const;
    /// Handles of this subtree stop resolving (it has left the tree for good).
    void expireHandles();
    void enterTree();
    void exitTree();

    LifeToken life_;
    Node* parent_ = nullptr;
    mutable std::vector<std::unique_ptr<Node>> children_;
    mutable bool childrenOrderDirty_ = false;
    uint64_t arrival_ = 0;
    std::vector<std::unique_ptr<Action>> actions_;
    int actionsStepping_ = 0;
    std::vector<std::unique_ptr<TouchListener>> listeners_;
    std::unique_ptr<NodeBody> body_;

    std::string name_;
    int tag_ = -1;
    int z_ = 0;
    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float rotation_ = 0, scaleX_ = 1, scaleY_ = 1;
    Color3B color_ = Color3B::WHITE;
    uint8_t opacity_ = 255;
    bool visible_ = true;
    bool running_ = false;
    bool updateScheduled_ = false;
    bool paused_ = false;
    uint32_t transformVersion_ = 0;

    friend class Director;
};

}  // namespace eng
