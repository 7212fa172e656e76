#include "engine/scene/MenuFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/FocusRing.h"
#include "engine/scene/Node.h"

namespace eng {

namespace {

constexpr int kRingZ = 10000;

Vec2 direction(Key arrow) {
    switch (arrow) {
        case Key::Left:
            return {-1, 0};
        case Key::Right:
            return {1, 0};
        case Key::Up:
            return {0, 1};
        case Key::Down:
            return {0, -1};
        default:
            return {0, 0};
    }
}

// How far off the arrow's line an item may be for every unit along it: the nearest item in a cone of about
// 63 degrees either side wins, one straight ahead over one as near but aside.
constexpr float kAsideWeight = 2;

// The lowest and highest y of a node's content in the scene.
std::pair<float, float> verticalSpan(const Node& node) {
    const Size s = node.getContentSize();
    const float a = node.convertToWorldSpace({0, 0}).y, b = node.convertToWorldSpace({s.width, s.height}).y;
    return {std::min(a, b), std::max(a, b)};
}

// Left and Right stay in the row: an item above or below the row (a corner switch) is reached with Up
// and Down, and past the row's end the screen turns its page.
bool inRow(const Node& a, const Node& b) {
    const auto [lowA, highA] = verticalSpan(a);
    const auto [lowB, highB] = verticalSpan(b);
    return lowA < highB && lowB < highA;
}

}  // namespace

Vec2 contentCentreInScene(const Node& node) {
    const Size s = node.getContentSize();
    return node.convertToWorldSpace({s.width / 2, s.height / 2});
}

std::vector<Node*> MenuFocus::items() const {
    if (!items_) return {};
    std::vector<Node*> all = items_();
    all.erase(std::remove(all.begin(), all.end(), nullptr), all.end());
    return all;
}

bool MenuFocus::hasItems() const { return !items().empty(); }

Node* MenuFocus::current() {
    const std::vector<Node*> all = items();
    if (all.empty()) return nullptr;
    if (Node* f = focused_.get(); f && std::find(all.begin(), all.end(), f) != all.end()) return f;
    Node* pick = all.front();
    if (!focusedName_.empty())
        for (Node* n : all)
            if (n->getName() == focusedName_) {
                pick = n;
                break;
            }
    focus(pick);
    return pick;
}

void MenuFocus::focus(Node* item) {
    focused_ = Ref<Node>(item);
    focusedName_ = item ? item->getName() : std::string();
}

void MenuFocus::move(Key arrow) {
    Node* from = current();
    if (!from) return;
    const Vec2 d = direction(arrow);
    const bool across = arrow == Key::Left || arrow == Key::Right;
    const Vec2 at = contentCentreInScene(*from);
    auto offset = [&](Node* n) {
        const Vec2 c = contentCentreInScene(*n);
        const float along = (c.x - at.x) * d.x + (c.y - at.y) * d.y;
        const float aside = std::fabs((c.x - at.x) * d.y - (c.y - at.y) * d.x);
        return std::pair{along, aside};
    };
    Node* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Node* n : items()) {
        if (n == from || (across && !inRow(*from, *n))) continue;
        const auto [along, aside] = offset(n);
        if (along <= 1 || aside > along * kAsideWeight) continue;
        const float score = along + kAsideWeight * aside;
        if (score < bestScore) bestScore = score, best = n;
    }
    if (best) {
        focus(best);
        return;
    }
    if (!edge_ || !edge_(arrow)) return;
    // The new page's item nearest the side the arrow came in from, on the line of the old focus.
    for (Node* n : items()) {
        if (across && !inRow(*from, *n)) continue;
        const auto [along, aside] = offset(n);
        const float score = along + kAsideWeight * aside;
        if (score < bestScore) bestScore = score, best = n;
    }
    if (best) focus(best);
}

void MenuFocus::sync(bool shown) {
    Node* target = shown ? current() : nullptr;
    Node* ring = ring_.get();
    if (ring && target && ring->getParent() == target) return;
    if (ring) ring->removeFromParent();
    ring_.reset();
    if (target) ring_ = Ref<Node>(target->addChild(FocusRing::createFor(*target), kRingZ, "focusring"));
}

}  // namespace eng
