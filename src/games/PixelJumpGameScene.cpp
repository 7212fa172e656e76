/*
 * Runs a jump game in which holding a finger charges a jump and lifting it sends the hero straight
 * up towards the next platform. Hero and platforms live in a world node that slides down after
 * each landing, while spikes, power bar and score stay fixed on the scene. A target platform has
 * no body until the hero crosses the sensor above it; landing then scores, slides the world and,
 * when the slide ends, brings the next platform. The list of scoring items makes each platform and
 * coin count once, and the death flag stops charging, scoring and new platforms.
 */
#include "games/PixelJumpGameScene.h"

#include <algorithm>
#include <string>

#include "app/SoundHelper.h"
#include "common/GameCommonHelper.h"
#include "engine/base/Random.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Actions.h"

namespace octotap {

namespace {

constexpr int kWorldZ = 4;
constexpr int kSpikesZ = 5;
constexpr int kPowerFrameZ = 10;
constexpr int kPowerBarZ = 11;
// Inside the world node.
constexpr int kPlatformZ = 5;
constexpr int kTrailZ = 5;
constexpr int kHeroZ = 6;
constexpr int kJumpEffectZ = 7;

constexpr float kPowerBarX = 80;
// A jump whose rise falls short of the gap by more than this flips the hero; one that reaches the gap within
// this margin or overshoots it by less than kBoostAbove gets the boost.
constexpr float kFlipBelow = 20;
constexpr float kBoostAbove = 10;
constexpr float kFallAwaySeconds = 0.8f;
constexpr float kTrailSeconds = 0.1f;
constexpr float kSensorHeight = 4;
constexpr int kRoomForScoringItems = 6;

}  // namespace

// The speed grows in proportion to the hold: 50 percent of power gives half of kFullJumpSpeed, and
// from 100 percent on it stays at the full speed. A hold of 0 gives 0, which onTouchEnded treats
// as no jump.
float PixelJumpGameScene::jumpSpeedForHold(float holdSeconds) {
    const float power = kPowerPercentPerSecond * holdSeconds;
    return power < 100 ? kFullJumpSpeed * power / 100 : kFullJumpSpeed;
}

// The first clouds come with the background; update() adds the later batches.
void PixelJumpGameScene::setupBackground() {
    MiniGameScene::setupBackground();
    addCloundRandom();
}

void PixelJumpGameScene::addCloundRandom() {
    PixelGameSetup::addCloudBatch(*this, visibleSize_, screenLeft(), screenRight() - screenLeft());
}

// The old number is removed from the layer here, so the reference has to be replaced by the new
// one in the same step.
void PixelJumpGameScene::updateScoreSprite() {
    scoreNumber_ = eng::Ref(PixelGameSetup::replaceScoreNumber(*this, scoreNumber_.get(), score_, visibleSize_));
}

std::vector<eng::Sprite*> PixelJumpGameScene::getScoringItems() const {
    std::vector<eng::Sprite*> out;
    // An entry can outlive its sprite, so empty references are skipped and the result holds no
    // null pointers.
    for (const auto& item : scoringItems_)
        if (eng::Sprite* s = item.get()) out.push_back(s);
    return out;
}

// Null is ruled out first, because an entry whose sprite is gone would otherwise count as a match
// for it.
bool PixelJumpGameScene::isScoring(const eng::Node* item) const {
    return item && std::any_of(scoringItems_.begin(), scoringItems_.end(),
                               [item](const eng::Ref<eng::Sprite>& r) { return r.get() == item; });
}

// Also drops entries whose sprite is gone, which keeps the list short as platforms leave the game.
void PixelJumpGameScene::stopScoring(const eng::Node* item) {
    std::erase_if(scoringItems_, [item](const eng::Ref<eng::Sprite>& r) { return !r || r.get() == item; });
}

// The line is fixed on the screen but climbs in world coordinates as the world slides down. On a
// screen 1000 high it is at 250 at first, and at 550 once the world has moved down by 300.
float PixelJumpGameScene::quarterLineInWorld() const {
    const eng::Sprite* world = worldNode_.get();
    const float quarter = visibleSize_.height / 4;
    return world ? world->convertToNodeSpace({0, quarter}).y : quarter;
}

void PixelJumpGameScene::startGame() {
    scoringItems_.clear();
    scoringItems_.reserve(kRoomForScoringItems);
    // The score has to be 0 before the rest is built, since both the number shown and the place of
    // the first target platform depend on it.
    score_ = 0;
    updateScoreSprite();

    const float w = visibleSize_.width, h = visibleSize_.height;

    auto world = eng::Sprite::create();
    // At the origin world and scene coordinates agree, so the start platform and the hero can be
    // placed by screen size.
    world->setPosition(0, 0);
    eng::Sprite* wn = addChild(std::move(world), kWorldZ);
    worldNode_ = eng::Ref(wn);

    auto frame = eng::Sprite::create("bar.png");
    frame->setAnchorPoint({0.5f, 0});
    frame->setPosition(kPowerBarX, h / 3);
    const float barH = frame->getContentSize().height;
    powerBarFrame_ = eng::Ref(addChild(std::move(frame), kPowerFrameZ));
    auto bar = eng::Sprite::create("bar2.png");
    // Anchored at its bottom edge, the bar grows upwards when update() raises its scale from 0.
    bar->setAnchorPoint({0.5f, 0});
    bar->setPosition(kPowerBarX, h / 3);
    bar->setScaleY(0);
    powerBar_ = eng::Ref(addChild(std::move(bar), kPowerBarZ));
    auto pow = eng::Sprite::create("pow.png");
    pow->setAnchorPoint({0.5f, 0});
    pow->setPosition(kPowerBarX, h / 3 + barH);
    addChild(std::move(pow), kPowerBarZ);

    const PixelGameSetup::Spikes spikes =
        PixelGameSetup::addSpikeRows(*this, visibleSize_, sceneryWidth(), {0, kSpikesZ});
    topSpikes_ = eng::Ref(spikes.top);
    bottomSpikes_ = eng::Ref(spikes.bottom);

    startPlatform_ = eng::Ref(PixelGameSetup::addStartPlatform(*wn, visibleSize_, eng::Random::next()));

    heroTag_ = eng::Random::next() % 5 + 1;

    auto him = GameCommonHelper::getSmallHeroSpritebyTag(heroTag_);
    heroSize_ = him->getContentSize();
    him->setPosition(w / 2, h / 3);
    // With the anchor at his feet, the squash during a charge lowers his head and leaves his feet
    // on the platform.
    him->setAnchorPoint({0.5f, 0});
    him->setFlippedX(true);
    eng::PhysicsMaterial material;
    material.restitution = 0;
    // He reports contacts with every category, and rotation is off so that a bump can't tip him
    // over.
    him->setPhysicsBody(eng::PhysicsBody::createBox(heroSize_, {.material = material,
                                                                .category = kHeroCategory,
                                                                .contactTest = PixelGameSetup::kAllBits,
                                                                .collision = PixelGameSetup::kAllBits,
                                                                .rotation = false}));
    hero_ = eng::Ref(wn->addChild(std::move(him), kHeroZ));

    // This comes last because it needs the world node and heroSize_.
    addTargetPlatformRandom();
}

// Each platform starts half a screen above its resting place and slides down to it.
// targetPlatformY_ holds the resting height, so a jump made during the slide is judged by where
// the platform will end up.
void PixelJumpGameScene::addTargetPlatformRandom() {
    eng::Sprite* wn = worldNode_.get();
    if (!wn || isDead_) return;
    const float w = visibleSize_.width, h = visibleSize_.height;

    const int kind = eng::Random::next() % 5 + 1;
    auto platform = eng::Sprite::create("banzi" + std::to_string(kind) + ".png");
    platform->setAnchorPoint({0.5f, 0});
    // The first platform has a fixed place: on a screen 800 high it starts at 800 and comes to
    // rest at 400.
    if (score_ <= 0) {
        platform->setPosition(w / 2, 7 * h / 8 + 100);
        targetPlatformY_ = 7 * h / 8 + 100 - h / 2;
    } else {
        // The gaps widen with the score.
        const int range = score_ <= 9    ? static_cast<int>(h / 6)
                          : score_ <= 29 ? static_cast<int>(h / 4)
                                         : static_cast<int>(h / 3);
        // The lowest resting place is two hero heights above the quarter line. On a screen 1200
        // high with a hero 60 high, and the world not yet moved, base is 420; scores up to 9 give
        // 420 to 619, and scores from 30 on give 420 to 819.
        const int base = static_cast<int>(quarterLineInWorld() + 2 * heroSize_.height);
        const int y = eng::Random::next() % range + base;
        targetPlatformY_ = static_cast<float>(y);
        platform->setPosition(w / 2, static_cast<float>(y) + h / 2);
    }
    platform->runAction(eng::MoveBy::create(kSlideSeconds, {0, -h / 2}));
    const eng::Size ps = platform->getContentSize();
    eng::Sprite* p = wn->addChild(std::move(platform), kPlatformZ);
    targetPlatform_ = eng::Ref(p);
    scoringItems_.emplace_back(p);

    // A hero whose top reaches this line, one hero height above the platform, has cleared the platform.
    auto sensor = eng::Sprite::create();
    sensor->setPosition(ps.width / 2, ps.height + heroSize_.height);
    // Collision 0 lets the hero fly through the sensor. The platform itself gets no body yet, so
    // he can rise through it from below as well.
    sensor->setPhysicsBody(
        PixelGameSetup::staticBox({w, kSensorHeight}, {}, eng::PhysicsMaterial{}.restitution, kSensorCategory, 0));
    p->addChild(std::move(sensor));

    // One draw settles both whether there is a coin and how high it hangs. The values 0 to 4, half
    // of all, give a coin, and on a screen 800 high a 2 puts it 100 plus two coin heights above
    // the platform's bottom edge.
    const int c = eng::Random::next() % 10;
    if (c <= 4) {
        auto coin = eng::Sprite::create("coin.png");
        const eng::Size cs = coin->getContentSize();
        // landOnTarget finds leftover coins by this name.
        coin->setName("coin");
        coin->setPosition(ps.width / 2, h * static_cast<float>(c) / 16 + 2 * cs.height);
        coin->setPhysicsBody(PixelGameSetup::staticBox(cs, {}, eng::PhysicsMaterial{}.restitution, kCoinCategory, 0));
        scoringItems_.emplace_back(p->addChild(std::move(coin)));
    }
}

void PixelJumpGameScene::update(float dt) {
    cloudTimer_ += dt;
    if (cloudTimer_ >= PixelGameSetup::kCloudSeconds) {
        cloudTimer_ = 0;
        addCloundRandom();
    }

    if (isHolding_) {
        holdTime_ += dt;
        const float power = kPowerPercentPerSecond * holdTime_;
        // The hero squashes to half its height in the first half of the charge; the bar fills over all of it.
        if (2 * power <= 100)
            if (eng::Sprite* him = hero_.get()) him->setScaleY((100 - power) / 100);
        if (power <= 100)
            if (eng::Sprite* bar = powerBar_.get()) bar->setScaleY(power / 100);
    }

    // The timer also runs while he stands, so after a rest the first trail piece appears as soon
    // as he jumps.
    trailTimer_ += dt;
    if (isJumping_ && gameStarted_ && static_cast<double>(trailTimer_) > static_cast<double>(kTrailSeconds)) {
        trailTimer_ = 0;
        eng::Sprite* wn = worldNode_.get();
        eng::Sprite* him = hero_.get();
        if (wn && him) {
            auto trail = eng::Sprite::create(GameCommonHelper::getHeroSuiKuaiTextureName(heroTag_));
            trail->setPosition(him->getPosition());
            // The piece has faded out after 0.4 s, but it is removed only when the longer shrink
            // ends at 0.8 s.
            trail->runAction(
                eng::Sequence::create(eng::Spawn::create(eng::ScaleTo::create(0.8f, 0.5f), eng::FadeOut::create(0.4f)),
                                      eng::RemoveSelf::create()));
            wn->addChild(std::move(trail), kTrailZ);
        }
    }

    // The platform he stands on goes down one unit per update until the next jump clears
    // isSinking_, so waiting widens the gap he has to clear.
    if (isSinking_)
        if (eng::Sprite* platform = currentPlatform_.get()) platform->runAction(eng::MoveBy::create(dt, {0, -1}));
}

bool PixelJumpGameScene::onTouchBegan(eng::Touch& touch) {
    if (!finger_.press(touch)) return true;
    // A press made in mid-air starts no charge, even if the finger is still down at the landing;
    // the player has to press again.
    if (gameStarted_ && !isJumping_ && !isDead_) {
        isHolding_ = true;
        holdTime_ = 0;
    }
    return true;
}

void PixelJumpGameScene::onTouchEnded(eng::Touch& touch) {
    // die() clears isHolding_, so lifting the finger after a death launches nothing.
    if (!finger_.lift(touch) || !isHolding_) return;
    isHolding_ = false;
    eng::Sprite* him = hero_.get();
    if (!him) return;
    // His full height comes back before the speed is checked, so a tap too short for a jump
    // doesn't leave him squashed.
    him->setScaleY(1.0f);

    const float v = jumpSpeedForHold(holdTime_);
    // A finger lifted before any charge built up is no jump: jumping at speed 0 would leave the hero standing
    // with no landing to come, unable to charge again.
    if (v <= 0) return;

    playSound([this] { SoundHelper::playManJumpSoundByTag(heroTag_); });
    isJumping_ = true;
    isSinking_ = false;

    eng::PhysicsBody* body = him->getPhysicsBody();
    eng::Sprite* current = currentPlatform_.get();
    // With no platform landed on yet he jumps from the start platform. This holds even at score 1
    // if a coin gave the point, so currentPlatform_ is tested too.
    if (score_ == 0 || !current) {
        if (body) body->setVelocity({0, v});
    } else {
        // Both heights are in world coordinates. With the target at 700, the current platform at
        // 300 and 40 high, the gap is 420: a rise below 400 flips him, one from 400 up to but not
        // including 430 gets the boost, and a higher one keeps its speed.
        const float gap = targetPlatformY_ - current->getPositionY() + current->getContentSize().height / 2;
        const float rise = riseForSpeed(v);
        float speed = v;
        if (gap - kFlipBelow > rise) {
            // Clearly too short: the hero turns upside down as it falls back.
            him->runAction(eng::Sequence::create(eng::DelayTime::create(0.3f), eng::RotateBy::create(0.2f, 180)));
        } else if (rise < gap + kBoostAbove) {
            // About right: a little more carries the hero over the edge.
            speed = v + kBoostSpeed;
        }
        if (body) body->setVelocity({0, speed});
        // The platform he leaves drops a whole screen height and is removed, so a jump that falls
        // short has nothing to come back to.
        current->runAction(eng::Sequence::create(eng::MoveBy::create(kFallAwaySeconds, {0, -visibleSize_.height}),
                                                 eng::RemoveSelf::create()));
    }

    if (eng::Sprite* wn = worldNode_.get()) {
        auto effect = eng::Sprite::create("jump1.png");
        effect->setName("jump");
        effect->setPosition(him->getPosition());
        effect->runAction(eng::Sequence::create(GameCommonHelper::getHeroJumpAnimation(), eng::FadeOut::create(0.2f),
                                                eng::RemoveSelf::create()));
        wn->addChild(std::move(effect), kJumpEffectZ);
    }
}

// Expects the hero's body as `low` and picks the reaction by the other body's category.
bool PixelJumpGameScene::onContactBegin(eng::PhysicsBody& low, eng::PhysicsBody& high) {
    // A dead hero scores nothing more and dies only once.
    if (low.getCategoryBitmask() != kHeroCategory || isDead_) return true;
    eng::Node* other = high.getNode();

    switch (high.getCategoryBitmask()) {
        case kStartPlatformCategory:
            landOnStartPlatform();
            break;
        case kTargetPlatformCategory:
            // Being in the scoring list both makes the platform count once and proves the cast
            // right, since that list holds only sprites. The same goes for coins.
            if (isScoring(other)) landOnTarget(static_cast<eng::Sprite*>(other));
            break;
        case kCoinCategory:
            if (isScoring(other)) takeCoin(static_cast<eng::Sprite*>(other));
            break;
        case kSensorCategory:
            crossSensor(other);
            break;
        case kTopSpikesCategory:
            die(true);
            break;
        case kBottomSpikesCategory:
            die(false);
            break;
        default:
            break;
    }
    return true;
}

// No score and no scoring list here: at score 0 a jump that is too weak ends on this platform
// again, and he can charge anew.
void PixelJumpGameScene::landOnStartPlatform() {
    isJumping_ = false;
    if (eng::Sprite* him = hero_.get())
        if (eng::PhysicsBody* body = him->getPhysicsBody()) body->setVelocity({0, 0});
}

void PixelJumpGameScene::landOnTarget(eng::Sprite* platform) {
    isJumping_ = false;
    if (eng::Sprite* him = hero_.get())
        if (eng::PhysicsBody* body = him->getPhysicsBody()) body->setVelocity({0, 0});

    score_ += 1;
    // The start platform leaves at the first point. If a coin already gave that point the score is
    // now 2, and takeCoin has sent it away.
    if (score_ == 1) sendStartPlatformAway();
    currentPlatform_ = eng::Ref(platform);
    isSinking_ = true;

    // A coin not taken by now is lost.
    for (eng::Node* child : platform->getChildren()) {
        if (child->getName() != "coin") continue;
        stopScoring(child);
        child->runAction(eng::Sequence::create(eng::FadeOut::create(0.2f), eng::RemoveSelf::create()));
    }

    // The landed platform ends with its bottom edge a quarter of the way up the screen.
    if (eng::Sprite* wn = worldNode_.get()) {
        // With the platform at 900 and the quarter line at 300 in world coordinates, the world
        // slides down by 600. The next platform is added only after the slide, because its height
        // is worked out from where that line then lies.
        const float drop = platform->getPositionY() - quarterLineInWorld();
        wn->runAction(eng::Sequence::create(eng::MoveBy::create(kSlideSeconds, {0, -drop}),
                                            callIfAlive([this] { addTargetPlatformRandom(); })));
    }

    updateScoreSprite();
    // Later contacts with this platform are ignored by onContactBegin from here on.
    stopScoring(platform);
}

void PixelJumpGameScene::takeCoin(eng::Sprite* coin) {
    playSound(SoundHelper::playGetCoinSound);
    // It spins, rises and fades, and stays invisible in its platform.
    coin->runAction(eng::Sequence::create(eng::RotateBy::create(0.2f, 720), eng::MoveBy::create(0.2f, {0, 80}),
                                          eng::FadeOut::create(0.2f)));
    score_ += 1;
    updateScoreSprite();
    stopScoring(coin);
    // A coin taken on the first jump can bring the score to 1 before any landing, and landOnTarget
    // would then never see a 1.
    if (score_ == 1) sendStartPlatformAway();
}

void PixelJumpGameScene::crossSensor(eng::Node* sensor) {
    // The parent has to be read before the sensor is removed, as it can't be found from the sensor
    // afterwards.
    auto* platform = sensor ? dynamic_cast<eng::Sprite*>(sensor->getParent()) : nullptr;
    if (sensor) sensor->removeFromParent();
    // A platform that already has its body is left alone, so a second report of the sensor changes
    // nothing.
    if (!platform || platform->getPhysicsBody()) return;
    // From now on the hero, which is above it, can land on it.
    const eng::Size ps = platform->getContentSize();
    // A picture 80 high gets a box 40 high centred 10 below its middle. The box covers 10 to 50
    // from the bottom edge, so his feet rest 30 below the picture's top.
    platform->setPhysicsBody(PixelGameSetup::staticBox({ps.width, ps.height / 2}, {0, -ps.height / 8}, 0,
                                                       kTargetPlatformCategory, PixelGameSetup::kAllBits));
}

void PixelJumpGameScene::sendStartPlatformAway() {
    // The reference is empty once the platform has been removed, and then there is nothing to do.
    if (eng::Sprite* start = startPlatform_.get())
        start->runAction(eng::Sequence::create(eng::MoveBy::create(kFallAwaySeconds, {0, -visibleSize_.height}),
                                               eng::RemoveSelf::create()));
}

void PixelJumpGameScene::die(bool top) {
    playSound(SoundHelper::playHitSound);
    // Set at the first deadly contact, this makes onContactBegin ignore all later ones and keeps a
    // slide still under way from adding another platform.
    isDead_ = true;
    isHolding_ = false;
    const float w = visibleSize_.width, h = visibleSize_.height;
    const std::string pieces = GameCommonHelper::getHeroSuiKuaiTextureName(heroTag_);
    if (eng::Sprite* him = hero_.get())
        if (eng::PhysicsBody* body = him->getPhysicsBody()) {
            body->setVelocity({0, 0});
            // Stuck at the top spikes; lying on the bottom ones.
            if (top) body->setGravityEnable(false);
        }
    if (top) {
        const float spikesH = topSpikes_ ? topSpikes_->getContentSize().height : 0;
        PixelGameSetup::addDeathBurst(*this, pieces, {w / 2, h - spikesH});
    } else {
        const float spikesH = bottomSpikes_ ? bottomSpikes_->getContentSize().height : 0;
        // The upward gravity replaces the one in the particle file for this burst only; the burst
        // at the top keeps the file's own.
        PixelGameSetup::addDeathBurst(*this, pieces, {w / 2, spikesH}, eng::Vec2{0, 100});
    }
    // The shake is 0.3 s shorter than kDeathSeconds.
    runViewShake(this, kDeathSeconds - 0.3f);
}

}  // namespace octotap
