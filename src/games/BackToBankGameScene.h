#pragma once
// Game 2, "Devuv Aravaz": tap to turn the pig between the two banks, dodging crows.
//
// The pig shuttles between a bank along the top edge and one along the bottom edge, a fixed number of units
// per displayed frame, and turns by itself at each bank; a tap turns it in mid-air. Crows cross from either
// side; one that touches the pig ends the game. A star waits at one end and then the other: each one
// collected is a point, and the points make the pig faster and the crows more frequent.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "engine/text/Label.h"
#include "games/MiniGame.h"

namespace octotap {

class BackToBankGameScene : public MiniGame<BackToBankGameScene, 2> {
public:
    /// One crow in flight, as the bot and the tests see it.
    struct Crow {
        /// The crow's sprite (owned by the layer); null once it has flown off and removed itself.
        eng::Ref<eng::Sprite> node;
        /// Radius of its contact circle, design units.
        float radius = 0;
        /// Horizontal speed, design units per second (negative for a crow flying to the left).
        float velocityX = 0;
    };

    /// Physics categories of the bodies of this game.
    static constexpr uint32_t kPigCategory = 1, kBankCategory = 2, kCrowCategory = 4, kStarCategory = 8;
    /// Pig speed in units per displayed frame at the start of play.
    static constexpr float kStartPigSpeed = 15;
    /// Seconds between two crows at the start of play.
    static constexpr float kStartSpawnInterval = 1.0f;
    /// Seconds during which taps are ignored after the pig turns at a bank.
    static constexpr float kTapBlockSeconds = 0.1f;

    /// Pig speed and crow interval for a score (the difficulty table).
    struct Difficulty {
        float pigSpeed;       ///< units per displayed frame
        float spawnInterval;  ///< seconds
    };
    [[nodiscard]] static Difficulty difficultyForScore(int32_t score);

    // --- read-only state of play (bots, tests) ---
    /// The pig, or null before Play and once it has faded out after a crow hit.
    [[nodiscard]] eng::Sprite* getPig() const { return pig_.get(); }
    /// The pig's trail (a child of the pig), or null.
    [[nodiscard]] eng::ParticleSystem* getPigTrail() const { return pigTrail_.get(); }
    [[nodiscard]] eng::Sprite* getStar() const { return star_.get(); }
    [[nodiscard]] eng::Label* getScoreLabel() const { return scoreLabel_.get(); }
    /// The crows still in flight, oldest first.
    [[nodiscard]] std::vector<Crow> getCrows() const;
    [[nodiscard]] bool isMovingDown() const { return isMovingDown_; }
    [[nodiscard]] float getPigSpeed() const { return pigSpeed_; }
    /// The move the last update started on the pig, units (negative: down); the pig makes it next frame.
    [[nodiscard]] float getLastPigStep() const { return lastPigStep_; }
    [[nodiscard]] float getSpawnInterval() const { return spawnInterval_; }
    [[nodiscard]] bool canTap() const { return canTap_; }
    [[nodiscard]] bool isGameOver() const { return isGameOver_; }
    /// Radius of the pig's contact circle (0 before Play).
    [[nodiscard]] float getPigRadius() const { return pigRadius_; }
    /// Scene y of the lower edge of the top bank and of the upper edge of the bottom bank (0 before Play).
    [[nodiscard]] float getTopBankBottom() const { return topBankBottom_; }
    [[nodiscard]] float getBottomBankTop() const { return bottomBankTop_; }

protected:
    void startGame() override;
    void update(float dt) override;
    bool onTouchBegan(eng::Touch& touch) override;
    bool onContactBegin(eng::PhysicsBody& low, eng::PhysicsBody& high) override;

    /// Adds one crow, its size, height, speed and side drawn from a generator seeded with the clock's second.
    void spawnBird();
    /// Taps are accepted again (0.1 s after a bank turn).
    void resetTap();

private:
    /// Turns the pig round: heading, picture and trail.
    void reversePig();
    void bankTurn(eng::Node* bank);
    void crowHit();
    void collectStar();

    eng::Ref<eng::Label> scoreLabel_;
    eng::Ref<eng::Sprite> pig_;
    eng::Ref<eng::ParticleSystem> pigTrail_;
    eng::Ref<eng::Sprite> star_;
    bool isMovingDown_ = true;
    float pigSpeed_ = kStartPigSpeed;
    bool isGameOver_ = false;
    float spawnTimer_ = 0;
    float spawnInterval_ = kStartSpawnInterval;
    bool canTap_ = true;

    std::vector<Crow> crows_;
    float pigRadius_ = 0;
    float lastPigStep_ = 0;
    float topBankBottom_ = 0, bottomBankTop_ = 0;
};

}  // namespace octotap
