// The bot of "Zuza Red": once the hero has landed it looks at the step one level up and taps the half of the
// screen on that side. It is a player, not a machine: each look takes a reaction time of at least 0.2 s, from a
// form of its own for the run and quicker when the fire is close, and now and then, more often in a hurry, it
// taps the wrong side. Its pace outruns the slow sinking; from about 5 units a frame the sinking outruns it,
// the hero loses height with every jump, and the fire or a hurried wrong tap ends the run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

#include "engine/scene/Director.h"
#include "games/StepsHeroGameScene.h"
#include "harness/Autoplayer.h"
#include "harness/BotKit.h"

namespace octotap {
namespace {

using Game = StepsHeroGameScene;

constexpr int kFingerId = 0;
using bot::kFrameSeconds;
// Reaction time from seeing the hero land to the finger going down, seconds. Each run the player is in a form
// of their own: a calm reaction between these two; in a hurry it is this much quicker, never below the minimum.
// The mean slides from calm to hurried as the time left before the feet reach the fire runs out.
constexpr float kMinReaction = static_cast<float>(human::kReactionSeconds);
constexpr float kBestCalmReaction = 0.24f;
constexpr float kWorstCalmReaction = 0.34f;
constexpr float kHurryGain = 0.07f;
constexpr float kReactionSpread = 0.035f;
// Seconds from the fire at which the player begins to hurry.
constexpr float kCalmSeconds = 1.5f;
// Chance of tapping the wrong half, calm and hurried.
constexpr double kCalmSlip = 0.004;
constexpr double kHurriedSlip = 0.02;

class StepsHeroAutoplayer final : public GameBot<Game> {
public:
    StepsHeroAutoplayer()
        : random_(bot::clockSeed()),
          calmReaction_(std::uniform_real_distribution<float>(kBestCalmReaction, kWorstCalmReaction)(random_)) {}

    void play(eng::Director& director, Game& game) override {
        if (game.isFallen()) return;
        eng::Node* world = game.getWorldNode();
        eng::Sprite* hero = game.getHero();
        if (!world || !hero) return;

        // Nothing to judge while the hero is in the air.
        if (hero->getNumberOfRunningActions() > 0) {
            waitFrames_ = -1;
            return;
        }
        const eng::Size v = game.getPlaySize();
        const float feetY = world->convertToWorldSpace(hero->getPosition()).y;
        // How soon the feet reach the fire at this sinking speed: 0 with time to spare, 1 at the fire.
        const float secondsLeft = (feetY - Game::kBurnLine) / std::max(1.0f, game.getSinkSpeed() / kFrameSeconds);
        const float hurry = std::clamp(1 - secondsLeft / kCalmSeconds, 0.0f, 1.0f);
        if (waitFrames_ < 0) waitFrames_ = reactionFrames(hurry);
        if (waitFrames_-- > 0) return;
        waitFrames_ = -1;

        int side = nextStepSide(game, *hero);
        if (side == 0) return;
        const double slip = kCalmSlip + (kHurriedSlip - kCalmSlip) * static_cast<double>(hurry);
        if (std::bernoulli_distribution(slip)(random_)) side = -side;

        std::uniform_real_distribution<float> across(0.12f, 0.38f), up(0.2f, 0.45f);
        const float x = side < 0 ? v.width * across(random_) : v.width * (1 - across(random_));
        const eng::Vec2 at = game.toScreen({x, v.height * up(random_)});
        director.queueTouch(eng::TouchPhase::Down, kFingerId, at);
        director.queueTouch(eng::TouchPhase::Up, kFingerId, at);
    }

private:
    int reactionFrames(float hurry) {
        const float mean = calmReaction_ - kHurryGain * hurry;
        const float seconds = std::max(kMinReaction, std::normal_distribution<float>(mean, kReactionSpread)(random_));
        return static_cast<int>(std::ceil(seconds / kFrameSeconds - 1e-3f));
    }

    /// -1 when the step one level above the hero's feet lies to the left, +1 to the right, 0 when none shows.
    static int nextStepSide(const Game& game, const eng::Sprite& hero) {
        const eng::Size step = game.getStepSize();
        const eng::Vec2 feet = hero.getPosition();
        // The centre of the step the hero stands on lies a little less than half a step below the feet.
        const float nextY = feet.y - (step.height / 2 - Game::kFeetBelowStepTop) + step.height;
        const eng::Node* best = nullptr;
        float bestGap = step.height / 2;
        for (const eng::Node* child : game.getWorldNode()->getChildren()) {
            if (child->getName() != "step") continue;
            const float gap = std::fabs(child->getPositionY() - nextY);
            if (gap < bestGap) {
                bestGap = gap;
                best = child;
            }
        }
        if (!best) return 0;
        return best->getPositionX() < feet.x ? -1 : 1;
    }

    std::mt19937 random_;
    float calmReaction_;
    int waitFrames_ = -1;
};

}  // namespace

std::unique_ptr<Autoplayer> makeStepsHeroAutoplayer() { return std::make_unique<StepsHeroAutoplayer>(); }

}  // namespace octotap
