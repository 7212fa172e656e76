#pragma once
// Game 6, "Veriz Uviv": hold to grow a stick that bridges the gap to the next column.
//
// The ball hero stands on the right edge of a black column. A held finger grows a stick upward from the
// hero's feet, 6 units per displayed frame; on release the stick falls forward. A tip that lands on the next
// column sends the hero rolling to that column's right edge, the world scrolls back so the hero is again at
// a quarter of the screen, and a new column appears. Each crossing is a point, one more when the tip lands
// on the red marker. A tip that misses drops the hero off the screen and ends the run.
#include <memory>

#include "engine/scene/Ref.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "games/MiniGame.h"

namespace octotap {

class StickHeroGameScene : public MiniGame<StickHeroGameScene, 6> {
public:
    /// The tops of all columns, world-node y.
    static constexpr float kGroundY = 600;
    /// Units the stick grows per displayed frame while the finger is held (not scaled by the frame time).
    static constexpr float kGrowthPerFrame = 6;
    /// A tip closer than this to the marker's centre earns the perfect bonus.
    static constexpr float kPerfectRadius = 20;

    // --- read-only state of play (bots, tests); nodes are owned by the layer, null before Play ---
    [[nodiscard]] eng::Node* getWorldNode() const { return worldNode_.get(); }
    [[nodiscard]] eng::Sprite* getHero() const { return hero_.get(); }
    /// The stick of the current move, or null before the first one (or once it has been pruned).
    [[nodiscard]] eng::Sprite* getStick() const { return stick_.get(); }
    [[nodiscard]] eng::Label* getScoreLabel() const { return scoreLabel_.get(); }
    /// Design units from the hero's centre to the next column's centre (world-node x).
    [[nodiscard]] float getNextColumnOffset() const { return nextColumnOffset_; }
    [[nodiscard]] float getNextColumnWidth() const { return nextColumnWidth_; }
    /// Design units from the hero's centre to the next marker's centre.
    [[nodiscard]] float getPerfectOffset() const { return perfectOffset_; }
    /// Length grown by the current stick; once it has fallen, the distance from the hero's centre to its tip.
    [[nodiscard]] float getStickLength() const { return stickLength_; }
    [[nodiscard]] bool isGrowing() const { return isGrowing_; }
    [[nodiscard]] bool canTap() const { return canTap_; }
    [[nodiscard]] bool isFallen() const { return isFallen_; }
    /// Seconds since the last growth tick (advances only with sound on).
    [[nodiscard]] float getGrowSoundTimer() const { return growSoundTimer_; }
    /// The hero's picture size (zero before Play).
    [[nodiscard]] eng::Size getHeroSize() const { return heroSize_; }

protected:
    void startGame() override;
    void update(float dt) override;
    bool onTouchBegan(eng::Touch& touch) override;
    void onTouchEnded(eng::Touch& touch) override;

    /// Places the next column and its perfect marker to the right of the hero (four draws).
    void spawnNextColumn();
    /// The dropped stick lies flat: landing or fall.
    void checkFallOff();
    /// The hero has rolled onto the new column: scroll back, add the next column, prune the old nodes.
    void resetTapStatus();

private:
    void land(bool perfect);
    void fall();
    void showPerfectLabel();
    /// A "shblock.png" sprite stretched to width x height design units.
    [[nodiscard]] static std::unique_ptr<eng::Sprite> makeBlock(float width, float height);

    eng::Ref<eng::Label> scoreLabel_;
    bool isFallen_ = false;
    eng::Ref<eng::Node> worldNode_;
    eng::Ref<eng::Sprite> hero_;
    eng::Ref<eng::Sprite> stick_;
    float nextColumnOffset_ = 0;
    float nextColumnWidth_ = 0;
    float perfectOffset_ = 0;
    float stickLength_ = 0;
    bool isGrowing_ = false;
    bool canTap_ = false;
    float growSoundTimer_ = 0;

    eng::Size heroSize_;
};

}  // namespace octotap
