#pragma once
// Game 7, "Zodod & Oriv": tap to leap at the patrolling enemies without touching the top spikes.
//
// A pixel hero stands on a small platform above a row of spikes; another row hangs from the top edge. One
// enemy at a time flies in from a side and patrols left and right at some height. A tap squashes the hero
// and, 0.2 s later, launches it straight up; an enemy it touches bursts and scores, and the hero drops back.
// Kills made without a rest of 0.5 s on the platform form a combo that scores the combo count per kill. A
// leap that meets nothing carries the hero into the top spikes: it dies and the run ends 2.1 s later.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/scene/Ref.h"
#include "engine/scene/Sprite.h"
#include "games/MiniGame.h"
#include "games/PixelGameSetup.h"

namespace eng {
class Animate;
class ParticleSystem;
}  // namespace eng

namespace octotap {

class PixelSwordGameScene : public MiniGame<PixelSwordGameScene, 7> {
public:
    /// Physics categories of the bodies of this game.
    static constexpr uint32_t kHeroCategory = PixelGameSetup::kHeroCategory, kEnemyCategory = 4,
                              kBottomSpikesCategory = PixelGameSetup::kBottomSpikesCategory,
                              kTopSpikesCategory = PixelGameSetup::kTopSpikesCategory,
                              kPlatformCategory = PixelGameSetup::kStartPlatformCategory;
    /// Upward speed a leap gives the hero, units/s (it rises 1600 units under the world's gravity).
    static constexpr float kLeapSpeed = 4000;
    /// Seconds from a tap to its leap (the squash).
    static constexpr float kSquashSeconds = 0.2f;
    /// Seconds of rest on the platform that end a combo.
    static constexpr float kComboRestSeconds = 0.5f;

    /// The enemy on patrol, as the bot and the tests see it.
    struct Patrol {
        /// The enemy's sprite (owned by the layer); null once it is killed.
        eng::Ref<eng::Sprite> node;
        /// Height step 0 to 10 and the patrol height it gives, scene y.
        int step = 0;
        float y = 0;
        /// Seconds of one leg between x = w/6 and x = 5w/6.
        double legSeconds = 0;
        /// The entry, 0 to 5: even entries come from the left edge and start their patrol at w/6.
        int entry = 0;
    };

    // --- read-only state of play (bots, tests); nodes are owned by the layer, null before Play ---
    [[nodiscard]] eng::Sprite* getHero() const { return hero_.get(); }
    [[nodiscard]] int getHeroTag() const { return heroTag_; }
    [[nodiscard]] eng::Sprite* getScoreNumber() const { return scoreNumber_.get(); }
    [[nodiscard]] const Patrol& getPatrol() const { return patrol_; }
    [[nodiscard]] bool isDead() const { return isDead_; }
    [[nodiscard]] bool isAttacking() const { return isAttacking_; }
    [[nodiscard]] int getHitsNum() const { return hitsNum_; }
    [[nodiscard]] float getCloudTimer() const { return cloudTimer_; }
    /// Scene y of the platform's top and of the lower edge of the top spikes' body (0 before Play).
    [[nodiscard]] float getPlatformTop() const { return platformTop_; }
    [[nodiscard]] float getTopSpikesBottom() const { return topSpikesBottom_; }

protected:
    void setupBackground() override;
    void startGame() override;
    void update(float dt) override;
    bool onTouchBegan(eng::Touch& touch) override;
    bool onContactBegin(eng::PhysicsBody& low, eng::PhysicsBody& high) override;

    /// A batch of two to five clouds drifting across from either side.
    void addCloundRandom();
    /// Rebuilds the score in the middle of the screen.
    void updateScoreSprite();
    /// One enemy with a random look, height, leg time and entry.
    void addEnemyRandom();
    /// The leap: attack picture, straight up at kLeapSpeed.
    void heroattack();
    /// Ends the combo unless a new leap has started since the landing.
    void resetHitsNum();
    /// The hero shows its in-game picture again after a kill.
    void resetHero();

private:
    void land();
    void kill(eng::Node* enemy);
    void die();
    /// The one-shot effect animations of a kill, at `position`.
    void addKillEffect(const char* firstFrame, std::unique_ptr<eng::Animate> animation, eng::Vec2 position);
    void addComboNumber();
    /// A particle burst from `description` with `texture` at `position` (owned by this layer).
    eng::ParticleSystem* addBurst(const char* description, const std::string& texture, eng::Vec2 position);

    eng::Ref<eng::Sprite> scoreNumber_;
    eng::Ref<eng::Sprite> hero_;
    int heroTag_ = 0;
    bool isDead_ = false;
    bool isAttacking_ = false;
    int hitsNum_ = 0;
    float cloudTimer_ = 0;

    /// Leaps started so far: a landing's rest ends the combo only if none started since.
    int leapsStarted_ = 0;
    Patrol patrol_;
    float platformTop_ = 0, topSpikesBottom_ = 0;
};

}  // namespace octotap
