#pragma once
// Fitting our pictures to the screen's width: a card, panel or title wider than a tall phone allows is drawn
// smaller, together with everything placed on it, and keeps a margin from the screen's sides.
#include "engine/base/Types.h"
#include "engine/scene/Node.h"

namespace octotap {

/// Units kept clear between a fitted picture and each side of the screen.
constexpr float kScreenSideMargin = 20;

/// The scale (at most 1) at which something `width` units wide spans no more than `room` units.
[[nodiscard]] float fitScale(float width, float room);
/// The scale (at most 1) at which a picture `width` wide, centred, leaves the side margin on a screen that wide.
[[nodiscard]] float fitToScreen(float width, float visibleWidth);
/// Scales `group` by `scale` about `centre`, a point in its parent's space; its children keep their own
/// positions, so whatever hangs from a picture stays where it is on it.
void scaleAbout(eng::Node& group, eng::Vec2 centre, float scale);

}  // namespace octotap
