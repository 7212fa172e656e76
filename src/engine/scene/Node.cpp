/*
 * Keeps the scene tree: who owns a node, when it enters and leaves the running scene, where it
 * lies, and the walks that step, draw and gather nodes. Entering goes from parent to child and
 * leaving from child to parent, with running_ marking the nodes in between. A removed node is
 * handed to the director to be released later, so code still running inside it keeps its memory.
 * Child order is sorted lazily: changes only set childrenOrderDirty_, and the walks that need the
 * order sort first.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Action.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Touch.h"

namespace {
constexpr eng::LogTag kLog{"node"};
}  // namespace

namespace eng {

static uint64_t nextArrival() {
    // One counter serves all nodes, so a later add has the higher number whichever parent it goes
    // to.
    static uint64_t counter = 0;
    return ++counter;
}

Node::Node() : life_(std::make_shared<const bool>(true)) {}

Node::~Node() {
    // Children go first (they may refer to this node through Refs, which stay valid until life_ dies).
    for (auto& c : children_) c->parent_ = nullptr;
    // Spelled out because members would otherwise die in reverse order of declaration, the body
    // first and the children last.
    children_.clear();
    actions_.clear();
    listeners_.clear();
    body_.reset();
}

std::unique_ptr<Node> Node::create() { return std::make_unique<Node>(); }

void Node::addChildNode(std::unique_ptr<Node> child, int z) {
    if (!child) return;
    if (child->parent_) {
        log(kLog, "addChild: node '%s' already has a parent; remove it first", child->name_.c_str());
        return;
    }
    child->parent_ = this;
    child->z_ = z;
    child->arrival_ = nextArrival();
    Node* raw = child.get();
    children_.push_back(std::move(child));
    childrenOrderDirty_ = true;
    // A child added to a tree that is not running waits, and enters together with its parent. The
    // parent link is already set, so onEnter() can reach the scene.
    if (running_) raw->enterTree();
}

void Node::sortChildren() const {
    if (!childrenOrderDirty_) return;
    std::stable_sort(children_.begin(), children_.end(),
                     [](const std::unique_ptr<Node>& a, const std::unique_ptr<Node>& b) {
                         // Children added with z 0, 5, 0 come out as first, third, second.
                         // Changing z later keeps the arrival number, so ties still go by the
                         // order of adding.
                         if (a->z_ != b->z_) return a->z_ < b->z_;
                         return a->arrival_ < b->arrival_;
                     });
    childrenOrderDirty_ = false;
}

void Node::setLocalZOrder(int z) {
    if (z == z_) return;
    z_ = z;
    if (parent_) parent_->childrenOrderDirty_ = true;
}

std::vector<Node*> Node::getChildren() const {
    sortChildren();
    std::vector<Node*> out;
    out.reserve(children_.size());
    for (auto& c : children_) out.push_back(c.get());
    return out;
}

// Looks at direct children only. Among equal names the first in the vector's present order wins,
// and a sort can change that order.
Node* Node::getChildByName(const std::string& name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

Node* Node::getChildByTag(int tag) const {
    for (auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

void Node::removeChild(Node* child) {
    if (!child || child->parent_ != this) return;
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == child; });
    if (it == children_.end()) return;
    // The child leaves the vector before exitTree(), but keeps parent_ until after it, so its
    // onExit() can still find the scene.
    std::unique_ptr<Node> owned = std::move(*it);
    children_.erase(it);
    if (owned->running_) owned->exitTree();
    owned->parent_ = nullptr;
    // Handles stop resolving at once; the memory lives until the end of the frame, because the caller
    // may be inside one of the node's own actions, listeners or contact callbacks.
    owned->expireHandles();
    Director::instance().releaseLater(std::move(owned));
}

void Node::expireHandles() {
    // A fresh token drops the node's hold on the one its handles share, while the node itself
    // lives on until the director releases it.
    life_ = std::make_shared<const bool>(true);
    for (auto& c : children_) c->expireHandles();
}

void Node::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

void Node::removeChildByTag(int tag) { removeChild(getChildByTag(tag)); }
void Node::removeChildByName(const std::string& name) { removeChild(getChildByName(name)); }

// Unlike removeAllChildren(), this destroys the children on the spot, so it must not be called
// from a child's own action or listener. The node itself leaves the tree too, with its onExit().
void Node::destroyChildrenNow() {
    if (running_) exitTree();
    for (auto& c : children_) c->parent_ = nullptr;
    children_.clear();
}

void Node::removeAllChildren() {
    while (!children_.empty()) removeChild(children_.back().get());
}

Affine Node::getNodeToParentTransform() const {
    // translate(position) * rotate(clockwise) * scale * translate(-anchor in points)
    float rad = rotation_ * static_cast<float>(M_PI) / 180.0f;
    float cs = std::cos(rad), sn = std::sin(rad);
    if (rotation_ == 0) {
        cs = 1;
        sn = 0;
    }
    Size size = getContentSize();
    float ax = anchor_.x * size.width, ay = anchor_.y * size.height;
    Affine t;
    // At 90 degrees cs is 0 and sn is 1, so (1, 0) turns to (0, -1): clockwise with y pointing up.
    t.a = cs * scaleX_;
    t.b = -sn * scaleX_;
    t.c = sn * scaleY_;
    t.d = cs * scaleY_;
    // Chosen so that the anchor lands on position_: a 100 x 40 node anchored at its centre, at
    // (200, 100) with scale 2 and no rotation, gets tx = 200 - 100 = 100 and ty = 100 - 40 = 60.
    t.tx = position_.x - (t.a * ax + t.c * ay);
    t.ty = position_.y - (t.b * ax + t.d * ay);
    return t;
}

Affine Node::getNodeToWorldTransform() const {
    Affine t = getNodeToParentTransform();
    // Each ancestor multiplies from the left, so its transform applies after those below it.
    // Nothing is cached: every call climbs to the root.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToWorldSpace(Vec2 p) const { return getNodeToWorldTransform().apply(p); }
Vec2 Node::convertToNodeSpace(Vec2 p) const { return getWorldToNodeTransform().apply(p); }

Vec2 Node::convertToWorldSpaceAR(Vec2 p) const {
    Size s = getContentSize();
    return convertToWorldSpace(p + Vec2(anchor_.x * s.width, anchor_.y * s.height));
}

Vec2 Node::convertToNodeSpaceAR(Vec2 p) const {
    Size s = getContentSize();
    return convertToNodeSpace(p) - Vec2(anchor_.x * s.width, anchor_.y * s.height);
}

Rect Node::getBoundingBox() const {
    Affine t = getNodeToParentTransform();
    Size s = getContentSize();
    // All four corners count, since rotation can make any of them the extreme one: 100 x 40 turned
    // by 90 degrees is bounded by 40 x 100.
    Vec2 c[4] = {t.apply({0, 0}), t.apply({s.width, 0}), t.apply({s.width, s.height}), t.apply({0, s.height})};
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (auto& p : c) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

Action* Node::runAction(std::unique_ptr<Action> action) {
    if (!action) return nullptr;
    Action* raw = action.get();
    actions_.push_back(std::move(action));
    return raw;
}

void Node::stopAllActions() {
    // An action may call this from its own step, and clearing the vector would then destroy the
    // action whose code is running.
    if (actionsStepping_) {
        for (auto& a : actions_) a->markStopped();  // erased after the step that is running now
    } else {
        actions_.clear();
    }
}

void Node::stopAction(Action* action) {
    for (auto& a : actions_)
        if (a.get() == action) a->markStopped();
    if (!actionsStepping_) std::erase_if(actions_, [](auto& a) { return a->isStopped(); });
}

void Node::stopActionByTag(int tag) {
    for (auto& a : actions_)
        if (a->getTag() == tag && !a->isStopped()) {
            stopAction(a.get());
            return;
        }
}

Action* Node::getActionByTag(int tag) const {
    for (auto& a : actions_)
        if (a->getTag() == tag && !a->isStopped() && !a->isDone()) return a.get();
    return nullptr;
}

size_t Node::getNumberOfRunningActions() const {
    return static_cast<size_t>(
        std::count_if(actions_.begin(), actions_.end(), [](auto& a) { return !a->isStopped() && !a->isDone(); }));
}

void Node::stepActions(float dt) {
    if (actions_.empty() || !running_) return;
    // A count rather than a flag, so that a nested call leaves the erasing to the outermost one
    // and the indices stay valid.
    ++actionsStepping_;
    // Index loop with the size taken now: actions started by a step begin on the next frame.
    size_t n = actions_.size();
    // A step may take the node out of the tree, and the remaining actions are then skipped. It may
    // also grow the vector, so each action is looked up by index again.
    for (size_t i = 0; i < n && running_; ++i) {
        Action* a = actions_[i].get();
        if (a->isStopped() || a->isDone()) continue;
        if (!a->isStarted()) a->startWithTarget(this);
        a->step(dt);
    }
    --actionsStepping_;
    if (!actionsStepping_) std::erase_if(actions_, [](auto& a) { return a->isStopped() || a->isDone(); });
}

TouchListener* Node::addTouchListener(std::unique_ptr<TouchListener> listener) {
    if (!listener) return nullptr;
    listener->owner_ = this;
    listeners_.push_back(std::move(listener));
    return listeners_.back().get();
}

void Node::removeAllTouchListeners() { listeners_.clear(); }

void Node::setPhysicsBody(std::unique_ptr<NodeBody> body) {
    // The old body hears of the exit before it is destroyed, and the new one knows its node before
    // it enters. Null just takes the body away.
    if (body_ && running_) body_->nodeExited();
    body_ = std::move(body);
    if (body_) {
        body_->attachedTo(this);
        if (running_) body_->nodeEntered();
    }
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    // Null when the topmost node is not a Scene, as in a subtree that has not been added yet.
    return const_cast<Scene*>(dynamic_cast<const Scene*>(n));
}

void Node::onEnter() {}
void Node::onExit() {}

void Node::enterTree() {
    // Set before onEnter(), so children added there enter at once; the loop below then passes over
    // them.
    running_ = true;
    onEnter();
    if (body_) body_->nodeEntered();
    // Index loop: onEnter may add children (they enter through addChild).
    for (size_t i = 0; i < children_.size(); ++i)
        if (!children_[i]->running_) children_[i]->enterTree();
}

void Node::exitTree() {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i]->running_) children_[i]->exitTree();
    if (body_) body_->nodeExited();
    onExit();
    // Cleared last, so the node still counts as running inside its own onExit().
    running_ = false;
}

void Node::visit(DrawList& list, const Affine& parentTransform, float parentOpacity) {
    if (!visible_) return;
    Affine world = parentTransform * getNodeToParentTransform();
    // Opacity multiplies down the tree: 128 under a parent at 128 draws at about 0.25.
    float opacity = parentOpacity * (opacity_ / 255.0f);
    sortChildren();
    size_t i = 0;
    // Children with negative z go behind the node's own picture, the rest in front: z -1, the
    // node, then 0 and 2.
    for (; i < children_.size() && children_[i]->z_ < 0; ++i) children_[i]->visit(list, world, opacity);
    draw(list, world, opacity);
    for (; i < children_.size(); ++i) children_[i]->visit(list, world, opacity);
}

void Node::collect(std::vector<Node*>& out, bool (*pred)(const Node*), bool visibleOnly) {
    // Only one flag prunes each kind of walk: a hidden node still steps its actions, and a paused
    // one is still drawn.
    if (visibleOnly ? !visible_ : paused_) return;
    sortChildren();
    size_t i = 0;
    for (; i < children_.size() && children_[i]->z_ < 0; ++i) children_[i]->collect(out, pred, visibleOnly);
    // Failing this test leaves out the node alone; its children are still visited.
    if (running_ && pred(this)) out.push_back(this);
    for (; i < children_.size(); ++i) children_[i]->collect(out, pred, visibleOnly);
}

}  // namespace eng
