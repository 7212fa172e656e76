#pragma once
// Game 5, "Zavi Zav": tap left or right to launch the winged creature upward.
//
// The creature hovers near the bottom until the first tap; from then on every tap replaces its velocity
// with a launch up and to the side of the tap, gravity pulls it back between taps, and it wraps from one
// side of the screen to the other. The world node carrying the creature and the course scrolls down to keep
// it at most half-way up the screen, never back up. Every tap costs energy; pill bottles refill it, coins
// score, enemies patrolling the patterns end the game, and so do an empty gauge and a fall below the screen.
#include <cstdint>
#include <memory>

#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "games/MiniGame.h"

namespace eng {
class Texture;
}

namespace octotap {

class ComeFlyGameScene : public MiniGame<ComeFlyGameScene, 5> {
public:
    /// Physics categories: the creature and the four kinds of course object it reports touching.
    static constexpr uint32_t kHeroCategory = 1, kCoinCategory = 2, kPillCategory = 4, kTriggerCategory = 8,
                              kEnemyCategory = 16;
    /// The launch every tap gives the creature, units per second (x towards the side of the tap).
    static constexpr float kLaunchSpeedX = 500, kLaunchSpeedY = 1500;
    /// World gravity, units per second squared (downward).
    static constexpr float kGravity = 5000;
    /// Energy of a full gauge, the cost of a tap and the refill of a pill bottle.
    static constexpr float kMaxEnergy = 100, kTapCost = 5, kPillEnergy = 50;
    /// Below this share of a full gauge the gauge pulses.
    static constexpr float kLowEnergyShare = 0.3f;
    /// The creature wraps to the other side once it is this far beyond an edge.
    static constexpr float kWrapMargin = 80;
    /// Radius of the contact circle of coins and pill bottles; side of an enemy's contact box.
    static constexpr float kPickupRadius = 40, kEnemyBox = 100;

    // --- read-only state of play (bots, tests) ---
    /// The creature's body sprite (in the world node), or null before Play.
    [[nodiscard]] eng::Sprite* getHero() const { return hero_.get(); }
    /// The scrolling container of the creature and the course, or null before Play.
    [[nodiscard]] eng::Node* getWorldNode() const { return worldNode_.get(); }
    [[nodiscard]] eng::Label* getScoreLabel() const { return scoreLabel_.get(); }
    [[nodiscard]] eng::Sprite* getEnergyBoard() const { return energyBoard_.get(); }
    [[nodiscard]] eng::Sprite* getEnergyBar() const { return energyBar_.get(); }
    [[nodiscard]] float getEnergy() const { return energy_; }
    [[nodiscard]] float getMaxEnergy() const { return maxEnergy_; }
    /// World y of the centre of the next pattern to be laid out.
    [[nodiscard]] float getNextSpawnY() const { return nextSpawnY_; }
    [[nodiscard]] bool isFlying() const { return isFlying_; }
    [[nodiscard]] bool isGameOver() const { return isGameOver_; }

protected:
    void afterInstruction() override;
    void startGame() override;
    void update(float dt) override;
    bool onTouchBegan(eng::Touch& touch) override;
    bool onContactBegin(eng::PhysicsBody& creature, eng::PhysicsBody& other) override;

    /// Lays out a trigger line and one of the ten coin patterns (with its pill bottle) centred at
    /// (w/2, nextSpawnY), then raises nextSpawnY by two thirds of a screen.
    void spawnCoinAndPillbottle();
    /// One coin at (w/2 + dx, nextSpawnY + dy) in the world node.
    void addCoinSpriteForNodeAtPos(eng::Vec2 offset);
    /// One pill bottle at (w/2 + dx, nextSpawnY + dy) in the world node.
    void addPillbottleSpriteForNodeAtPos(eng::Vec2 offset);
    /// An enemy at (w/2, nextSpawnY) patrolling one of five looping paths.
    void spawnEnemy();

private:
    void buildHero();
    void buildEnergyGauge();
    /// Adds a course object `sprite` at `position` in the world node with its body (made from courseBody:
    /// it only reports touching the creature).
    eng::Sprite* addCourseObject(std::unique_ptr<eng::Sprite> sprite, eng::Vec2 position, int zOrder,
                                 std::unique_ptr<eng::PhysicsBody> body);
    void showEnergy();
    /// The three endings share this: the fall-off sound and the view shake before the results screen.
    void endPlay(const char* logLine);
    /// The creature of the out-of-energy and enemy endings drops out of the view, spinning.
    void tumbleHero();
    void collectPill(eng::Node* pill);
    void collectCoin(eng::Node* coin);
    void crossTriggerLine(eng::Node* line);

    eng::Ref<eng::Label> scoreLabel_;
    bool isGameOver_ = false;
    eng::Ref<eng::Node> worldNode_;
    eng::Ref<eng::Sprite> hero_;
    eng::Ref<eng::Sprite> leftWing_;
    eng::Ref<eng::Sprite> rightWing_;
    eng::Ref<eng::Sprite> energyBoard_;
    eng::Ref<eng::Sprite> energyBar_;
    float maxEnergy_ = 0;
    float energy_ = 0;
    float nextSpawnY_ = 0;
    /// The coin and pill-bottle pictures, loaded at creation; every coin and pill bottle is made from them.
    std::shared_ptr<eng::Texture> coinTexture_;
    std::shared_ptr<eng::Texture> pillTexture_;
    bool isFlying_ = false;
};

}  // namespace octotap
