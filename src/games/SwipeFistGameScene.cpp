#include "games/SwipeFistGameScene.h"

#include <cmath>
#include <string>

#include "app/SoundHelper.h"
#include "engine/base/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Actions.h"

namespace octotap {

namespace {

// Drawing order in the layer.
constexpr int kFloorSidesZ = 1;  // over the background, behind everything else
constexpr int kDecorationZ = 2;
constexpr int kHorizontalArmZ = 10;
constexpr int kVerticalArmTopZ = 20;  // the lowest block of the vertical arm is drawn over the one above it
constexpr int kActorZ = 20;           // hero and enemies
constexpr int kEffectZ = 22;          // bursts, smoke
constexpr int kStrikeZ = 23;          // strikes and power strikes, over the smoke of the hits they make
constexpr int kHudZ = 100;
constexpr int kBarFillZ = 101;
constexpr int kFireZ = -1;  // inside the hero, behind his picture

// The crossing sits this far below the top of the screen.
constexpr float kCrossingBelowTop = 1200;
constexpr int kArmBlocks = 7;
constexpr float kBodySide = 100;     // hero and enemy boxes
constexpr float kStrikeRadius = 40;  // directional strike circles
constexpr float kSpinDegrees = 720;
constexpr float kSpinSeconds = 0.4f;

constexpr float kWalkFrameSeconds = 0.1f;
constexpr float kStepSeconds = 0.2f;
constexpr float kStrikeFrameSeconds = 1.0f / 15.0f;
constexpr float kHeroFrameSeconds = 0.1f;
constexpr float kSmokeFrameSeconds = 0.05f;
constexpr float kBurstFrameSeconds = 0.1f;
constexpr float kBurstGrowSeconds = 0.5f;
constexpr float kBurstScale = 2.0f;

constexpr float kHitPower = 10;
constexpr float kSwipeCost = 5;
constexpr float kPowerStrikeCost = 25;
constexpr float kResetPowerDelay = 0.5f;
constexpr float kShakeWait = 0.8f;

// Every strike: it meets enemies, pushes nothing, stays where it is drawn.
constexpr eng::PhysicsBodyDef kStrikeBody{.category = SwipeFistGameScene::kStrikeCategory,
                                          .contactTest = SwipeFistGameScene::kEnemyCategories,
                                          .collision = 0,
                                          .dynamic = false,
                                          .gravity = false};

const std::vector<std::string> kStrikeFrames = {"sfattackeffect1.png", "sfattackeffect2.png", "sfattackeffect3.png"};

// How the game speeds up: from `fromScore` on, new enemies pause `stepPause` s after each step and spawn every
// `interval` s. Each enemy takes step + pause = interval per step, so enemies from one side stay a step apart.
struct DifficultyRow {
    int32_t fromScore;
    float stepPause;
    float interval;
};
constexpr DifficultyRow kDifficulty[] = {
    {0, 0.8f, 1.0f},  {6, 0.7f, 0.9f},  {18, 0.6f, 0.8f},  {36, 0.5f, 0.7f},
    {60, 0.4f, 0.6f}, {90, 0.3f, 0.5f}, {126, 0.2f, 0.4f},
};

// How an enemy of each side looks, where it starts (in steps from the crossing) and where it walks.
struct EnemyLook {
    uint32_t category;
    const char* frame1;
    const char* frame2;
    eng::Vec2 arm;  // unit vector from the crossing along its arm: it starts at crossing + arm * 480, lifted by eh/3
    bool mirrored;
    eng::Vec2 step;
};
constexpr EnemyLook kEnemyLooks[] = {
    {SwipeFistGameScene::kEnemyFromAbove, "sfenemyfront1.png", "sfenemyfront2.png", {0, 1}, false, {0, -160}},
    {SwipeFistGameScene::kEnemyFromBelow, "sfenemyback1.png", "sfenemyback2.png", {0, -1}, false, {0, 160}},
    {SwipeFistGameScene::kEnemyFromLeft, "sfenemyleft1.png", "sfenemyleft2.png", {-1, 0}, true, {160, 0}},
    {SwipeFistGameScene::kEnemyFromRight, "sfenemyleft1.png", "sfenemyleft2.png", {1, 0}, false, {-160, 0}},
};

// Knock-away velocities (units per second) by enemy side, for an even and an odd draw: the hero flies on
// along the enemy's march, a struck enemy flies back the way it came, each drifting to one side.
struct KnockRow {
    uint32_t side;
    eng::Vec2 heroEven, heroOdd;
    eng::Vec2 enemyEven, enemyOdd;
};
constexpr KnockRow kKnocks[] = {
    {SwipeFistGameScene::kEnemyFromAbove, {-500, -2000}, {500, -2000}, {-500, 2000}, {500, 2000}},
    {SwipeFistGameScene::kEnemyFromBelow, {-500, 2000}, {500, 2000}, {-500, -2000}, {500, -2000}},
    {SwipeFistGameScene::kEnemyFromLeft, {2000, -500}, {2000, 500}, {-2000, 500}, {-2000, -500}},
    {SwipeFistGameScene::kEnemyFromRight, {-2000, -500}, {-2000, 500}, {2000, 500}, {2000, -500}},
};

const KnockRow* knockRow(uint32_t side) {
    for (const KnockRow& row : kKnocks)
        if (row.side == side) return &row;
    return nullptr;
}

bool isEnemyCategory(uint32_t category) {
    return category == SwipeFistGameScene::kEnemyFromAbove || category == SwipeFistGameScene::kEnemyFromBelow ||
           category == SwipeFistGameScene::kEnemyFromLeft || category == SwipeFistGameScene::kEnemyFromRight;
}

}  // namespace

// One directional strike: the hero's three frames, where the slash appears relative to him and how the
// left-pointing slash picture is turned.
struct SwipeFistGameScene::StrikeLook {
    const char* heroFrames[3];
    eng::Vec2 offset;
    bool flipped;
    float rotation;
};

std::vector<eng::Sprite*> SwipeFistGameScene::getEnemies() const {
    std::vector<eng::Sprite*> out;
    for (eng::Node* n : getChildren())
        if (enemySide(n) != 0) out.push_back(static_cast<eng::Sprite*>(n));
    return out;
}

uint32_t SwipeFistGameScene::enemySide(const eng::Node* enemy) {
    if (!enemy || !dynamic_cast<const eng::Sprite*>(enemy)) return 0;
    const eng::PhysicsBody* body = enemy->getPhysicsBody();
    if (!body || !isEnemyCategory(body->getCategoryBitmask())) return 0;
    return body->getCategoryBitmask();
}

bool SwipeFistGameScene::isKnockedAway(const eng::Node* enemy) {
    const eng::PhysicsBody* body = enemy ? enemy->getPhysicsBody() : nullptr;
    if (!body) return false;
    const eng::Vec2 v = body->getVelocity();
    return v.x != 0 || v.y != 0;
}

void SwipeFistGameScene::setupBackground() {
    MiniGameScene::setupBackground();
    // The arena wall along the bottom of the background (its lowest 288 of 2,048 drawn rows, and the row
    // of its top edge) is a row of blocks 128 picture units apart, carried on block by block to the sides of
    // a screen wider than the picture.
    constexpr float kWallRows = 293.0f / 2080, kBlockPeriod = 128;
    addBackgroundSides(kBlockPeriod, 0, kWallRows, Beyond::Repeated, kFloorSidesZ);
}

void SwipeFistGameScene::startGame() {
    enemyStepPause_ = 0.8f;
    spawnInterval_ = 1.0f;
    maxPower_ = 100;
    power_ = 0;
    isGameOver_ = false;

    const float w = visibleSize_.width, h = visibleSize_.height;
    const eng::Vec2 crossing{w / 2, h - kCrossingBelowTop};

    // The cross of floor blocks, spaced by a block's width both ways; the middle of the horizontal arm is
    // left to the vertical one.
    for (int i = 0; i < kArmBlocks; ++i) {
        if (i == kArmBlocks / 2) continue;
        auto block = eng::Sprite::create("sfblock.png");
        const float bw = block->getContentSize().width;
        block->setPosition(crossing.x + static_cast<float>(i - kArmBlocks / 2) * bw, crossing.y);
        addChild(std::move(block), kHorizontalArmZ);
    }
    for (int j = 0; j < kArmBlocks; ++j) {
        auto block = eng::Sprite::create("sfblock.png");
        const float bw = block->getContentSize().width;
        block->setPosition(crossing.x, crossing.y + static_cast<float>(j - kArmBlocks / 2) * bw);
        addChild(std::move(block), kVerticalArmTopZ - j);
    }
    auto decoration = eng::Sprite::create("sfblockdec.png");
    decoration->setPosition(crossing);
    addChild(std::move(decoration), kDecorationZ);

    auto heroSprite = eng::Sprite::create("sfherofront1.png");
    heroHome_ = {crossing.x, crossing.y + heroSprite->getContentSize().height / 3};
    heroSprite->setPosition(heroHome_);
    auto heroBody = eng::PhysicsBody::createBox(
        {kBodySide, kBodySide},
        {.category = kHeroCategory, .contactTest = kEnemyCategories, .collision = 0, .gravity = false});
    heroSprite->setPhysicsBody(std::move(heroBody));
    hero_ = eng::Ref(addChild(std::move(heroSprite), kActorZ));

    auto frameSprite = eng::Sprite::create("sfbarboard.png");
    frameSprite->setPosition(w / 2, h - 140);
    const float frameH = frameSprite->getContentSize().height;
    auto fill = eng::Sprite::create("sfbar.png");
    fill->setAnchorPoint({0, 0.5f});
    fill->setPosition(24, frameH / 2);
    fill->setScaleX(power_ / maxPower_);
    powerBar_ = eng::Ref(frameSprite->addChild(std::move(fill), kBarFillZ));
    powerBarFrame_ = eng::Ref(addChild(std::move(frameSprite), kHudZ));

    scoreLabel_ = eng::Ref(addScoreLabel({w / 2, h - 400}, kHudZ));
}

void SwipeFistGameScene::update(float dt) {
    // Spawning goes on through the ending, until the results screen replaces the scene.
    spawnTimer_ += dt;
    if (spawnTimer_ > spawnInterval_) {
        spawnEnemies();
        spawnTimer_ = 0;
    }
}

void SwipeFistGameScene::spawnEnemies() {
    // Seeded on every spawn, so spawns within one second of the clock come from the same side.
    seedRandomWithClock();
    const int r = eng::Random::next();
    const EnemyLook& look = kEnemyLooks[r % 4];

    auto enemy = eng::Sprite::create();
    enemy->setTexture(look.frame1);
    const float eh = enemy->getContentSize().height;
    const float w = visibleSize_.width, h = visibleSize_.height;
    const float reach = kEnemyStep * kEnemyStartSteps;
    enemy->setPosition(w / 2 + look.arm.x * reach, h - kCrossingBelowTop + look.arm.y * reach + eh / 3);
    enemy->setFlippedX(look.mirrored);

    // Each enemy keeps the pause of the moment it was spawned.
    auto walk = eng::Spawn::create(eng::Animate::create({look.frame1, look.frame2}, kWalkFrameSeconds),
                                   eng::MoveBy::create(kStepSeconds, look.step));
    enemy->runAction(
        eng::RepeatForever::create(eng::Sequence::create(std::move(walk), eng::DelayTime::create(enemyStepPause_))));

    enemy->setPhysicsBody(eng::PhysicsBody::createBox(
        {kBodySide, kBodySide},
        {.category = look.category, .contactTest = kHeroCategory | kStrikeCategory, .collision = 0, .gravity = false}));
    addChild(std::move(enemy), kActorZ);
}

bool SwipeFistGameScene::onContactBegin(eng::PhysicsBody& low, eng::PhysicsBody& high) {
    const bool enemyHigh = isEnemyCategory(high.getCategoryBitmask());
    if (low.getCategoryBitmask() == kHeroCategory && enemyHigh && !isGameOver_) {
        hitHero(&high);
    } else if (low.getCategoryBitmask() == kStrikeCategory && enemyHigh) {
        // A strike still on screen during the ending scores too.
        hitEnemy(&high);
    }

    enterPowerModeIfFull();
    showPower();
    // Re-evaluated on every contact, a hero hit included.
    updateDifficulty();
    return true;
}

void SwipeFistGameScene::hitHero(eng::PhysicsBody* enemyBody) {
    playSound(SoundHelper::playDeathCrySound);
    isGameOver_ = true;
    runViewShake(this, kShakeWait);

    // The hero flies on along the enemy's march, spinning, and leaves the screen.
    const bool even = eng::Random::next() % 2 == 0;
    const KnockRow* row = knockRow(enemyBody->getCategoryBitmask());
    if (eng::Sprite* h = hero_.get()) {
        if (eng::PhysicsBody* body = h->getPhysicsBody()) body->setVelocity(even ? row->heroEven : row->heroOdd);
        h->runAction(
            eng::Sequence::create(eng::RotateBy::create(kSpinSeconds, kSpinDegrees), eng::RemoveSelf::create()));
    }
}

void SwipeFistGameScene::hitEnemy(eng::PhysicsBody* enemyBody) {
    playSound(SoundHelper::playShortHitSound);
    eng::Node* enemy = enemyBody->getNode();
    // The body reports scene space; the layer may be shaking.
    runSmokeAnimation(convertToNodeSpace(enemyBody->getPosition()));
    score_ += 1;
    if (!isPowerMode_) power_ += kHitPower;
    showScore(scoreLabel_.get());

    // Back the way it came, spinning; it keeps its body on the way, so another strike can still meet it.
    const bool even = eng::Random::next() % 2 == 0;
    const KnockRow* row = knockRow(enemyBody->getCategoryBitmask());
    enemyBody->setVelocity(even ? row->enemyEven : row->enemyOdd);
    if (enemy)
        enemy->runAction(
            eng::Sequence::create(eng::RotateBy::create(kSpinSeconds, kSpinDegrees), eng::RemoveSelf::create()));
}

void SwipeFistGameScene::enterPowerModeIfFull() {
    if (power_ < maxPower_) return;
    power_ = maxPower_;
    // Only the contact that fills the gauge lights the fire: a second contact before the first power strike
    // would otherwise light a second fire that resetPower never puts out.
    if (isPowerMode_) return;
    isPowerMode_ = true;
    playSound(SoundHelper::playPowerCrySound);
    if (eng::Sprite* frame = powerBarFrame_.get())
        frame->runAction(eng::RepeatForever::create(
            eng::Sequence::create(eng::ScaleTo::create(0.1f, 1.05f), eng::ScaleTo::create(0.1f, 1.0f))));
    if (eng::Sprite* h = hero_.get()) {
        auto fire = eng::ParticleSystem::create("fire_particle.plist");
        const eng::Size s = h->getContentSize();
        fire->setPosition(s.width / 2, s.height / 2);
        h->addChild(std::move(fire), kFireZ, "fire");
    }
}

void SwipeFistGameScene::updateDifficulty() {
    for (const DifficultyRow& row : kDifficulty) {
        if (score_ < row.fromScore) break;
        enemyStepPause_ = row.stepPause;
        spawnInterval_ = row.interval;
    }
}

void SwipeFistGameScene::runSmokeAnimation(eng::Vec2 position) {
    addSmokePuff(this, position, kSmokeFrameSeconds, kEffectZ);
}

bool SwipeFistGameScene::onTouchBegan(eng::Touch& touch) {
    // Once the hero is hit a new touch arms nothing, but is still claimed.
    if (!isGameOver_) {
        touchStartPoint_ = touch.getLocation();
        isSwipeDone_ = false;
    }
    return true;
}

void SwipeFistGameScene::onTouchMoved(eng::Touch& touch) {
    if (isSwipeDone_ || !hero_) return;
    const eng::Vec2 at = touch.getLocation();
    const float dx = at.x - touchStartPoint_.x;
    const float dy = at.y - touchStartPoint_.y;
    const bool horizontal = std::fabs(dx) > std::fabs(dy) && std::fabs(dx) > kSwipeThreshold;
    const bool vertical = !horizontal && std::fabs(dy) > kSwipeThreshold;
    if (!horizontal && !vertical) return;  // not far enough yet: a later move of this touch may still strike

    if (isPowerMode_) {
        // The direction does not matter: the burst is centred on the hero.
        power_ -= kPowerStrikeCost;
        runPowerAttackAnimation();
        if (power_ <= 0) {
            power_ = 0;
            callLater(kResetPowerDelay, [this] { resetPower(); });
        }
        playSound(SoundHelper::playSwordSound);
    } else if (horizontal) {
        if (dx < -kSwipeThreshold)
            runLeftAttackAnimation();
        else
            runRightAttackAnimation();
        if (power_ > kSwipeCost) power_ -= kSwipeCost;
        playSound(SoundHelper::playSwipeSound);
    } else {
        playSound(SoundHelper::playSwipeSound);
        if (dy < -kSwipeThreshold)
            runDownAttackAnimation();
        else
            runUpAttackAnimation();
        if (power_ > kSwipeCost) power_ -= kSwipeCost;
    }
    isSwipeDone_ = true;
    showPower();
}

void SwipeFistGameScene::onTouchEnded(eng::Touch&) {}

void SwipeFistGameScene::showPower() {
    if (eng::Sprite* bar = powerBar_.get()) bar->setScaleX(power_ / maxPower_);
}

void SwipeFistGameScene::runDirectionalAttack(const StrikeLook& look) {
    eng::Sprite* h = hero_.get();
    if (!h) return;
    // Earlier animations of the hero are left running; the last one started shows on top.
    h->runAction(eng::Animate::create({look.heroFrames[0], look.heroFrames[1], look.heroFrames[2]}, kHeroFrameSeconds));

    auto effect = eng::Sprite::create(kStrikeFrames.front());
    effect->setPosition(h->getPosition() + look.offset);
    effect->setFlippedX(look.flipped);
    effect->setRotation(look.rotation);
    eng::Sprite* e = addChild(std::move(effect), kStrikeZ);
    addPhysicalBodyForAttack(e);
    e->runAction(
        eng::Sequence::create(eng::Animate::create(kStrikeFrames, kStrikeFrameSeconds), eng::RemoveSelf::create()));
}

void SwipeFistGameScene::runLeftAttackAnimation() {
    static const StrikeLook look{{"sfheroleft1.png", "sfheroleft2.png", "sfherofront1.png"}, {-160, 0}, false, 0};
    runDirectionalAttack(look);
}

void SwipeFistGameScene::runRightAttackAnimation() {
    static const StrikeLook look{{"sfheroright1.png", "sfheroright2.png", "sfherofront1.png"}, {160, 0}, true, 0};
    runDirectionalAttack(look);
}

void SwipeFistGameScene::runUpAttackAnimation() {
    static const StrikeLook look{{"sfheroback1.png", "sfheroback2.png", "sfherofront1.png"}, {0, 120}, false, 90};
    runDirectionalAttack(look);
}

void SwipeFistGameScene::runDownAttackAnimation() {
    static const StrikeLook look{{"sfherofront1.png", "sfherofront2.png", "sfherofront1.png"}, {0, -200}, false, -90};
    runDirectionalAttack(look);
}

void SwipeFistGameScene::addPhysicalBodyForAttack(eng::Sprite* sprite) {
    if (!sprite) return;
    sprite->setPhysicsBody(eng::PhysicsBody::createCircle(kStrikeRadius, kStrikeBody));
}

void SwipeFistGameScene::runPowerAttackAnimation() {
    eng::Sprite* h = hero_.get();
    if (!h) return;
    auto burst = eng::Sprite::create("sfpowerattack1.png");
    burst->setPosition(h->getPosition());
    std::vector<std::string> frames;
    for (int i = 1; i <= 5; ++i) frames.push_back("sfpowerattack" + std::to_string(i) + ".png");
    burst->runAction(
        eng::Sequence::create(eng::Spawn::create(eng::Animate::create(std::move(frames), kBurstFrameSeconds),
                                                 eng::ScaleTo::create(kBurstGrowSeconds, kBurstScale)),
                              eng::RemoveSelf::create()));
    burst->setPhysicsBody(eng::PhysicsBody::createCircle(burst->getContentSize().width / 2, kStrikeBody));
    addChild(std::move(burst), kStrikeZ);
}

void SwipeFistGameScene::resetPower() {
    isPowerMode_ = false;
    // The pulse stops where it is; the frame keeps that scale.
    if (eng::Sprite* frame = powerBarFrame_.get()) frame->stopAllActions();
    eng::Sprite* h = hero_.get();
    if (eng::Node* fire = h ? h->getChildByName("fire") : nullptr)
        fire->runAction(eng::Sequence::create(eng::ScaleTo::create(0.4f, 0.1f), eng::RemoveSelf::create()));
}

}  // namespace octotap
