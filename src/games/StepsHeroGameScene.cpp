#include "games/StepsHeroGameScene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/SoundHelper.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Actions.h"

namespace octotap {

namespace {

constexpr eng::LogTag kLog{"game"};

constexpr int kWorldZ = 10;
constexpr int kLabelZ = 100;
constexpr int kFireZ = 101;
constexpr int kStepZ = 1;
constexpr int kHeroZ = 2;
constexpr int kPuffZ = 3;

constexpr const char* kStepName = "step";
constexpr float kStartSinkSpeed = 2;
constexpr float kPuffSecondsPerFrame = 0.05f;
// How close a landing must come to a step's centre, sideways.
constexpr float kLandingReach = 10;
// The end of a run: the view shakes and hands over 1.1 s later; the hero waits, then drops a screen height.
constexpr float kShakeWaitSeconds = 0.8f;
constexpr float kDropDelaySeconds = 0.2f;
constexpr float kDropSeconds = 0.4f;
// A hero dropping into the fire goes up in a big warm puff where he meets the flames, over them.
constexpr float kFirePuffY = 90;
constexpr float kFirePuffScale = 2.5f;
constexpr eng::Color3B kFirePuffTint{255, 196, 140};

// The staircase sinks faster as the score grows: from `fromScore` on, `speed` units per frame.
struct SinkStage {
    int fromScore;
    float speed;
};
constexpr SinkStage kSinkStages[] = {{126, 8}, {90, 7}, {60, 6}, {36, 5}, {18, 4}, {6, 3}};

float sinkSpeedFor(int32_t score) {
    for (const SinkStage& s : kSinkStages)
        if (score >= s.fromScore) return s.speed;
    return kStartSinkSpeed;
}

}  // namespace

void StepsHeroGameScene::startGame() {
    score_ = 0;
    sinkSpeed_ = kStartSinkSpeed;
    seedRandomWithClock();

    const float w = visibleSize_.width, h = visibleSize_.height;

    scoreLabel_ = eng::Ref(addScoreLabel({w / 2, h - 400}, kLabelZ));
    worldNode_ = eng::Ref(addWorldNode(kWorldZ));

    nextStepPosition_ = {w / 2, h / 4};
    nextStepFlipped_ = false;
    for (int i = 0; i < kFirstSteps; ++i) addNextStep();

    auto figure = eng::Sprite::create("shhero.png");
    figure->setAnchorPoint({0.5f, 0});
    figure->setPosition(w / 2, h / 4 + stepSize_.height / 2 - kFeetBelowStepTop);
    hero_ = eng::Ref(worldNode_->addChild(std::move(figure), kHeroZ));

    auto fire = eng::ParticleSystem::create("firefloor_particle.plist");
    fire->setPosition(w / 2, 0);
    addChild(std::move(fire), kFireZ);
}

void StepsHeroGameScene::addNextStep() {
    eng::Node* wn = worldNode_.get();
    if (!wn) return;
    auto step = eng::Sprite::create("shstep.png");
    const eng::Vec2 at = nextStepPosition_;
    step->setPosition(at);
    step->setFlippedX(nextStepFlipped_);
    stepSize_ = step->getContentSize();
    wn->addChild(std::move(step), kStepZ, kStepName);

    // Even draws climb up-left (those steps are drawn mirrored), odd ones up-right.
    const bool left = eng::Random::next() % 2 == 0;
    nextStepPosition_ = {at.x + (left ? -stepSize_.width : stepSize_.width), at.y + stepSize_.height};
    nextStepFlipped_ = left;
}

void StepsHeroGameScene::update(float dt) {
    if (isFallen_) return;
    eng::Node* wn = worldNode_.get();
    eng::Sprite* h = hero_.get();
    if (!wn || !h) return;
    const float w = visibleSize_.width, height = visibleSize_.height;

    // Read once: the corrections below do not feed back into this frame's tests. In the layer's space, which
    // is the play column's.
    const eng::Vec2 p = convertToNodeSpace(wn->convertToWorldSpace(h->getPosition()));
    if (p.y - height / 2 > 0) wn->setPositionY(wn->getPositionY() - (p.y - height / 2));
    if (p.x - w / 3 < 0) {
        wn->setPositionX(wn->getPositionX() - (p.x - w / 3));
    } else if (p.x - 2 * w / 3 > 0) {
        wn->setPositionX(wn->getPositionX() - (p.x - 2 * w / 3));
    }
    // A one-frame move every frame: the sinking is per displayed frame and adds up with the camera.
    wn->runAction(eng::MoveBy::create(dt, {0, -sinkSpeed_}));

    if (p.y < kBurnLine) endRun(true);
}

bool StepsHeroGameScene::onTouchBegan(eng::Touch& touch) {
    // Claimed always, so nothing under the game sees the touch; only a running climb jumps.
    if (isFallen_) return true;
    eng::Node* wn = worldNode_.get();
    eng::Sprite* h = hero_.get();
    if (!wn || !h) return true;

    addSmokePuff(wn, h->getPosition(), kPuffSecondsPerFrame, kPuffZ);

    // The middle itself counts as the right half.
    const bool left = touch.getLocation().x < visibleSize_.width / 2;
    h->runAction(eng::Sequence::create(
        eng::MoveBy::create(kJumpSeconds, {left ? -stepSize_.width : stepSize_.width, stepSize_.height}),
        callIfAlive([this] { checkFallOff(); })));
    h->setFlippedX(left);
    ++jumpsInAir_;

    playSound(SoundHelper::playSwipeSound);
    addNextStep();
    pruneSunkNodes();
    return true;
}

void StepsHeroGameScene::pruneSunkNodes() {
    eng::Node* wn = worldNode_.get();
    if (!wn) return;
    const float limit = -visibleSize_.height / 4;
    // Collected first, so the removal does not disturb the walk.
    std::vector<eng::Node*> gone;
    for (eng::Node* child : wn->getChildren())
        if (wn->convertToWorldSpace(child->getPosition()).y < limit) gone.push_back(child);
    for (eng::Node* child : gone) {
        child->removeFromParent();
        eng::logDebug(kLog, "node removed");
    }
}

void StepsHeroGameScene::checkFallOff() {
    --jumpsInAir_;
    // A jump still in the air when the run ended is not judged: a run ends once.
    if (isFallen_) return;
    eng::Node* wn = worldNode_.get();
    eng::Sprite* h = hero_.get();
    if (!wn || !h) return;

    const eng::Vec2 feet = h->getPosition();
    // A second tap within the jump's 0.1 s, even one in the frame that judges it, has the hero on its way to
    // the next step: a miss.
    bool onStep = false;
    if (jumpsInAir_ == 0)
        for (eng::Node* child : wn->getChildren()) {
            if (child->getName() != kStepName) continue;
            const float below = child->getPositionY() - feet.y;
            if (std::fabs(child->getPositionX() - feet.x) < kLandingReach && -stepSize_.height < below && below < 0) {
                onStep = true;
                break;
            }
        }
    if (!onStep) {
        endRun(false);
        return;
    }

    score_ += 1;
    showScore(scoreLabel_.get());
    sinkSpeed_ = sinkSpeedFor(score_);
}

void StepsHeroGameScene::endRun(bool burnt) {
    isFallen_ = true;
    playSound(SoundHelper::playFallOffSound);
    eng::Node* wn = worldNode_.get();
    runViewShake(wn, kShakeWaitSeconds);
    eng::Sprite* h = hero_.get();
    if (!h) return;
    if (burnt && wn) addSmokePuff(wn, h->getPosition(), kPuffSecondsPerFrame, kPuffZ);
    if (!burnt && wn) {
        const eng::Vec2 feet = wn->convertToWorldSpace(h->getPosition());
        const float reach =
            kDropDelaySeconds + kDropSeconds * std::max(0.0f, feet.y - kFirePuffY) / visibleSize_.height;
        callLater(reach, [this, x = feet.x] {
            eng::Sprite* puff = addSmokePuff(this, {x, kFirePuffY}, kPuffSecondsPerFrame * 2, kFireZ + 1);
            puff->setScale(kFirePuffScale);
            puff->setColor(kFirePuffTint);
        });
    }
    h->runAction(eng::Sequence::create(eng::DelayTime::create(kDropDelaySeconds),
                                       eng::MoveBy::create(kDropSeconds, {0, -visibleSize_.height})));
}

}  // namespace octotap
