#pragma once
// Game 3, "Vovaza Vivu": tap or hold to jump the rolling ball up a tower of floors.
//
// The ball rolls left and right a fixed number of units per displayed frame and turns at the screen edges,
// under strong gravity. A tap jumps it a little; a finger held for more than 0.2 s pushes it on, high enough
// to reach the floor above. Floors are solid only from above: each gets its body once the ball is well above
// it. Every landing after a high jump scores, scrolls the tower down one floor and adds a floor at the top.
// Dragons patrol most floors, at four speeds shown by their colours; touching one ends the game.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/text/Label.h"
#include "games/HoldingFinger.h"
#include "games/MiniGame.h"

namespace octotap {

class DragonBallGameScene : public MiniGame<DragonBallGameScene, 3> {
public:
    /// Physics categories of the bodies of this game.
    static constexpr uint32_t kBallCategory = 1, kDragonCategory = 2, kFloorCategory = 4;
    /// Upward speed of every jump as it starts, and the push that makes a held jump high, units/s.
    static constexpr float kJumpSpeed = 1800, kHighJumpPush = 2000;
    /// Upward speed of the small bounce on the first landing on a floor, units/s.
    static constexpr float kLandingBounce = 600;
    /// A jump held longer than this (strictly) becomes high, seconds.
    static constexpr float kHighJumpHoldSeconds = 0.2f;
    /// Rolling, units per displayed frame: on a floor and in the air.
    static constexpr float kRollStep = 14, kAirRollStep = 8;
    /// A floor becomes solid once the ball's centre is this far above it.
    static constexpr float kSolidBelowBall = 100;
    /// The size of "dbfloor.png" as the game ships it (design units).
    static constexpr eng::Size kShippedFloorSize{3700, 168};
    /// Seconds between two clouds.
    static constexpr float kCloudInterval = 2;

    /// One floor of the tower and the dragon walking on it, as the bot and the tests see them.
    struct Floor {
        /// The floor's sprite (in the world node); null once it fell off the bottom.
        eng::Ref<eng::Sprite> node;
        /// Its dragon, or null (a free floor, or one whose dragon fell off the bottom).
        eng::Ref<eng::Sprite> dragon;
        /// Seconds the dragon takes to walk from one end of the floor to the other (0 without a dragon).
        float crossingSeconds = 0;
    };

    /// Tint and crossing time of a dragon of speed class c (0 to 8); the last class keeps its picture's colours.
    struct SpeedClass {
        bool tinted;
        eng::Color3B tint;
        float crossingSeconds;
    };
    [[nodiscard]] static SpeedClass speedClass(int c);

    // --- read-only state of play (bots, tests) ---
    /// The ball, or null before Play and once it has faded out after a dragon.
    [[nodiscard]] eng::Sprite* getBall() const { return ball_.get(); }
    /// The container of floors, dragons and ball (null before Play).
    [[nodiscard]] eng::Node* getWorldNode() const { return worldNode_.get(); }
    [[nodiscard]] eng::Label* getScoreLabel() const { return scoreLabel_.get(); }
    /// The floors still in the tower, lowest first.
    [[nodiscard]] std::vector<Floor> getFloors() const;
    /// The floor the ball last landed on, or null.
    [[nodiscard]] eng::Node* getLastFloor() const { return lastFloor_.get(); }
    [[nodiscard]] bool isGameOver() const { return isGameOver_; }
    [[nodiscard]] bool isMovingRight() const { return isMovingRight_; }
    [[nodiscard]] bool isJumping() const { return isJumping_; }
    [[nodiscard]] bool isHolding() const { return isHolding_; }
    [[nodiscard]] bool isHighJump() const { return isHighJump_; }
    [[nodiscard]] bool isTouchDown() const { return isTouchDown_; }
    /// Seconds the current jump has been held (0 once it became high).
    [[nodiscard]] float getHoldTimer() const { return holdTimer_; }
    /// World-node y of the next floor to add.
    [[nodiscard]] float getNextFloorY() const { return nextFloorY_; }
    /// The move the last update started on the ball, units (negative: left); the ball makes it next frame.
    [[nodiscard]] float getLastRollStep() const { return lastRollStep_; }

protected:
    void setupBackground() override;
    void startGame() override;
    void update(float dt) override;
    bool onTouchBegan(eng::Touch& touch) override;
    void onTouchEnded(eng::Touch& touch) override;
    /// A cancelled holding finger ends the hold as a lift does, so no hold outlives its finger.
    void onTouchCancelled(eng::Touch& touch) override { onTouchEnded(touch); }
    bool onContactBegin(eng::PhysicsBody& low, eng::PhysicsBody& high) override;

    /// Adds one floor at nextFloorY, with a dragon unless the pattern leaves it free.
    void addFloor();
    /// Adds one cloud drifting across the sky.
    void addCloud();

private:
    void startJump();
    void land(eng::Node* floor);
    void caughtByDragon();
    void rollAndTurn(float dt);
    void solidifyAndPrune();

    eng::Ref<eng::Label> scoreLabel_;
    eng::Ref<eng::Node> worldNode_;
    eng::Ref<eng::Sprite> ball_;
    eng::Ref<eng::Node> lastFloor_;
    bool isGameOver_ = false;
    float nextFloorY_ = 0;
    bool isMovingRight_ = true;
    bool isJumping_ = false;
    bool isHolding_ = false;
    float holdTimer_ = 0;
    bool isHighJump_ = false;
    bool isTouchDown_ = false;
    HoldingFinger finger_;
    float cloudTimer_ = 0;
    int dragonRunLength_ = 1;
    int floorsUntilGap_ = 1;

    std::vector<Floor> floors_;
    float ballWidth_ = 0;
    float lastRollStep_ = 0;
    bool risingIntoStep_ = false;
};

}  // namespace octotap
