#include "games/DragonBallGameScene.h"

#include <algorithm>
#include <string>

#include "app/SoundHelper.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Texture.h"
#include "engine/scene/Actions.h"

namespace octotap {

namespace {

constexpr eng::LogTag kLog{"game"};

constexpr int kCloudZ = 2;
constexpr int kWallZ = 3;  // the tower's walls, in front of the clouds
constexpr int kWorldZ = 10;
constexpr int kSmokeZ = 13;
constexpr int kScoreZ = 100;
// In the world node.
constexpr int kFloorZ = 9;
constexpr int kDragonZ = 10;
constexpr int kBallZ = 10;

const char* const kFloorName = "floor";
constexpr float kBallMass = 1;
// The ball spins 720 degrees a second, clockwise, from the start; each edge turn adds another spin.
constexpr float kSpinDegreesPerSecond = 720;
// The floor gives under a landing ball: down 30 units and back, 0.1 s each way.
constexpr float kFloorGive = 30;
constexpr float kFloorGiveSeconds = 0.1f;
// A scoring landing scrolls the tower down one floor after a short pause.
constexpr float kScrollDelay = 0.4f;
constexpr float kScrollSeconds = 0.4f;
constexpr float kSmokeFrameSeconds = 0.1f;
constexpr float kBallFadeSeconds = 0.2f;
constexpr float kShakeWait = 0.8f;
constexpr float kDragonFrameSeconds = 0.125f;

}  // namespace

DragonBallGameScene::SpeedClass DragonBallGameScene::speedClass(int c) {
    if (c <= 1) return {true, eng::Color3B::RED, 1.5f};
    if (c <= 3) return {true, eng::Color3B::YELLOW, 2};
    if (c <= 5) return {true, eng::Color3B::BLUE, 3};
    if (c <= 7) return {true, eng::Color3B::GREEN, 4};
    return {false, eng::Color3B::WHITE, 4};
}

std::vector<DragonBallGameScene::Floor> DragonBallGameScene::getFloors() const {
    std::vector<Floor> live;
    for (const Floor& f : floors_)
        if (f.node) live.push_back(f);
    return live;
}

void DragonBallGameScene::setupBackground() {
    MiniGameScene::setupBackground();
    // Each background's walls (the outer 390 picture units on each side, pillar included) are drawn again in
    // front of the clouds, so those drift only where the sky shows, and go on plain out to the screen's sides.
    constexpr float kWallColumns = 390;
    addBackgroundSides(kWallColumns, 0, 1, Beyond::DrawnOut, kWallZ);
}

void DragonBallGameScene::startGame() {
    isMovingRight_ = true;
    score_ = 0;

    const float w = visibleSize_.width, h = visibleSize_.height;

    scoreLabel_ = eng::Ref(addScoreLabel({w / 2, h - 400}, kScoreZ));

    eng::Node* world = addWorldNode(kWorldZ);
    worldNode_ = eng::Ref(world);

    // The ball starts half a screen up and falls onto the first floor.
    auto b = eng::Sprite::create("dbball.png");
    b->setPosition(w / 2, h / 2);
    ballWidth_ = b->getContentSize().width;
    b->setPhysicsBody(eng::PhysicsBody::createCircle(ballWidth_ / 2, {.category = kBallCategory,
                                                                      .contactTest = kDragonCategory | kFloorCategory,
                                                                      .collision = kFloorCategory,
                                                                      .mass = kBallMass}));
    b->runAction(eng::RepeatForever::create(eng::RotateBy::create(1, kSpinDegreesPerSecond)));
    ball_ = eng::Ref(world->addChild(std::move(b), kBallZ));

    nextFloorY_ = h / 3;
    dragonRunLength_ = 1;
    floorsUntilGap_ = 1;
    for (int i = 0; i < 5; ++i) addFloor();
}

void DragonBallGameScene::addFloor() {
    eng::Node* world = worldNode_.get();
    if (!world) return;
    const float w = visibleSize_.width, h = visibleSize_.height;

    auto f = eng::Sprite::create("dbfloor.png");
    // The ball lands on the floor's size: a floor picture that cannot be read is drawn as a placeholder of the
    // size the game ships it with, so the run plays and ends as ever.
    if (f->getTexture() && f->getTexture()->isPlaceholder()) f->setContentSize(kShippedFloorSize);
    f->setPosition(w / 2, nextFloorY_);
    f->setName(kFloorName);
    Floor record;
    record.node = eng::Ref(world->addChild(std::move(f), kFloorZ));

    // Runs of 1, 2, 3, ... dragon floors, each run after one free floor.
    floorsUntilGap_ -= 1;
    if (floorsUntilGap_ == 0) {
        dragonRunLength_ += 1;
        floorsUntilGap_ = dragonRunLength_;
    } else {
        auto d = eng::Sprite::create("dbdragon1.png");
        const eng::Size ds = d->getContentSize();
        const float dw = ds.width, dh = ds.height;

        const int r1 = eng::Random::next();
        const int r2 = eng::Random::next();
        const SpeedClass speed = speedClass(r1 % 5 + r2 % 5);
        if (speed.tinted) d->setColor(speed.tint);
        const float T = speed.crossingSeconds;

        const float y = nextFloorY_ + dh / 2;
        const eng::Vec2 leftEnd{dw / 2, y}, rightEnd{w - dw / 2, y};
        const int r3 = eng::Random::next();
        // The pictures face right: walking left is shown mirrored.
        if (r3 % 2 == 0) {
            d->setPosition(leftEnd);
            d->runAction(eng::RepeatForever::create(
                eng::Sequence::create(eng::MoveTo::create(T, rightEnd), eng::FlipX::create(true),
                                      eng::MoveTo::create(T, leftEnd), eng::FlipX::create(false))));
        } else {
            d->setPosition(rightEnd);
            d->runAction(eng::RepeatForever::create(
                eng::Sequence::create(eng::FlipX::create(true), eng::MoveTo::create(T, leftEnd),
                                      eng::FlipX::create(false), eng::MoveTo::create(T, rightEnd))));
        }
        d->runAction(eng::RepeatForever::create(eng::Animate::create(
            {"dbdragon1.png", "dbdragon2.png", "dbdragon3.png", "dbdragon4.png"}, kDragonFrameSeconds)));

        d->setPhysicsBody(eng::PhysicsBody::createBox({dw * 4 / 5, dh / 2}, {.category = kDragonCategory,
                                                                             .contactTest = kBallCategory,
                                                                             .collision = 0,
                                                                             .dynamic = false,
                                                                             .gravity = false}));
        record.dragon = eng::Ref(world->addChild(std::move(d), kDragonZ));
        record.crossingSeconds = T;
    }
    std::erase_if(floors_, [](const Floor& fl) { return !fl.node; });
    floors_.push_back(record);

    nextFloorY_ += h / 4;
}

void DragonBallGameScene::update(float dt) {
    if (!gameStarted_ || isGameOver_) return;
    rollAndTurn(dt);
    solidifyAndPrune();

    if (isHolding_ && !isHighJump_) {
        holdTimer_ += dt;
        if (holdTimer_ > kHighJumpHoldSeconds && isJumping_) {
            holdTimer_ = 0;
            isHighJump_ = true;
            isHolding_ = false;
            if (eng::Sprite* b = ball_.get())
                if (eng::PhysicsBody* body = b->getPhysicsBody()) body->setVelocity({0, kHighJumpPush});
            playSound(SoundHelper::playSwipeSound);
        }
    }

    // What the ball does as the world steps: a ball on its way up cannot land.
    if (eng::Sprite* b = ball_.get())
        if (eng::PhysicsBody* body = b->getPhysicsBody()) risingIntoStep_ = body->getVelocity().y > 0;

    cloudTimer_ += dt;
    if (cloudTimer_ > kCloudInterval) {
        cloudTimer_ = 0;
        addCloud();
    }
}

void DragonBallGameScene::rollAndTurn(float dt) {
    eng::Sprite* b = ball_.get();
    if (!b) return;
    // A one-frame move every frame: the speed is per displayed frame, whatever the frame's length.
    const float d = isJumping_ ? kAirRollStep : kRollStep;
    lastRollStep_ = isMovingRight_ ? d : -d;
    b->runAction(eng::MoveBy::create(dt, {lastRollStep_, 0}));

    // Spins already running go on: every turn adds one, and so does every frame spent beyond an edge.
    const float half = ballWidth_ / 2;
    const float x = b->getPositionX();
    if (x > visibleSize_.width - half) {
        isMovingRight_ = false;
        b->runAction(eng::RepeatForever::create(eng::RotateBy::create(1, -kSpinDegreesPerSecond)));
    }
    if (x < half) {
        isMovingRight_ = true;
        b->runAction(eng::RepeatForever::create(eng::RotateBy::create(1, kSpinDegreesPerSecond)));
    }
}

void DragonBallGameScene::solidifyAndPrune() {
    eng::Node* world = worldNode_.get();
    eng::Sprite* b = ball_.get();
    if (!world || !b) return;
    const float ballY = b->getPositionY();
    const float bottom = -visibleSize_.height / 4;
    // getChildren is a copy and removal is deferred to the end of the frame: every child is seen once.
    for (eng::Node* child : world->getChildren()) {
        if (child->getName() == kFloorName && !child->getPhysicsBody() &&
            child->getPositionY() < ballY - kSolidBelowBall) {
            // The box's top edge lies on the floor's centre line.
            const eng::Size fs = child->getContentSize();
            child->setPhysicsBody(eng::PhysicsBody::createBox(fs, {.offset = {0, -fs.height / 2},
                                                                   .category = kFloorCategory,
                                                                   .contactTest = kBallCategory,
                                                                   .collision = kBallCategory,
                                                                   .dynamic = false,
                                                                   .gravity = false}));
        }
        if (world->convertToWorldSpace(child->getPosition()).y < bottom) {
            child->removeFromParent();
            eng::logDebug(kLog, "node removed");
        }
    }
}

void DragonBallGameScene::startJump() {
    holdTimer_ = 0;
    isHighJump_ = false;
    isJumping_ = true;
    isHolding_ = true;
    if (eng::Sprite* b = ball_.get())
        if (eng::PhysicsBody* body = b->getPhysicsBody()) body->setVelocity({0, kJumpSpeed});
    playSound(SoundHelper::playSlideSound);
}

bool DragonBallGameScene::onTouchBegan(eng::Touch& touch) {
    if (!finger_.press(touch)) return true;
    isTouchDown_ = true;
    if (gameStarted_ && !isJumping_ && !isGameOver_) startJump();
    return true;
}

void DragonBallGameScene::onTouchEnded(eng::Touch& touch) {
    if (!finger_.lift(touch)) return;
    isTouchDown_ = false;
    isHolding_ = false;
}

void DragonBallGameScene::addCloud() {
    const int r1 = eng::Random::next();
    const int r2 = eng::Random::next();
    const int r3 = eng::Random::next();
    const int r4 = eng::Random::next();
    const int r5 = eng::Random::next();
    const int r6 = eng::Random::next();
    const int s = r1 % 3 + 3;
    const int t = r2 % 15 + r3 % 15 + 1;
    const int v = r4 % 3 + 1;
    const int picture = r5 % 3 + 1;

    const float w = visibleSize_.width, h = visibleSize_.height;
    auto cloud = eng::Sprite::create("dbcloud" + std::to_string(picture) + ".png");
    cloud->setScale(static_cast<float>(s) / 5);
    const float y = static_cast<float>(t) * (h - 600) / 30 + 300;
    const float seconds = 20.0f / static_cast<float>(v);
    // Clouds live in the layer, not the world node: they do not scroll with the tower.
    if (r6 % 2 == 0) {
        cloud->setPosition(-w / 4, y);
        cloud->runAction(
            eng::Sequence::create(eng::MoveBy::create(seconds, {3 * w / 2, 0}), eng::RemoveSelf::create()));
    } else {
        cloud->setPosition(5 * w / 4, y);
        cloud->setFlippedX(true);
        cloud->runAction(
            eng::Sequence::create(eng::MoveBy::create(seconds, {-3 * w / 2, 0}), eng::RemoveSelf::create()));
    }
    addChild(std::move(cloud), kCloudZ);
}

bool DragonBallGameScene::onContactBegin(eng::PhysicsBody& low, eng::PhysicsBody& high) {
    if (low.getCategoryBitmask() != kBallCategory) return true;

    // Once a dragon has caught the ball nothing else happens to it, neither a landing nor a second catch.
    if (isGameOver_) return true;
    // A ball at rest under this gravity lifts off its floor by a hair every other step and touches it again;
    // such a touch, in the step that starts a jump, is no landing.
    if (high.getCategoryBitmask() == kFloorCategory) {
        if (!risingIntoStep_) land(high.getNode());
    } else if (high.getCategoryBitmask() == kDragonCategory) {
        caughtByDragon();
    }
    return true;
}

void DragonBallGameScene::land(eng::Node* floor) {
    eng::Sprite* b = ball_.get();
    eng::PhysicsBody* body = b ? b->getPhysicsBody() : nullptr;
    if (!floor || !body) return;
    if (floor == lastFloor_.get()) {
        body->setVelocity({0, 0});
    } else {
        lastFloor_ = eng::Ref(floor);
        floor->runAction(eng::Sequence::create(eng::MoveBy::create(kFloorGiveSeconds, {0, -kFloorGive}),
                                               eng::MoveBy::create(kFloorGiveSeconds, {0, kFloorGive})));
        body->setVelocity({0, kLandingBounce});
    }

    if (isHighJump_) {
        isHighJump_ = false;
        score_ += 1;
        showScore(scoreLabel_.get());
        if (eng::Node* world = worldNode_.get())
            world->runAction(eng::Sequence::create(eng::DelayTime::create(kScrollDelay),
                                                   eng::MoveBy::create(kScrollSeconds, {0, -visibleSize_.height / 4})));
        addFloor();
    }
    isJumping_ = false;
    if (isTouchDown_) startJump();
}

void DragonBallGameScene::caughtByDragon() {
    isGameOver_ = true;
    playSound(SoundHelper::playHitSound);
    // The tower shakes; the results screen comes 1.1 s after the catch.
    runViewShake(worldNode_.get(), kShakeWait);

    eng::Sprite* b = ball_.get();
    if (!b) return;
    eng::PhysicsBody* body = b->getPhysicsBody();
    const eng::Vec2 at = body ? body->getPosition() : b->convertToWorldSpaceAR({0, 0});
    addSmokePuff(this, convertToNodeSpace(at), kSmokeFrameSeconds, kSmokeZ);
    b->stopAllActions();
    if (body) {
        body->setGravityEnable(false);
        body->setVelocity({0, 0});
    }
    b->runAction(eng::Sequence::create(eng::FadeOut::create(kBallFadeSeconds), eng::RemoveSelf::create()));
}

}  // namespace octotap
