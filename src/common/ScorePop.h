#pragma once
// A score that changes pops: it jumps up in size and settles back, so the eye catches the new number at a
// glance, whatever draws it (a label, or a number built of digit pictures).
#include "engine/base/Types.h"
#include "engine/scene/Node.h"

namespace octotap {

/// How far and for how long a score pops.
constexpr float kScorePopScale = 1.25f;
constexpr float kScorePopSeconds = 0.15f;

/// Pops `number`, whose resting scale is `restScale` and resting position `restPosition` (in its parent's
/// space), about `pivot`, the point of its parent's space that stays put: the number jumps to kScorePopScale
/// times its rest and shrinks back to it over kScorePopSeconds. A pop still running starts again from the top,
/// so quick changes never leave the number grown.
void popScore(eng::Node& number, float restScale, eng::Vec2 restPosition, eng::Vec2 pivot);

}  // namespace octotap
