#pragma once
// A card or panel centred on the screen with everything placed on it, put in place again for each visible
// size: the menus follow the window. A screen too narrow for the card draws it smaller, with all on it.
#include <utility>
#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"

namespace octotap {

class CentredCard {
public:
    /// `group` (not owned) holds the card and everything on it; the card is `width` units wide.
    void setGroup(eng::Node* group, float width);
    /// `node` (inside the group, not owned) sits `fromCentre` units from the screen's centre.
    void place(eng::Node* node, eng::Vec2 fromCentre);
    /// Puts the group and everything placed on it where they go on a screen of `visible` size.
    void layout(eng::Size visible) const;

private:
    eng::Ref<eng::Node> group_;
    float width_ = 0;
    std::vector<std::pair<eng::Ref<eng::Node>, eng::Vec2>> placed_;
};

}  // namespace octotap
