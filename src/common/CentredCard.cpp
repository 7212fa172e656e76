/*
 * Scales the group about the screen's centre, then sets each placed node at that centre plus its
 * stored offset, anew for every layout call.
 */
#include "common/CentredCard.h"

#include "common/ScreenFit.h"

namespace octotap {

void CentredCard::setGroup(eng::Node* group, float width) {
    group_ = eng::Ref(group);
    width_ = width;
}

void CentredCard::place(eng::Node* node, eng::Vec2 fromCentre) { placed_.emplace_back(eng::Ref(node), fromCentre); }

void CentredCard::layout(eng::Size visible) const {
    const eng::Vec2 centre{visible.width / 2, visible.height / 2};
    if (eng::Node* group = group_.get()) scaleAbout(*group, centre, fitToScreen(width_, visible.width));
    // On an 800 by 600 screen, offset (10, -20) gives (410, 280).
    for (const auto& [ref, offset] : placed_)
        if (eng::Node* node = ref.get()) node->setPosition(centre.x + offset.x, centre.y + offset.y);
}

}  // namespace octotap
