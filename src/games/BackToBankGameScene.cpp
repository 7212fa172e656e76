#include "games/BackToBankGameScene.h"

#include <algorithm>
#include <string>

#include "app/SoundHelper.h"
#include "engine/base/Random.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Actions.h"

namespace octotap {

namespace {

constexpr int kBankZ = 10;
constexpr int kPinZ = 11;
constexpr int kPigZ = 11;
constexpr int kCrowZ = 11;
constexpr int kSmokeZ = 13;
constexpr int kStarZ = 20;
constexpr int kScoreZ = 100;
// Counted within the parent: the trails are children of the pig and of the crows, and a negative
// order draws them behind that picture.
constexpr int kTrailZ = -1;

// The bottom bank reaches this far above its picture's height, down to the bottom edge of the screen.
constexpr float kBottomBankExtra = 150;
// The star waits at y = 400 near the bottom and 250 below the top edge near the top.
constexpr float kStarLowY = 400;
constexpr float kStarHighFromTop = 250;
// A star below this height is the low one.
constexpr float kStarLowLimit = 500;
// Crows fly on the inner division lines of the band from 450 to h - 300, cut into 30 parts.
constexpr float kCrowBandBottom = 450;
constexpr float kCrowBandTopMargin = 300;
constexpr float kCrowBandParts = 30;

const char* const kFalloffTrail = "falloff_particle.plist";

// All bodies of this game only report contacts: no gravity, no pushing.
eng::PhysicsBodyDef contactOnly(uint32_t category, uint32_t contactTest, bool dynamic) {
    return {.category = category, .contactTest = contactTest, .collision = 0, .dynamic = dynamic, .gravity = false};
}

}  // namespace

// Steps are tested from the highest down, so the first match wins and the order must stay: 40
// fails 126, 90 and 60, passes 36 and gives speed 18 with a crow every 0.85 s. The gaps between
// steps grow by 6 (12, 18, 24, 30, 36), and nothing gets harder after 126.
BackToBankGameScene::Difficulty BackToBankGameScene::difficultyForScore(int32_t s) {
    if (s >= 126) return {21, 0.7f};
    if (s >= 90) return {20, 0.75f};
    if (s >= 60) return {19, 0.8f};
    if (s >= 36) return {18, 0.85f};
    if (s >= 18) return {17, 0.9f};
    if (s >= 6) return {16, 0.95f};
    return {kStartPigSpeed, kStartSpawnInterval};
}

// Returns copies. A crow that has left the scene keeps its entry until the next update() erases
// it, so empty references are skipped here.
std::vector<BackToBankGameScene::Crow> BackToBankGameScene::getCrows() const {
    std::vector<Crow> live;
    for (const Crow& c : crows_)
        if (c.node) live.push_back(c);
    return live;
}

void BackToBankGameScene::startGame() {
    isMovingDown_ = true;
    pigSpeed_ = kStartPigSpeed;
    score_ = 0;
    spawnTimer_ = 0;
    spawnInterval_ = kStartSpawnInterval;
    canTap_ = true;

    const float w = visibleSize_.width, h = visibleSize_.height;

    scoreLabel_ = eng::Ref(addScoreLabel({w / 4, h - 400}, kScoreZ));

    // Top bank, touching the top edge.
    auto top = eng::Sprite::create("btbbank1.png");
    const eng::Size bankSize = top->getContentSize();
    const float bankH = bankSize.height;
    top->setPosition(w / 2, h - bankH / 2);
    // The banks are scenery beside the column: the picture repeats (its ends meet) out to the screen's sides.
    top->repeatToWidth(sceneryWidth());
    eng::Sprite* topBank = addChild(std::move(top), kBankZ);
    for (float x : {80.0f, w - 80}) {
        auto pin = eng::Sprite::create("btbpin.png");
        pin->setPosition(x, h - 70);
        addChild(std::move(pin), kPinZ);
    }

    // Bottom bank, stretched from the bottom edge up to bankH + 150, upside down.
    auto bottom = eng::Sprite::create("btbbank1.png");
    bottom->setPosition(w / 2, bankH / 2 + 75);
    if (bankH > 0) bottom->setScaleY((bankH + kBottomBankExtra) / bankH);
    bottom->setFlippedY(true);
    bottom->repeatToWidth(sceneryWidth());
    eng::Sprite* bottomBank = addChild(std::move(bottom), kBankZ);
    for (float x : {80.0f, w - 80}) {
        auto pin = eng::Sprite::create("btbpin.png");
        pin->setPosition(x, 220);
        addChild(std::move(pin), kPinZ);
    }

    topBank->setPhysicsBody(eng::PhysicsBody::createBox(bankSize, contactOnly(kBankCategory, kPigCategory, false)));
    bottomBank->setPhysicsBody(
        eng::PhysicsBody::createBox({w, bankH + kBottomBankExtra}, contactOnly(kBankCategory, kPigCategory, false)));
    topBankBottom_ = h - bankH;
    bottomBankTop_ = bankH + kBottomBankExtra;

    // The pig starts a third of the way up, heading down.
    auto p = eng::Sprite::create("btbpig.png");
    const eng::Size pigSize = p->getContentSize();
    p->setPosition(w / 2, h / 3 + 200);
    p->setFlippedY(true);
    pigRadius_ = pigSize.width / 2;
    p->setPhysicsBody(eng::PhysicsBody::createCircle(
        pigRadius_, contactOnly(kPigCategory, kBankCategory | kCrowCategory | kStarCategory, true)));
    eng::Sprite* pigNode = addChild(std::move(p), kPigZ);
    pig_ = eng::Ref(pigNode);

    // The trail leaves the middle of the pig's lower edge, behind its picture.
    auto trail = eng::ParticleSystem::create(kFalloffTrail);
    trail->setAngle(90);
    trail->setPosition(pigSize.width / 2, 0);
    pigTrail_ = eng::Ref(pigNode->addChild(std::move(trail), kTrailZ));

    auto s = eng::Sprite::create("btbstar.png");
    s->setPosition(w / 2, kStarLowY);
    s->setRotation(-15);
    s->setPhysicsBody(
        eng::PhysicsBody::createCircle(s->getContentSize().width / 2, contactOnly(kStarCategory, kPigCategory, false)));
    s->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::RotateBy::create(0.2f, 30), eng::RotateBy::create(0.2f, -30))));
    star_ = eng::Ref(addChild(std::move(s), kStarZ));
}

void BackToBankGameScene::update(float dt) {
    if (isGameOver_) return;
    eng::Sprite* p = pig_.get();
    if (!p) return;

    // A one-frame move every frame: the speed is per displayed frame, whatever the frame's length.
    lastPigStep_ = isMovingDown_ ? -pigSpeed_ : pigSpeed_;
    p->runAction(eng::MoveBy::create(dt, {0, lastPigStep_}));

    spawnTimer_ += dt;
    if (spawnTimer_ > spawnInterval_) {
        spawnBird();
        spawnTimer_ = 0;
    }
    std::erase_if(crows_, [](const Crow& c) { return !c.node; });

    const float y = p->getPositionY();
    if (y > visibleSize_.height || y < 0) {
        // Through a bank and off the screen: over at once.
        isGameOver_ = true;
        gameOver();
    }
}

bool BackToBankGameScene::onTouchBegan(eng::Touch&) {
    if (canTap_ && !isGameOver_) {
        playSound(SoundHelper::playSwipeSound);
        reversePig();
    }
    return true;
}

void BackToBankGameScene::reversePig() {
    eng::Sprite* p = pig_.get();
    eng::ParticleSystem* trail = pigTrail_.get();
    if (!isMovingDown_) {
        isMovingDown_ = true;
        if (p) p->setFlippedY(true);
        if (trail) trail->setAngle(90);
    } else {
        isMovingDown_ = false;
        if (p) p->setFlippedY(false);
        if (trail) trail->setAngle(-90);
    }
}

void BackToBankGameScene::spawnBird() {
    // Seeded on every call: crows spawned within one second of the clock are the same crow.
    seedRandomWithClock();
    const int r1 = eng::Random::next();
    const int r2 = eng::Random::next();
    const int r3 = eng::Random::next();
    const int r4 = eng::Random::next();
    const int r5 = eng::Random::next();
    const float scale = static_cast<float>(r1 % 3 + 3);
    const int t = r2 % 15 + r3 % 15 + 1;
    const int v = r4 % 3 + r5 % 3 + 1;

    const float w = visibleSize_.width, h = visibleSize_.height;
    const float y =
        kCrowBandBottom + static_cast<float>(t) * (h - kCrowBandBottom - kCrowBandTopMargin) / kCrowBandParts;

    auto bird = eng::Sprite::create("btbbird1.png");
    const eng::Size birdSize = bird->getContentSize();
    const float birdW = birdSize.width, birdH = birdSize.height;
    bird->setScale(scale / 5.0f);

    auto wings = [] {
        return eng::RepeatForever::create(
            eng::Animate::create({"btbbird1.png", "btbbird2.png", "btbbird1.png"}, 1.0f / 6.0f));
    };
    auto trail = eng::ParticleSystem::create(kFalloffTrail);
    const float seconds = 6.0f / static_cast<float>(v);

    const int r6 = eng::Random::next();
    eng::Sprite* crow = nullptr;
    float velocityX = 0;
    if (r6 % 2 == 0) {
        bird->setPosition(-w / 4, y);
        crow = addChild(std::move(bird), kCrowZ);
        crow->runAction(eng::Sequence::create(eng::MoveBy::create(seconds, {3 * w / 2, 0}), eng::RemoveSelf::create()));
        crow->runAction(wings());
        trail->setAngle(180);
        trail->setPosition(0, scale * birdH / 10);
        velocityX = 3 * w / 2 / seconds;
    } else {
        bird->setPosition(5 * w / 4, y);
        bird->setFlippedX(true);
        crow = addChild(std::move(bird), kCrowZ);
        crow->runAction(
            eng::Sequence::create(eng::MoveBy::create(seconds, {-3 * w / 2, 0}), eng::RemoveSelf::create()));
        crow->runAction(wings());
        trail->setAngle(0);
        trail->setPosition(scale * birdW / 5, scale * birdH / 10);
        velocityX = -3 * w / 2 / seconds;
    }
    trail->setLife(0.1f);
    trail->setTotalParticles(10);
    crow->addChild(std::move(trail), kTrailZ);
    // On a screen wider than the column the crow's way to the column and on past it lies in view: it fades in
    // on the way there and out beyond the far edge, rather than appearing and vanishing in the open sky.
    if (screenLeft() < 0) {
        const float beyond = seconds / 6;
        crow->setOpacity(0);
        crow->runAction(eng::Sequence::create(eng::FadeTo::create(beyond, 255),
                                              eng::DelayTime::create(seconds - 2 * beyond),
                                              eng::FadeTo::create(beyond, 0)));
    }

    const float radius = scale * birdH / 10;
    crow->setPhysicsBody(eng::PhysicsBody::createCircle(radius, contactOnly(kCrowCategory, kPigCategory, false)));
    crows_.push_back({eng::Ref<eng::Sprite>(crow), radius, velocityX});
}

bool BackToBankGameScene::onContactBegin(eng::PhysicsBody& low, eng::PhysicsBody& high) {
    const uint32_t lowCat = low.getCategoryBitmask(), highCat = high.getCategoryBitmask();
    if (lowCat != kPigCategory) return true;

    if (highCat == kBankCategory) {
        bankTurn(high.getNode());
    } else if (highCat == kCrowCategory && !isGameOver_) {
        crowHit();
    } else if (highCat == kStarCategory) {
        collectStar();
    }
    return true;
}

void BackToBankGameScene::bankTurn(eng::Node* bank) {
    canTap_ = false;
    playSound(SoundHelper::playSwipeSound);
    reversePig();
    if (bank) bank->runAction(eng::Animate::create({"btbbank1.png", "btbbank2.png", "btbbank1.png"}, 1.0f / 15.0f));
    callLater(kTapBlockSeconds, [this] { resetTap(); });
}

void BackToBankGameScene::resetTap() { canTap_ = true; }

void BackToBankGameScene::crowHit() {
    isGameOver_ = true;
    playSound(SoundHelper::playHitSound);
    // The view shake, then the results screen 1.1 s after the hit.
    runViewShake(this, 0.8f);
    if (eng::Sprite* p = pig_.get()) {
        const eng::Vec2 at =
            p->getPhysicsBody() ? p->getPhysicsBody()->getPosition() : p->convertToWorldSpaceAR({0, 0});
        addSmokePuff(this, convertToNodeSpace(at), 0.1f, kSmokeZ);
        p->runAction(eng::Sequence::create(eng::FadeOut::create(0.2f), eng::RemoveSelf::create()));
    }
}

void BackToBankGameScene::collectStar() {
    eng::Sprite* s = star_.get();
    if (!s) return;
    playSound(SoundHelper::playEatSound);
    const eng::Vec2 p = s->getPosition();
    ++score_;
    showScore(scoreLabel_.get());
    if (p.y < kStarLowLimit)
        s->setPosition(visibleSize_.width / 2, visibleSize_.height - kStarHighFromTop);
    else
        s->setPosition(visibleSize_.width / 2, kStarLowY);
    const Difficulty d = difficultyForScore(score_);
    pigSpeed_ = d.pigSpeed;
    spawnInterval_ = d.spawnInterval;
}

}  // namespace octotap
