#include "common/ScorePop.h"

#include <memory>
#include <vector>

#include "engine/scene/Actions.h"

namespace octotap {

namespace {
// Marks the settling action, so a new pop can replace one still running.
constexpr int kPopActionTag = 0x9C0F;
}  // namespace

void popScore(eng::Node& number, float restScale, eng::Vec2 restPosition, eng::Vec2 pivot) {
    number.stopActionByTag(kPopActionTag);
    number.setScale(restScale * kScorePopScale);
    std::vector<eng::ActionPtr> settle;
    settle.push_back(eng::ScaleTo::create(kScorePopSeconds, restScale));
    const eng::Vec2 offset = restPosition - pivot;
    number.setPosition(pivot + offset * kScorePopScale);
    // A number centred on its pivot (a label) only scales; one hanging from its left end also slides back.
    if (offset.x != 0 || offset.y != 0) settle.push_back(eng::MoveTo::create(kScorePopSeconds, restPosition));
    eng::Action* pop = number.runAction(eng::Spawn::create(std::move(settle)));
    pop->setTag(kPopActionTag);
}

}  // namespace octotap
