#pragma once
// Game 1, "Deda Zarer": swipe to strike the enemies marching in from four sides.
//
// The hero stands at the crossing of a cross-shaped floor. Enemies appear three steps (480 units) out on
// one of the four arms and march towards him; a swipe towards one makes a strike on that side, and a strike
// that touches an enemy knocks it away for a point and fills the power gauge. A full gauge turns swipes into
// power strikes all around the hero until it is spent. The first enemy to reach the hero ends the game.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "games/MiniGame.h"

namespace octotap {

class SwipeFistGameScene : public MiniGame<SwipeFistGameScene, 1> {
public:
    /// Physics categories: every body of the game is exactly one of these.
    static constexpr uint32_t kHeroCategory = 1;
    static constexpr uint32_t kStrikeCategory = 2;
    static constexpr uint32_t kEnemyFromAbove = 4;
    static constexpr uint32_t kEnemyFromBelow = 8;
    static constexpr uint32_t kEnemyFromLeft = 16;
    static constexpr uint32_t kEnemyFromRight = 32;
    static constexpr uint32_t kEnemyCategories = kEnemyFromAbove | kEnemyFromBelow | kEnemyFromLeft | kEnemyFromRight;

    /// Units an enemy moves with each step, and the steps it starts away from the crossing.
    static constexpr float kEnemyStep = 160;
    static constexpr int kEnemyStartSteps = 3;
    /// A touch must move further than this (units, along its main axis) to strike.
    static constexpr float kSwipeThreshold = 20;

    // --- read-only view of play (tests, the bot) ---
    [[nodiscard]] bool isGameOver() const { return isGameOver_; }
    [[nodiscard]] bool isPowerMode() const { return isPowerMode_; }
    [[nodiscard]] float getPower() const { return power_; }
    [[nodiscard]] float getMaxPower() const { return maxPower_; }
    /// Seconds a newly spawned enemy waits after each step.
    [[nodiscard]] float getEnemyStepPause() const { return enemyStepPause_; }
    /// Seconds between two spawns.
    [[nodiscard]] float getSpawnInterval() const { return spawnInterval_; }
    /// The hero (null before Play and once he has been knocked off the screen).
    [[nodiscard]] eng::Sprite* getHero() const { return hero_.get(); }
    [[nodiscard]] eng::Sprite* getPowerBar() const { return powerBar_.get(); }
    [[nodiscard]] eng::Sprite* getPowerBarFrame() const { return powerBarFrame_.get(); }
    [[nodiscard]] eng::Label* getScoreLabel() const { return scoreLabel_.get(); }
    /// Where the hero stands at the crossing (his position until he is knocked away), in layer space; set by Play.
    [[nodiscard]] eng::Vec2 getHeroHome() const { return heroHome_; }
    /// Every enemy on the layer, marching or knocked away (owned by the layer; valid for this frame).
    [[nodiscard]] std::vector<eng::Sprite*> getEnemies() const;
    /// The side an enemy comes from (one of the kEnemyFrom... categories), 0 for any other node.
    [[nodiscard]] static uint32_t enemySide(const eng::Node* enemy);
    /// True once a strike has knocked this enemy away (it flies off and is about to vanish).
    [[nodiscard]] static bool isKnockedAway(const eng::Node* enemy);

    // --- play ---
    /// Adds one enemy at the end of an arm chosen by a draw of the generator, seeded with the clock's second.
    void spawnEnemies();
    /// A smoke puff at a point of the layer (z 22) that plays once and removes itself.
    void runSmokeAnimation(eng::Vec2 position);
    void runLeftAttackAnimation();
    void runRightAttackAnimation();
    void runUpAttackAnimation();
    void runDownAttackAnimation();
    /// Gives a strike effect its body: a static circle of radius 40 of the strike category.
    void addPhysicalBodyForAttack(eng::Sprite* sprite);
    /// A burst centred on the hero that grows to twice its size and hits all around him.
    void runPowerAttackAnimation();
    /// Leaves power mode: the gauge stops pulsing and the hero's fire dies down.
    void resetPower();

protected:
    void setupBackground() override;
    void startGame() override;
    void update(float dt) override;
    bool onTouchBegan(eng::Touch& touch) override;
    void onTouchMoved(eng::Touch& touch) override;
    void onTouchEnded(eng::Touch& touch) override;
    bool onContactBegin(eng::PhysicsBody& low, eng::PhysicsBody& high) override;

private:
    struct StrikeLook;
    void runDirectionalAttack(const StrikeLook& look);
    void hitHero(eng::PhysicsBody* enemyBody);
    void hitEnemy(eng::PhysicsBody* enemyBody);
    void enterPowerModeIfFull();
    void updateDifficulty();
    void showPower();

    bool isGameOver_ = false;
    eng::Ref<eng::Sprite> hero_;
    /// The arrow keys swipe from the hero.
    std::optional<eng::Vec2> arrowKeySwipeOrigin() const override { return hero_ ? hero_->getPosition() : heroHome_; }
    eng::Ref<eng::Sprite> powerBarFrame_;
    eng::Ref<eng::Sprite> powerBar_;
    eng::Ref<eng::Label> scoreLabel_;
    eng::Vec2 touchStartPoint_;
    bool isSwipeDone_ = false;
    float enemyStepPause_ = 0.8f;
    float spawnInterval_ = 1.0f;
    float spawnTimer_ = 0;
    float maxPower_ = 100;
    float power_ = 0;
    bool isPowerMode_ = false;
    eng::Vec2 heroHome_;
};

}  // namespace octotap
