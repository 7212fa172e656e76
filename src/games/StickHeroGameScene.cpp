#include "games/StickHeroGameScene.h"

#include <cmath>
#include <vector>

#include "app/SoundHelper.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Actions.h"

namespace octotap {

namespace {

constexpr eng::LogTag kLog{"game"};

constexpr int kWorldZ = 10;
constexpr int kLabelZ = 100;
constexpr int kColumnZ = 2;
constexpr int kHeroZ = 3;
constexpr int kStickZ = 3;
constexpr int kMarkerZ = 4;

constexpr float kFirstColumnWidth = 300;
constexpr float kColumnHeight = 600;
constexpr float kStickWidth = 8;
constexpr float kStickStartHeight = 40;
constexpr float kMarkerWidth = 40;
constexpr float kMarkerHeight = 10;
// Nearest a new column's left edge comes to the hero's centre.
constexpr float kMinGap = 100;

constexpr eng::Color3B kMarkerColour{229, 0, 79};
constexpr eng::Color4B kOutlineColour{164, 57, 57, 255};
constexpr float kOutlineWidth = 4;
constexpr float kPerfectFontSize = 80;

constexpr float kStickDropSeconds = 0.2f;
constexpr float kRollSeconds = 0.4f;
constexpr float kScrollSeconds = 0.2f;
// Seconds between two ticks of the growing stick.
constexpr float kGrowTickSeconds = 0.1f;
// Depth the hero drops below the ground line after a miss (well out of view).
constexpr float kDropDepth = 800;

}  // namespace

std::unique_ptr<eng::Sprite> StickHeroGameScene::makeBlock(float width, float height) {
    auto block = eng::Sprite::create("shblock.png");
    const eng::Size s = block->getContentSize();
    // A missing picture still gives a visible placeholder; never divide by an empty size.
    if (s.width > 0 && s.height > 0) block->setScale(width / s.width, height / s.height);
    return block;
}

void StickHeroGameScene::startGame() {
    score_ = 0;
    canTap_ = true;
    seedRandomWithClock();

    const float w = visibleSize_.width, h = visibleSize_.height;

    scoreLabel_ = eng::Ref(addScoreLabel({w / 2, h - 400}, kLabelZ));
    eng::Node* wn = addWorldNode(kWorldZ);
    worldNode_ = eng::Ref(wn);

    auto ball = eng::Sprite::create("shball.png");
    heroSize_ = ball->getContentSize();
    ball->setPosition(w / 4, heroSize_.height / 2 + kGroundY);
    hero_ = eng::Ref(wn->addChild(std::move(ball), kHeroZ));

    // The first column's right edge is flush with the hero's right edge.
    auto first = makeBlock(kFirstColumnWidth, kColumnHeight);
    first->setColor(eng::Color3B::BLACK);
    first->setAnchorPoint({0.5f, 0});
    first->setPosition(w / 4 + heroSize_.width / 2 - kFirstColumnWidth / 2, 0);
    wn->addChild(std::move(first), kColumnZ);

    spawnNextColumn();
}

void StickHeroGameScene::spawnNextColumn() {
    eng::Node* wn = worldNode_.get();
    eng::Sprite* h = hero_.get();
    if (!wn || !h) return;

    // Four draws, in this order: two for the width, two for the place (and with it the marker's place).
    const int r1 = eng::Random::next();
    const int r2 = eng::Random::next();
    const int k = r1 % 4 + r2 % 4;
    const float W = 40.0f * static_cast<float>(k) + 120.0f;

    const float X = h->getPositionX();
    const float w = visibleSize_.width;
    const float minX = X + kMinGap + W / 2;
    const float maxX = X + w * 3 / 4 - W / 2;

    const int r3 = eng::Random::next();
    const int r4 = eng::Random::next();
    const int m = r3 % 10 + r4 % 10;

    // Multiply first, then divide: the centre stays within 90 % of the range.
    const float cx = (maxX - minX) * static_cast<float>(m) / 20 + minX;

    auto column = makeBlock(W, kColumnHeight);
    column->setColor(eng::Color3B::BLACK);
    column->setAnchorPoint({0.5f, 0});
    column->setPosition(cx, 0);
    wn->addChild(std::move(column), kColumnZ);

    nextColumnOffset_ = cx - X;
    nextColumnWidth_ = W;

    // A far column carries its marker towards its right end, a near one towards its left end.
    const float px = (cx - W / 2 + 20) + (W - 40) * static_cast<float>(m) / 20;
    auto marker = makeBlock(kMarkerWidth, kMarkerHeight);
    marker->setColor(kMarkerColour);
    marker->setAnchorPoint({0.5f, 1});
    marker->setPosition(px, kGroundY);
    wn->addChild(std::move(marker), kMarkerZ);

    perfectOffset_ = px - X;
}

bool StickHeroGameScene::onTouchBegan(eng::Touch&) {
    // The touch is always claimed, so nothing below the layer sees it; only a ready game starts a stick.
    if (!gameStarted_ || isFallen_ || !canTap_) return true;
    eng::Node* wn = worldNode_.get();
    eng::Sprite* h = hero_.get();
    if (!wn || !h) return true;

    stickLength_ = 0;
    isGrowing_ = true;

    // A second finger while one stick grows starts a fresh stick; the earlier one stays standing.
    auto s = makeBlock(kStickWidth, kStickStartHeight);
    s->setAnchorPoint({0, 0});
    s->setPosition(h->getPositionX() + heroSize_.width / 2, kGroundY);
    stick_ = eng::Ref(wn->addChild(std::move(s), kStickZ));
    return true;
}

void StickHeroGameScene::update(float dt) {
    if (!isGrowing_) return;
    // Per displayed frame, not per second, and without a cap.
    stickLength_ += kGrowthPerFrame;
    if (eng::Sprite* s = stick_.get()) {
        const float ph = s->getContentSize().height;
        if (ph > 0) s->setScaleY(stickLength_ / ph);
    }
    if (soundOn_) {
        // The timer only runs with sound on.
        growSoundTimer_ += dt;
        if (growSoundTimer_ > kGrowTickSeconds) {
            growSoundTimer_ = 0;
            SoundHelper::playPushButtonSound();
        }
    }
}

void StickHeroGameScene::onTouchEnded(eng::Touch&) {
    if (!canTap_ || !isGrowing_) return;
    canTap_ = false;
    isGrowing_ = false;

    if (eng::Sprite* s = stick_.get()) {
        // Turning about its bottom-left corner lays it flat along the ground line, pointing right.
        s->runAction(eng::Sequence::create(eng::RotateBy::create(kStickDropSeconds, 90),
                                           callIfAlive([this] { checkFallOff(); })));
    } else {
        checkFallOff();
    }
    playSound(SoundHelper::playSwipeSound);
}

void StickHeroGameScene::checkFallOff() {
    // From here on the length runs from the hero's centre to the tip.
    stickLength_ += heroSize_.width / 2;
    const bool landed = std::fabs(stickLength_ - nextColumnOffset_) < nextColumnWidth_ / 2;
    if (!landed) {
        fall();
        return;
    }
    land(std::fabs(stickLength_ - perfectOffset_) < kPerfectRadius);
}

void StickHeroGameScene::land(bool perfect) {
    if (eng::Sprite* h = hero_.get()) {
        // One full turn, ending with the hero's right edge on the new column's right edge.
        const float roll = nextColumnOffset_ + nextColumnWidth_ / 2 - heroSize_.width / 2;
        h->runAction(eng::Sequence::create(
            eng::Spawn::create(eng::RotateBy::create(kRollSeconds, 360), eng::MoveBy::create(kRollSeconds, {roll, 0})),
            callIfAlive([this] { resetTapStatus(); })));
    }

    score_ += 1;
    playSound(SoundHelper::playSlideSound);
    if (perfect) {
        score_ += 1;
        playSound(SoundHelper::playEatSound);
        showPerfectLabel();
    }
    showScore(scoreLabel_.get());
}

void StickHeroGameScene::showPerfectLabel() {
    auto label =
        eng::Label::createWithSystemFont(language_ == 1 ? "完美一棍 ＋1" : "Perfect +1", "Arial", kPerfectFontSize);
    label->setTextColor(eng::Color4B::WHITE);
    label->enableOutline(kOutlineColour, kOutlineWidth);
    label->setPosition(visibleSize_.width / 2, visibleSize_.height / 2);
    label->setName("perfect");
    label->runAction(eng::Sequence::create(eng::ScaleTo::create(0.1f, 1.1f), eng::ScaleTo::create(0.1f, 1.0f),
                                           eng::DelayTime::create(0.5f), eng::FadeOut::create(0.2f),
                                           eng::RemoveSelf::create()));
    addChild(std::move(label), kLabelZ);
}

void StickHeroGameScene::fall() {
    playSound(SoundHelper::playFallOffSound);
    isFallen_ = true;

    // Shake 0.2 s after the fall began, for 0.3 s; the results come 1.3 s after the fall began.
    runViewShake(worldNode_.get(), 0.8f, 0.2f);
    if (eng::Sprite* s = stick_.get())
        s->runAction(eng::Sequence::create(eng::DelayTime::create(0.2f), eng::RotateBy::create(0.2f, 90)));
    // The hero walks to the tip and drops; it does not roll.
    if (eng::Sprite* h = hero_.get())
        h->runAction(eng::Sequence::create(eng::MoveBy::create(0.2f, {stickLength_, 0}), eng::DelayTime::create(0.1f),
                                           eng::MoveBy::create(0.2f, {0, -kDropDepth})));
}

void StickHeroGameScene::resetTapStatus() {
    eng::Node* wn = worldNode_.get();
    if (!wn) return;

    // Exactly the hero's last roll, so the hero comes back to a quarter of the screen.
    const float scroll = nextColumnOffset_ + nextColumnWidth_ / 2 - heroSize_.width / 2;
    wn->runAction(eng::MoveBy::create(kScrollSeconds, {-scroll, 0}));

    spawnNextColumn();

    // Nodes far off the left edge go; collected first so the removal does not disturb the walk.
    const float limit = -visibleSize_.width / 2;
    std::vector<eng::Node*> gone;
    for (eng::Node* child : wn->getChildren()) {
        if (child == hero_.get()) continue;
        if (wn->convertToWorldSpace(child->getPosition()).x < limit) gone.push_back(child);
    }
    for (eng::Node* child : gone) {
        child->removeFromParent();
        eng::logDebug(kLog, "node removed");
    }

    canTap_ = true;
}

}  // namespace octotap
