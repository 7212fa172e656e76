/*
 * Works out shrinking factors for pictures too wide for their room.
 */
#include "common/ScreenFit.h"

#include <algorithm>

namespace octotap {

float fitScale(float width, float room) { return width > room && width > 0 ? std::max(room, 0.0f) / width : 1.0f; }

float fitToScreen(float width, float visibleWidth) { return fitScale(width, visibleWidth - 2 * kScreenSideMargin); }

void scaleAbout(eng::Node& group, eng::Vec2 centre, float scale) {
    group.setScale(scale);
    // A child at 300 with scale 0.5 lands at 150 + 150, still 300.
    group.setPosition(centre.x * (1 - scale), centre.y * (1 - scale));
}

}  // namespace octotap
