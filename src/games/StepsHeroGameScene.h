#pragma once
// Game 4, "Zuza Red": tap left or right to climb the sinking staircase.
//
// The hero stands on the lowest of a zig-zag staircase: each step lies one step height above the last and
// one step width to its left or right. A tap on the left half jumps the hero up-left, one on the right half
// up-right; landing on a step scores a point, jumping into the air drops the hero off the screen. All the
// while the staircase sinks towards the fire along the bottom edge, a little faster as the score grows,
// and a hero whose feet sink into the fire burns. The view follows the hero up to the screen's middle and
// sideways into its middle third.
#include <memory>

#include "engine/scene/Ref.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "games/MiniGame.h"

namespace octotap {

class StepsHeroGameScene : public MiniGame<StepsHeroGameScene, 4> {
public:
    /// Steps built when play starts; one more is added on every tap.
    static constexpr int kFirstSteps = 20;
    /// The hero's feet rest this far below the top edge of the step it stands on.
    static constexpr float kFeetBelowStepTop = 10;
    /// Seconds a jump takes; its landing is judged when it ends.
    static constexpr float kJumpSeconds = 0.1f;
    /// Feet below this screen y are in the fire.
    static constexpr float kBurnLine = 350;

    // --- read-only state of play (bots, tests); nodes are owned by the layer, null before Play ---
    [[nodiscard]] eng::Node* getWorldNode() const { return worldNode_.get(); }
    /// The hero; its position is its feet (anchor at the middle of its bottom edge), world-node space.
    [[nodiscard]] eng::Sprite* getHero() const { return hero_.get(); }
    [[nodiscard]] eng::Label* getScoreLabel() const { return scoreLabel_.get(); }
    [[nodiscard]] bool isFallen() const { return isFallen_; }
    /// Design units the world sinks per displayed frame (not per second).
    [[nodiscard]] float getSinkSpeed() const { return sinkSpeed_; }
    /// Size of the step picture (zero before Play).
    [[nodiscard]] eng::Size getStepSize() const { return stepSize_; }
    /// Where the next step will go (world-node space) and whether it will be mirrored.
    [[nodiscard]] eng::Vec2 getNextStepPosition() const { return nextStepPosition_; }
    [[nodiscard]] bool getNextStepFlipped() const { return nextStepFlipped_; }

protected:
    void startGame() override;
    void update(float dt) override;
    bool onTouchBegan(eng::Touch& touch) override;

    /// Places one step at nextStepPosition and draws where the following one goes.
    void addNextStep();
    /// A jump has ended: landing (score, speed) or the fall.
    void checkFallOff();

private:
    /// Ends the run: sound, the view shake with the hand-off, and the hero dropping off the screen.
    void endRun(bool burnt);
    /// Removes the world's nodes that have sunk a quarter screen below the bottom edge.
    void pruneSunkNodes();

    eng::Ref<eng::Label> scoreLabel_;
    bool isFallen_ = false;
    // Jumps tapped whose landing test has not run yet: with two, the hero is between steps.
    int jumpsInAir_ = 0;
    eng::Ref<eng::Node> worldNode_;
    eng::Vec2 nextStepPosition_;
    bool nextStepFlipped_ = false;
    float sinkSpeed_ = 0;
    eng::Size stepSize_;
    eng::Ref<eng::Sprite> hero_;
};

}  // namespace octotap
