#include "games/ComeFlyGameScene.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/SoundHelper.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Actions.h"

namespace octotap {

namespace {

constexpr eng::LogTag kLog{"game"};

// Drawing order in the scene layer.
constexpr int kStarsZ = 2;
constexpr int kWorldZ = 10;
constexpr int kHudZ = 100;
constexpr int kBarZ = 2;
// Drawing order in the world node.
constexpr int kTriggerZ = 1;
constexpr int kSmokeZ = 3;
constexpr int kPickupZ = 5;
constexpr int kHeroZ = 10;
constexpr int kEnemyZ = 10;
constexpr int kWingZ = -1;

// The creature rises a third of the screen into view and hovers 30 units up and down until the first tap.
constexpr float kRiseSeconds = 0.4f;
constexpr float kHoverHeight = 30;
constexpr float kHoverSeconds = 0.4f;
constexpr float kFlapDegrees = 30;
constexpr float kFlapSeconds = 0.4f;
// Where the wing roots sit on the body picture: 10 units in from each side, 80 up.
constexpr float kWingInset = 10;
constexpr float kWingHeight = 80;

// A launch turns the body 10 degrees towards its side; the wing on that side folds to 60, the other to 10.
constexpr float kLaunchBodyTurn = 10;
constexpr float kLaunchLeadWing = 60;
constexpr float kLaunchTrailWing = 10;

constexpr float kSmokeFrameSeconds = 0.05f;

// The gauge: its frame 50 units in from the left and 100 below the top, the fill starting 78 units in.
constexpr float kBoardInset = 50;
constexpr float kBoardFromTop = 100;
constexpr float kBarInset = 78;
constexpr float kPulseScale = 1.1f;
constexpr float kPulseSeconds = 0.1f;

// Endings: the creature waits, drops a screen's height and spins the whole time.
constexpr float kTumbleWait = 0.4f;
constexpr float kTumbleSeconds = 0.6f;
constexpr float kSpinDegreesPerSecond = 720;
constexpr float kShakeWait = 0.8f;

// A collected coin's ghost drops 100 units and fades.
constexpr float kGhostDrop = 100;
constexpr float kGhostSeconds = 0.1f;

constexpr float kTriggerHeight = 5;

struct Layout {
    std::vector<eng::Vec2> coins;
    eng::Vec2 pill;
};

// The ten coin patterns around a pattern's centre; each holds exactly one pill bottle.
const Layout kLayouts[10] = {
    {{{-250, 250}, {250, 250}, {250, -250}, {-250, -250}}, {0, 0}},
    {{{0, 250}, {-250, -250}, {250, -250}}, {0, 0}},
    {{{-250, 0}, {250, 0}, {-125, 250}, {125, 250}, {-125, -250}, {125, -250}}, {0, 0}},
    {{{0, 250}, {-125, 0}, {125, 0}, {-250, -250}, {250, -250}}, {0, 0}},
    {{{-250, 250}, {250, 250}, {0, -125}, {0, -250}}, {0, 125}},
    {{{0, 250}, {-250, 125}, {250, 125}, {0, -125}, {0, -250}}, {0, 125}},
    {{{0, 250}, {-250, -125}, {250, -125}, {0, -125}, {0, -250}}, {0, 125}},
    {{{0, 250}, {0, 125}, {0, -125}, {0, -250}}, {0, 0}},
    {{{0, 250}, {-125, 125}, {125, 125}, {0, -125}, {0, -250}, {-250, -250}, {250, -250}}, {0, 125}},
    {{{-250, 250}, {250, 250}, {0, 125}, {-125, 0}, {125, 0}, {0, -250}}, {0, 0}},
};

struct Leg {
    eng::Vec2 by;
    float seconds;
};

// The five enemy patrols; each returns to where it started. The first crosses the whole screen width.
std::vector<Leg> patrolLegs(int kind, float w) {
    switch (kind) {
        case 0:
            return {{{-w / 2, 0}, 3}, {{w, 0}, 6}, {{-w / 2, 0}, 3}};
        case 1:
            return {{{0, -500}, 3}, {{0, 1000}, 6}, {{0, -500}, 3}};
        case 2:
            return {{{-250, 0}, 2}, {{0, -500}, 4}, {{500, 0}, 4}, {{0, 500}, 4}, {{-250, 0}, 2}};
        case 3:
            return {{{-500, -250}, 2}, {{1000, 0}, 4}, {{-500, 250}, 2}};
        default:
            return {{{-250, 0}, 2}, {{0, -500}, 4}, {{500, 500}, 4}, {{0, -500}, 4}, {{-250, 500}, 2}};
    }
}

// Course objects never move by physics and never push: they only report touching the creature.
eng::PhysicsBodyDef courseBody(uint32_t category) {
    return {.category = category,
            .contactTest = ComeFlyGameScene::kHeroCategory,
            .collision = 0,
            .dynamic = false,
            .gravity = false};
}

std::unique_ptr<eng::Action> flap(float firstDegrees) {
    return eng::RepeatForever::create(eng::Sequence::create(eng::RotateBy::create(kFlapSeconds, firstDegrees),
                                                            eng::RotateBy::create(kFlapSeconds, -firstDegrees)));
}

}  // namespace

void ComeFlyGameScene::afterInstruction() {
    auto& cache = eng::TextureCache::instance();
    coinTexture_ = cache.addImage("cfcoin.png");
    pillTexture_ = cache.addImage("cfpillbottle.png");
}

void ComeFlyGameScene::startGame() {
    maxEnergy_ = kMaxEnergy;
    energy_ = maxEnergy_;
    const float w = visibleSize_.width, h = visibleSize_.height;
    nextSpawnY_ = h;
    seedRandomWithClock();

    scoreLabel_ = eng::Ref(addScoreLabel({w / 2, h - 400}, kHudZ));

    auto stars = eng::ParticleSystem::create("star_particle.plist");
    stars->setPosition(w / 2, h / 2);
    addChild(std::move(stars), kStarsZ);

    worldNode_ = eng::Ref(addWorldNode(kWorldZ));

    buildHero();
    buildEnergyGauge();

    // The first three patterns, at h, 5h/3 and 7h/3, have no enemies.
    for (int i = 0; i < 3; ++i) spawnCoinAndPillbottle();
}

void ComeFlyGameScene::buildHero() {
    const float w = visibleSize_.width, h = visibleSize_.height;
    auto body = eng::Sprite::create("cfbody.png");
    const eng::Size bodySize = body->getContentSize();
    body->setPosition(w / 2, 0);
    body->runAction(eng::MoveBy::create(kRiseSeconds, {0, h / 3}));
    body->runAction(
        eng::RepeatForever::create(eng::Sequence::create(eng::MoveBy::create(kHoverSeconds, {0, kHoverHeight}),
                                                         eng::MoveBy::create(kHoverSeconds, {0, -kHoverHeight}))));

    auto left = eng::Sprite::create("cfwing.png");
    left->setName("leftwing");
    left->setAnchorPoint({1, 0.5f});
    left->setPosition(kWingInset, kWingHeight);
    left->runAction(flap(-kFlapDegrees));
    leftWing_ = eng::Ref(body->addChild(std::move(left), kWingZ));

    // The one wing picture is drawn as the left wing; mirrored, its root is on its left edge.
    auto right = eng::Sprite::create("cfwing.png");
    right->setName("rightwing");
    right->setFlippedX(true);
    right->setAnchorPoint({0, 0.5f});
    right->setPosition(bodySize.width - kWingInset, kWingHeight);
    right->runAction(flap(kFlapDegrees));
    rightWing_ = eng::Ref(body->addChild(std::move(right), kWingZ));

    body->setPhysicsBody(eng::PhysicsBody::createBox(
        bodySize, {.category = kHeroCategory,
                   .contactTest = kCoinCategory | kPillCategory | kTriggerCategory | kEnemyCategory,
                   .collision = 0,
                   .gravity = false}));

    hero_ = eng::Ref(worldNode_->addChild(std::move(body), kHeroZ));
}

void ComeFlyGameScene::buildEnergyGauge() {
    const float h = visibleSize_.height;
    auto board = eng::Sprite::create("cfbarboard.png");
    const eng::Size boardSize = board->getContentSize();
    board->setPosition(boardSize.width / 2 + kBoardInset, h - kBoardFromTop);

    auto bar = eng::Sprite::create("cfbar.png");
    bar->setAnchorPoint({0, 0.5f});
    bar->setPosition(kBarInset, boardSize.height / 2);
    bar->setScaleX(energy_ / maxEnergy_);
    energyBar_ = eng::Ref(board->addChild(std::move(bar), kBarZ));

    energyBoard_ = eng::Ref(addChild(std::move(board), kHudZ));
}

bool ComeFlyGameScene::onTouchBegan(eng::Touch& touch) {
    if (!gameStarted_ || isGameOver_) return true;
    eng::Sprite* body = hero_.get();
    eng::Node* world = worldNode_.get();
    if (!body || !world) return true;
    eng::PhysicsBody* physics = body->getPhysicsBody();
    eng::Sprite* left = leftWing_.get();
    eng::Sprite* right = rightWing_.get();

    if (!isFlying_) {
        // The first tap ends the rise, the hover and the flapping; from now on gravity has the creature.
        body->stopAllActions();
        if (left) left->stopAllActions();
        if (right) right->stopAllActions();
        if (physics) physics->setGravityEnable(true);
        isFlying_ = true;
    }

    addSmokePuff(world, body->getPosition(), kSmokeFrameSeconds, kSmokeZ);

    // The launch replaces the velocity, so every tap gives the same rise whatever the creature was doing.
    const bool toLeft = touch.getLocation().x < visibleSize_.width / 2;
    const float side = toLeft ? -1.0f : 1.0f;
    if (physics) physics->setVelocity({side * kLaunchSpeedX, kLaunchSpeedY});
    body->setRotation(side * kLaunchBodyTurn);
    if (left) left->setRotation(toLeft ? kLaunchTrailWing : -kLaunchLeadWing);
    if (right) right->setRotation(toLeft ? kLaunchLeadWing : -kLaunchTrailWing);

    playSound(SoundHelper::playSwipeSound);

    energy_ -= kTapCost;
    if (energy_ <= 0) {
        energy_ = 0;
        endPlay("gameover energy<0");
        tumbleHero();
    }
    showEnergy();
    return true;
}

void ComeFlyGameScene::showEnergy() {
    if (eng::Sprite* board = energyBoard_.get()) {
        // One pulse at a time; a stopped pulse leaves the board at its own size.
        board->stopAllActions();
        board->setScale(1);
        if (energy_ / maxEnergy_ < kLowEnergyShare)
            board->runAction(eng::RepeatForever::create(eng::Sequence::create(
                eng::ScaleTo::create(kPulseSeconds, kPulseScale), eng::ScaleTo::create(kPulseSeconds, 1))));
    }
    if (eng::Sprite* bar = energyBar_.get()) bar->setScaleX(energy_ / maxEnergy_);
}

void ComeFlyGameScene::update(float) {
    if (!gameStarted_ || isGameOver_) return;
    eng::Sprite* body = hero_.get();
    eng::Node* world = worldNode_.get();
    if (!body || !world) return;
    const float w = visibleSize_.width, h = visibleSize_.height;

    // Only x changes: the body keeps its velocity.
    if (body->getPositionX() < -kWrapMargin)
        body->setPositionX(w + kWrapMargin);
    else if (body->getPositionX() > w + kWrapMargin)
        body->setPositionX(-kWrapMargin);

    const eng::Vec2 onScreen = world->convertToWorldSpace(body->getPosition());
    // The view follows the creature up, never down.
    if (onScreen.y > h / 2) world->setPositionY(world->getPositionY() - (onScreen.y - h / 2));
    if (onScreen.y < 0) endPlay("gameover pos<0");
}

void ComeFlyGameScene::endPlay(const char* logLine) {
    isGameOver_ = true;
    playSound(SoundHelper::playFallOffSound);
    runViewShake(worldNode_.get(), kShakeWait);
    eng::logDebug(kLog, "%s", logLine);
}

void ComeFlyGameScene::tumbleHero() {
    eng::Sprite* body = hero_.get();
    if (!body) return;
    body->runAction(eng::Sequence::create(eng::DelayTime::create(kTumbleWait),
                                          eng::MoveBy::create(kTumbleSeconds, {0, -visibleSize_.height})));
    body->runAction(eng::RepeatForever::create(eng::RotateBy::create(1, kSpinDegreesPerSecond)));
}

eng::Sprite* ComeFlyGameScene::addCourseObject(std::unique_ptr<eng::Sprite> sprite, eng::Vec2 position, int zOrder,
                                               std::unique_ptr<eng::PhysicsBody> body) {
    eng::Node* world = worldNode_.get();
    if (!world) return nullptr;
    sprite->setPosition(position);
    sprite->setPhysicsBody(std::move(body));
    return world->addChild(std::move(sprite), zOrder);
}

void ComeFlyGameScene::spawnCoinAndPillbottle() {
    const float w = visibleSize_.width, h = visibleSize_.height;
    auto line = eng::Sprite::create("cfstar.png");
    line->setOpacity(0);
    addCourseObject(std::move(line), {w / 2, nextSpawnY_}, kTriggerZ,
                    eng::PhysicsBody::createBox({w, kTriggerHeight}, courseBody(kTriggerCategory)));

    const Layout& layout = kLayouts[eng::Random::next() % 10];
    for (eng::Vec2 offset : layout.coins) addCoinSpriteForNodeAtPos(offset);
    addPillbottleSpriteForNodeAtPos(layout.pill);

    nextSpawnY_ += 2 * h / 3;
}

void ComeFlyGameScene::addCoinSpriteForNodeAtPos(eng::Vec2 offset) {
    addCourseObject(eng::Sprite::createWithTexture(coinTexture_),
                    {visibleSize_.width / 2 + offset.x, nextSpawnY_ + offset.y}, kPickupZ,
                    eng::PhysicsBody::createCircle(kPickupRadius, courseBody(kCoinCategory)));
}

void ComeFlyGameScene::addPillbottleSpriteForNodeAtPos(eng::Vec2 offset) {
    addCourseObject(eng::Sprite::createWithTexture(pillTexture_),
                    {visibleSize_.width / 2 + offset.x, nextSpawnY_ + offset.y}, kPickupZ,
                    eng::PhysicsBody::createCircle(kPickupRadius, courseBody(kPillCategory)));
}

void ComeFlyGameScene::spawnEnemy() {
    eng::Sprite* enemy =
        addCourseObject(eng::Sprite::create("cfenemy.png"), {visibleSize_.width / 2, nextSpawnY_}, kEnemyZ,
                        eng::PhysicsBody::createBox({kEnemyBox, kEnemyBox}, courseBody(kEnemyCategory)));
    if (!enemy) return;
    std::vector<eng::ActionPtr> legs;
    for (const Leg& leg : patrolLegs(eng::Random::next() % 5, visibleSize_.width))
        legs.push_back(eng::MoveBy::create(leg.seconds, leg.by));
    enemy->runAction(eng::RepeatForever::create(eng::Sequence::create(std::move(legs))));
}

bool ComeFlyGameScene::onContactBegin(eng::PhysicsBody& creature, eng::PhysicsBody& other) {
    // The creature (category 1) always comes first: every course object has a higher category.
    if (isGameOver_ || creature.getCategoryBitmask() != kHeroCategory) return true;

    eng::Node* node = other.getNode();
    switch (other.getCategoryBitmask()) {
        case kPillCategory:
            collectPill(node);
            break;
        case kCoinCategory:
            collectCoin(node);
            break;
        case kEnemyCategory:
            // The creature stops dead where it hit; the enemy stays.
            creature.setVelocity({0, 0});
            creature.setGravityEnable(false);
            endPlay("gameover enemy");
            tumbleHero();
            break;
        case kTriggerCategory:
            crossTriggerLine(node);
            break;
        default:
            break;
    }
    return true;
}

void ComeFlyGameScene::collectPill(eng::Node* pill) {
    playSound(SoundHelper::playEatSound);
    energy_ = std::min(energy_ + kPillEnergy, maxEnergy_);
    if (eng::Sprite* bar = energyBar_.get()) bar->setScaleX(energy_ / maxEnergy_);
    if (eng::Sprite* board = energyBoard_.get()) {
        board->stopAllActions();
        board->setScale(1);
    }
    if (pill) pill->removeFromParent();
}

void ComeFlyGameScene::collectCoin(eng::Node* coin) {
    playSound(SoundHelper::playGetCoinSound);
    ++score_;
    showScore(scoreLabel_.get());
    eng::Node* world = worldNode_.get();
    if (coin && world) {
        auto ghost = eng::Sprite::create("cfcoin.png");
        ghost->setPosition(coin->getPosition());
        ghost->runAction(eng::Sequence::create(eng::MoveBy::create(kGhostSeconds, {0, -kGhostDrop}),
                                               eng::FadeOut::create(kGhostSeconds), eng::RemoveSelf::create()));
        world->addChild(std::move(ghost), kPickupZ);
    }
    if (coin) coin->removeFromParent();
}

void ComeFlyGameScene::crossTriggerLine(eng::Node* line) {
    spawnEnemy();
    spawnCoinAndPillbottle();
    if (line) line->removeFromParent();

    eng::Node* world = worldNode_.get();
    if (!world) return;
    const float limit = -visibleSize_.height / 4;
    // getChildren is a copy, so removing while walking it is safe.
    for (eng::Node* child : world->getChildren()) {
        if (world->convertToWorldSpace(child->getPosition()).y < limit) {
            child->removeFromParent();
            eng::logDebug(kLog, "node removed");
        }
    }
}

}  // namespace octotap
