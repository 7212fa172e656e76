#pragma once
// Game 8, "Rar Uziv": hold to charge a jump onto the next floating platform.
//
// The hero stands on a platform; a held finger squashes it and fills the power bar, and the release sends it
// straight up at a speed set by how long the finger was down. A new platform slides in above; it turns solid
// only once the hero has risen past it, so the hero must clear it and land on it from above. Each landing
// scores and scrolls the world down until the new platform rests a quarter of the way up the screen. Coins
// above some platforms score too. The platform under the hero sinks slowly and falls away when the hero
// jumps. A jump too strong hits the spikes along the top edge, one too weak drops the hero onto the spikes
// along the bottom edge: either ends the run.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/Sprite.h"
#include "games/HoldingFinger.h"
#include "games/MiniGame.h"
#include "games/PixelGameSetup.h"

namespace octotap {

class PixelJumpGameScene : public MiniGame<PixelJumpGameScene, 8> {
public:
    /// Physics categories of this game's bodies.
    static constexpr uint32_t kHeroCategory = PixelGameSetup::kHeroCategory, kTargetPlatformCategory = 2,
                              kCoinCategory = 4, kBottomSpikesCategory = PixelGameSetup::kBottomSpikesCategory,
                              kTopSpikesCategory = PixelGameSetup::kTopSpikesCategory,
                              kStartPlatformCategory = PixelGameSetup::kStartPlatformCategory, kSensorCategory = 64;
    /// Jump speed of a full charge, design units per second, and the hold that gives it.
    static constexpr float kFullJumpSpeed = 4000;
    static constexpr float kPowerPercentPerSecond = 120;
    /// Extra speed of a jump that would just about reach the next platform.
    static constexpr float kBoostSpeed = 100;
    /// Seconds a new platform takes to slide into place, and the world to scroll after a landing.
    static constexpr float kSlideSeconds = 0.4f;
    /// Seconds from touching spikes to the results screen.
    static constexpr float kDeathSeconds = 2.1f;

    /// The jump speed of a press held `holdSeconds`.
    [[nodiscard]] static float jumpSpeedForHold(float holdSeconds);
    /// The height a jump at `speed` rises under this game's gravity.
    [[nodiscard]] static float riseForSpeed(float speed) { return speed * speed / 10000; }

    // --- read-only state of play (bots, tests); nodes are owned by the layer, null before Play or once gone ---
    [[nodiscard]] eng::Sprite* getWorldNode() const { return worldNode_.get(); }
    [[nodiscard]] eng::Sprite* getHero() const { return hero_.get(); }
    [[nodiscard]] int getHeroTag() const { return heroTag_; }
    [[nodiscard]] eng::Sprite* getStartPlatform() const { return startPlatform_.get(); }
    [[nodiscard]] eng::Sprite* getTargetPlatform() const { return targetPlatform_.get(); }
    [[nodiscard]] eng::Sprite* getCurrentPlatform() const { return currentPlatform_.get(); }
    /// Resting y of the target platform's bottom edge, world-node units.
    [[nodiscard]] float getTargetPlatformY() const { return targetPlatformY_; }
    [[nodiscard]] eng::Sprite* getPowerBar() const { return powerBar_.get(); }
    [[nodiscard]] eng::Sprite* getPowerBarFrame() const { return powerBarFrame_.get(); }
    [[nodiscard]] eng::Sprite* getScoreNumber() const { return scoreNumber_.get(); }
    [[nodiscard]] eng::Sprite* getTopSpikes() const { return topSpikes_.get(); }
    [[nodiscard]] eng::Sprite* getBottomSpikes() const { return bottomSpikes_.get(); }
    /// The platform and coins that can still score, oldest first.
    [[nodiscard]] std::vector<eng::Sprite*> getScoringItems() const;
    [[nodiscard]] bool isHolding() const { return isHolding_; }
    [[nodiscard]] float getHoldTime() const { return holdTime_; }
    [[nodiscard]] bool isJumping() const { return isJumping_; }
    [[nodiscard]] bool isSinking() const { return isSinking_; }
    [[nodiscard]] bool isDead() const { return isDead_; }
    /// The hero's picture size (zero before Play).
    [[nodiscard]] eng::Size getHeroSize() const { return heroSize_; }

protected:
    void setupBackground() override;
    void startGame() override;
    void update(float dt) override;
    bool onTouchBegan(eng::Touch& touch) override;
    void onTouchEnded(eng::Touch& touch) override;
    /// A cancelled holding finger ends the hold as a lift does, so no hold outlives its finger.
    void onTouchCancelled(eng::Touch& touch) override { onTouchEnded(touch); }
    bool onContactBegin(eng::PhysicsBody& low, eng::PhysicsBody& high) override;

    /// A batch of drifting clouds (at creation, then every 15 s of play).
    void addCloundRandom();
    /// Rebuilds the score number after every point.
    void updateScoreSprite();
    /// The next platform slides in, with its sensor line and maybe a coin.
    void addTargetPlatformRandom();

private:
    void landOnStartPlatform();
    void landOnTarget(eng::Sprite* platform);
    void takeCoin(eng::Sprite* coin);
    void crossSensor(eng::Node* sensor);
    void die(bool top);
    /// The start platform falls away once the first point is scored.
    void sendStartPlatformAway();
    [[nodiscard]] bool isScoring(const eng::Node* item) const;
    void stopScoring(const eng::Node* item);
    /// y, in world-node units, of the screen line a quarter of the way up.
    [[nodiscard]] float quarterLineInWorld() const;

    eng::Ref<eng::Sprite> scoreNumber_;
    eng::Ref<eng::Sprite> worldNode_;
    eng::Ref<eng::Sprite> hero_;
    int heroTag_ = 0;
    HoldingFinger finger_;
    eng::Ref<eng::Sprite> startPlatform_;
    eng::Ref<eng::Sprite> targetPlatform_;
    float targetPlatformY_ = 0;
    eng::Ref<eng::Sprite> currentPlatform_;
    std::vector<eng::Ref<eng::Sprite>> scoringItems_;
    eng::Ref<eng::Sprite> powerBarFrame_;
    eng::Ref<eng::Sprite> powerBar_;
    bool isHolding_ = false;
    float holdTime_ = 0;
    bool isJumping_ = false;
    bool isSinking_ = false;
    bool isDead_ = false;
    float cloudTimer_ = 0;
    float trailTimer_ = 0;

    eng::Ref<eng::Sprite> topSpikes_, bottomSpikes_;
    eng::Size heroSize_;
};

}  // namespace octotap
