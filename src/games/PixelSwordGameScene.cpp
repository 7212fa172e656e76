#include "games/PixelSwordGameScene.h"

#include <string>
#include <utility>

#include "app/SoundHelper.h"
#include "common/GameCommonHelper.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Actions.h"
#include "games/PixelGameSetup.h"

namespace octotap {

namespace {

constexpr eng::LogTag kLog{"game"};

// Draw order from back to front: bursts lie behind the hero, enemies in front of it, and the
// spikes cover both.
constexpr int kBurstZ = 4;
constexpr int kHeroZ = 6;
constexpr int kJumpEffectZ = 7;
constexpr int kEnemyZ = 11;
constexpr int kEffectZ = 12;
constexpr int kSpikesZ = 20;

constexpr uint32_t kAllBits = PixelGameSetup::kAllBits;
// Digit style of the combo counter.
constexpr int kComboDigits = 4;

/// Patrol height of height step e (0 to 10) on a screen h units high: from h/3 + 300 up a third of the way
/// to 200 below the top edge.
float patrolHeight(int step, float h) { return h / 3 + 300 + (2 * h / 3 - 500) * static_cast<float>(step) / 30; }

/// The texture of an enemy's burst, by its kind.
const char* enemyPieces(int kind) {
    switch (kind) {
        case 3:
            return "suikuaienemy3.png";
        case 4:
            return "suikuaienemy4.png";
        case 5:
            return "suikuaienemy5.png";
        default:
            return "suikuaienemy.png";
    }
}

}  // namespace

void PixelSwordGameScene::setupBackground() {
    MiniGameScene::setupBackground();
    // The clouds already drift behind the instruction overlay.
    addCloundRandom();
}

void PixelSwordGameScene::addCloundRandom() {
    PixelGameSetup::addCloudBatch(*this, visibleSize_, screenLeft(), screenRight() - screenLeft());
}

void PixelSwordGameScene::startGame() {
    score_ = 0;
    updateScoreSprite();
    const float w = visibleSize_.width, h = visibleSize_.height;

    const PixelGameSetup::Spikes spikes = PixelGameSetup::addSpikeRows(*this, visibleSize_, sceneryWidth(),
                                                                       {eng::PhysicsMaterial{}.restitution, kSpikesZ});
    const eng::Size topSize = spikes.top->getContentSize();
    topSpikesBottom_ = h + 5 - topSize.height / 2;

    // The platform stands in the bottom spikes at two thirds of their height.
    eng::Sprite* platform = PixelGameSetup::addStartPlatform(*this, visibleSize_, eng::Random::next());
    platformTop_ = platform->getPositionY() + platform->getContentSize().height +
                   platform->getPhysicsBody()->getShape()->getOffset().y;

    // The hero of this run starts in mid-air and falls onto the platform.
    heroTag_ = eng::Random::next() % 5 + 1;
    auto h0 = GameCommonHelper::getSmallHeroSpritebyTag(heroTag_);
    const eng::Size heroSize = h0->getContentSize();
    h0->setPosition(w / 2, h / 2);
    h0->setAnchorPoint({0.5f, 0.0f});
    h0->setFlippedX(true);
    h0->setPhysicsBody(
        eng::PhysicsBody::createBox({heroSize.width / 4, heroSize.height}, {.offset = {-heroSize.width / 4, 0},
                                                                            .category = kHeroCategory,
                                                                            .contactTest = kAllBits,
                                                                            .collision = kAllBits,
                                                                            .rotation = false}));
    hero_ = eng::Ref(addChild(std::move(h0), kHeroZ));

    addEnemyRandom();
}

void PixelSwordGameScene::update(float dt) {
    cloudTimer_ += dt;
    if (cloudTimer_ >= PixelGameSetup::kCloudSeconds) {
        cloudTimer_ = 0;
        addCloundRandom();
    }
}

void PixelSwordGameScene::updateScoreSprite() {
    scoreNumber_ = eng::Ref(PixelGameSetup::replaceScoreNumber(*this, scoreNumber_.get(), score_, visibleSize_));
}

void PixelSwordGameScene::addEnemyRandom() {
    eng::logDebug(kLog, "enemy added");
    const float w = visibleSize_.width, h = visibleSize_.height;
    const int kind = eng::Random::next() % 5 + 1;
    auto enemy = eng::Sprite::create("enemy" + std::to_string(kind) + ".png");
    enemy->setTag(kind);
    enemy->setName("enemy");
    enemy->setPhysicsBody(
        eng::PhysicsBody::createCircle(enemy->getContentSize().width / 2, {.category = kEnemyCategory,
                                                                           .contactTest = kHeroCategory,
                                                                           .collision = 0,
                                                                           .dynamic = false,
                                                                           .gravity = false}));

    const int d1 = eng::Random::next() % 5;
    const int d2 = eng::Random::next() % 5;
    const double legSeconds = (d1 + d2) / 10.0 + 0.8;
    const int e1 = eng::Random::next() % 7;
    const int e2 = eng::Random::next() % 5;
    const int e = e1 + e2;
    const float y = patrolHeight(e, h);
    const int m = e % 6;

    // Even entries come in from the left edge, odd ones from the right, from the top, the middle or low down.
    const bool fromLeft = m % 2 == 0;
    const float startY = m < 2 ? h : m < 4 ? 2 * h / 3 : h / 3;
    const float entrySeconds = m == 2 || m == 3 ? 0.2f : 0.4f;
    const eng::Vec2 left{w / 6, y}, right{5 * w / 6, y};
    const eng::Vec2 first = fromLeft ? left : right, second = fromLeft ? right : left;
    const auto leg = static_cast<float>(legSeconds);
    enemy->setPosition(fromLeft ? 0 : w, startY);
    enemy->runAction(eng::Sequence::create(eng::MoveTo::create(entrySeconds, first),
                                           eng::RepeatForever::create(eng::Sequence::create(
                                               eng::MoveTo::create(leg, second), eng::MoveTo::create(leg, first)))));
    eng::Sprite* added = addChild(std::move(enemy), kEnemyZ);
    patrol_ = {eng::Ref<eng::Sprite>(added), e, y, legSeconds, m};
}

bool PixelSwordGameScene::onTouchBegan(eng::Touch&) {
    if (!gameStarted_ || isDead_) return true;
    eng::Sprite* h = hero_.get();
    if (!h) return true;
    // Half the squash down to half height, half back up; the leap comes at its end.
    h->runAction(eng::Sequence::create(eng::ScaleTo::create(kSquashSeconds / 2, 1.0f, 0.5f),
                                       eng::ScaleTo::create(kSquashSeconds / 2, 1.0f, 1.0f),
                                       callIfAlive([this] { heroattack(); })));
    auto jump = eng::Sprite::create("jump1.png");
    jump->setPosition(h->getPosition());
    jump->runAction(eng::Sequence::create(GameCommonHelper::getHeroJumpAnimation(), eng::FadeOut::create(0.2f),
                                          eng::RemoveSelf::create()));
    addChild(std::move(jump), kJumpEffectZ, "jump");
    return true;
}

void PixelSwordGameScene::heroattack() {
    eng::Sprite* h = hero_.get();
    if (!h) return;
    h->setTexture(GameCommonHelper::getHeroAttackTextureName(heroTag_));
    if (eng::PhysicsBody* b = h->getPhysicsBody()) b->setVelocity({0, kLeapSpeed});
    isAttacking_ = true;
    ++leapsStarted_;
    playSound([this] { SoundHelper::playManJumpSoundByTag(heroTag_); });
}

void PixelSwordGameScene::resetHitsNum() {
    if (!isAttacking_) hitsNum_ = 0;
}

void PixelSwordGameScene::resetHero() {
    if (isDead_) return;  // a kill just before the hit keeps its death picture
    if (eng::Sprite* h = hero_.get()) h->setTexture(GameCommonHelper::getSmallHeroTextureName(heroTag_));
}

bool PixelSwordGameScene::onContactBegin(eng::PhysicsBody& low, eng::PhysicsBody& high) {
    if (low.getCategoryBitmask() != kHeroCategory) return true;
    switch (high.getCategoryBitmask()) {
        case kPlatformCategory:
            land();
            break;
        case kEnemyCategory:
            kill(high.getNode());
            break;
        case kTopSpikesCategory:
            die();
            break;
        default:
            break;  // the bottom spikes are only a floor
    }
    return true;
}

void PixelSwordGameScene::land() {
    if (eng::Sprite* h = hero_.get())
        if (eng::PhysicsBody* b = h->getPhysicsBody()) b->setVelocity({0, 0});
    isAttacking_ = false;
    // Only a rest counts: the wait of an earlier landing, after which the hero leapt again, must not end a
    // combo that later leaps kept going.
    const int leapsAtLanding = leapsStarted_;
    callLater(kComboRestSeconds, [this, leapsAtLanding] {
        if (leapsStarted_ == leapsAtLanding) resetHitsNum();
    });
}

void PixelSwordGameScene::kill(eng::Node* enemy) {
    // A body that is already on its way out can still report the rest of this frame's substeps.
    if (!enemy || enemy != patrol_.node.get()) return;
    eng::Sprite* h = hero_.get();
    if (h)
        if (eng::PhysicsBody* b = h->getPhysicsBody()) b->setVelocity({0, 0});
    callLater(0.2f, [this] { resetHero(); });
    playSound(SoundHelper::playSwordSound);

    const eng::Vec2 at = enemy->getPosition();
    ++hitsNum_;
    if (hitsNum_ == 1) {
        score_ += 1;
        addKillEffect("attack1.png", GameCommonHelper::getHeroAttackAnimation(), at);
    } else {
        addComboNumber();
        score_ += hitsNum_;
        addKillEffect("hitsattack1.png", GameCommonHelper::getHeroHitsAttackAnimation(), at);
    }
    addEnemyRandom();

    enemy->stopAllActions();
    addBurst("particle_enemydeath.plist", enemyPieces(enemy->getTag()), at)
        ->runAction(eng::Sequence::create(eng::FadeOut::create(0.5f), eng::RemoveSelf::create()));
    enemy->removeFromParent();
    updateScoreSprite();
}

void PixelSwordGameScene::addKillEffect(const char* firstFrame, std::unique_ptr<eng::Animate> animation,
                                        eng::Vec2 position) {
    auto effect = eng::Sprite::create(firstFrame);
    effect->setPosition(position);
    effect->runAction(
        eng::Sequence::create(std::move(animation), eng::FadeOut::create(0.2f), eng::RemoveSelf::create()));
    addChild(std::move(effect), kEffectZ);
}

void PixelSwordGameScene::addComboNumber() {
    eng::Sprite* h = hero_.get();
    if (!h) return;
    auto combo = GameCommonHelper::getNumberSpritebyNumber(hitsNum_, kComboDigits);
    combo->setName("combo");
    auto word = eng::Sprite::create("hits.png");
    word->setAnchorPoint({0.0f, 0.6f});
    word->setPosition(GameCommonHelper::getNumberSpriteWidthbyNumber(hitsNum_, kComboDigits), 0);
    combo->addChild(std::move(word));
    combo->setPosition(h->getPositionX(), h->getPositionY() + 40);
    // The fade reaches the digits and the word: opacity passes down to the children.
    combo->runAction(eng::Sequence::create(eng::MoveBy::create(0.4f, {0, 20}), eng::FadeOut::create(0.4f),
                                           eng::RemoveSelf::create()));
    addChild(std::move(combo), kEffectZ);
}

eng::ParticleSystem* PixelSwordGameScene::addBurst(const char* description, const std::string& texture,
                                                   eng::Vec2 position) {
    auto burst = eng::ParticleSystem::create(description);
    burst->setTexture(texture);
    burst->setPosition(position);
    // Returns the burst after handing it to the layer, so that kill() can attach the fade and
    // removal to it.
    return addChild(std::move(burst), kBurstZ);
}

void PixelSwordGameScene::die() {
    if (isDead_) return;
    playSound(SoundHelper::playHitSound);
    isDead_ = true;
    if (eng::Sprite* h = hero_.get()) {
        // A squash still running from a tap just before the hit ends here: no leap, no change of shape.
        h->stopAllActions();
        h->setTexture(GameCommonHelper::getHeroDeathTextureName(heroTag_));
        if (eng::PhysicsBody* b = h->getPhysicsBody()) {
            // Stuck where it hit.
            b->setGravityEnable(false);
            b->setVelocity({0, 0});
        }
    }
    const float spikesH = eng::Sprite::create("ding1.png")->getContentSize().height;
    PixelGameSetup::addDeathBurst(*this, GameCommonHelper::getHeroSuiKuaiTextureName(heroTag_),
                                  {visibleSize_.width / 2, visibleSize_.height - spikesH});
    runViewShake(this, 1.8f);
}

}  // namespace octotap
