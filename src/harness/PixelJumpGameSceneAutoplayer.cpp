// The bot of "Rar Uziv": once the hero stands and the next platform has slid into place, it takes a moment to
// judge the height, then holds the finger down for the charge that clears the platform with some room to
// spare and lets go. Its hand is a player's hand: the hold comes out a few percent long or short, now and then
// by more, so most jumps land, some fall short onto the bottom spikes and some, where the gap is wide and the
// room under the top spikes small, carry the hero into the top ones.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Director.h"
#include "games/PixelJumpGameScene.h"
#include "harness/Autoplayer.h"
#include "harness/BotKit.h"

namespace octotap {
namespace {

using Game = PixelJumpGameScene;

constexpr int kFingerId = 0;
// Frames (of 1/60 s) between seeing the platform at rest and the finger going down: a reaction time at least.
constexpr int kLookMinFrames = human::kReactionFrames;
constexpr int kLookMaxFrames = kLookMinFrames + 24;
// Where in the room between clearing the platform and touching the top spikes the bot aims, and how close
// to either end it lets that aim come.
constexpr float kAimShare = 0.3f;
constexpr float kMinClearance = 45;
// Spread of the hold, as a share of the hold wanted: a steady hand, and a slip now and then.
constexpr float kHoldSpread = 0.035f;
constexpr float kSlipSpread = 0.12f;
constexpr double kSlipChance = 0.06;
// Vertical speed below which the hero counts as standing (a sinking platform carries it at 60 units/s).
constexpr float kStandingSpeed = 120;
// Slack of the sensor line, and of the top spikes' body below their picture's top.
constexpr float kSensorSlack = 2;
constexpr float kSpikesTopAbove = 5;

class PixelJumpAutoplayer final : public GameBot<Game> {
public:
    PixelJumpAutoplayer() : random_(bot::clockSeed(2246822519u)) {}

    void play(eng::Director& director, Game& game) override {
        ++sinceTouch_;
        if (game.isDead()) return;
        const eng::Size v = game.getPlaySize();
        const eng::Vec2 finger = game.toScreen({v.width * 0.6f, v.height * 0.3f});

        if (holding_) {
            if (++heldFrames_ >= holdFrames_) {
                director.queueTouch(eng::TouchPhase::Up, kFingerId, finger);
                holding_ = false;
                sinceTouch_ = 0;
                lookFrames_ = -1;
            }
            return;
        }

        if (!ready(game)) {
            lookFrames_ = -1;
            return;
        }
        if (lookFrames_ < 0) lookFrames_ = std::uniform_int_distribution<int>(kLookMinFrames, kLookMaxFrames)(random_);
        if (lookFrames_-- > 0 || sinceTouch_ < human::kTouchGapFrames) return;

        holdFrames_ = judgeHold(game, v);
        heldFrames_ = 0;
        holding_ = true;
        sinceTouch_ = 0;
        director.queueTouch(eng::TouchPhase::Down, kFingerId, finger);
    }

private:
    /// The hero stands still and the platform to jump to rests in its place.
    static bool ready(const Game& game) {
        const eng::Sprite* hero = game.getHero();
        const eng::Sprite* target = game.getTargetPlatform();
        if (!hero || !target || game.isJumping() || target == game.getCurrentPlatform()) return false;
        const eng::PhysicsBody* body = hero->getPhysicsBody();
        // Standing still, or riding a sinking platform down at a unit a frame.
        if (!body || std::fabs(body->getVelocity().y) > kStandingSpeed) return false;
        return std::fabs(target->getPositionY() - game.getTargetPlatformY()) < 0.5f;
    }

    /// Frames to hold, from the rise the bot wants and its hand's error.
    int judgeHold(const Game& game, eng::Size visible) {
        const eng::Sprite* hero = game.getHero();
        const eng::Sprite* target = game.getTargetPlatform();
        const eng::Sprite* world = game.getWorldNode();
        const float feet = hero->getPositionY();
        const float heroH = game.getHeroSize().height;
        // Rise for the hero's top to reach the sensor line, and for it to touch the top spikes' body.
        const float clear = game.getTargetPlatformY() + target->getContentSize().height - kSensorSlack - feet;
        float ceiling = clear + 1000;
        if (const eng::Sprite* spikes = game.getTopSpikes()) {
            const float bodyBottom = visible.height + kSpikesTopAbove - spikes->getContentSize().height / 2;
            ceiling = world->convertToNodeSpace({0, bodyBottom}).y - heroH - feet;
        }
        // The platform under the hero keeps sinking while the finger is down: about a unit a frame.
        const bool sinking = game.isSinking();
        const float room = std::max(0.0f, ceiling - clear);
        // Room to spare above the platform, but not so much that a long hold reaches the spikes.
        const float low = std::min(kMinClearance, room / 2);
        const float high = std::max(room - kMinClearance, room / 2);
        const float aim = clear + std::min(std::max(room * kAimShare, low), high);

        int frames = 1;
        while (frames < 50 && riseOf(frames) < aim + (sinking ? static_cast<float>(frames + 1) : 0)) ++frames;

        std::bernoulli_distribution slip(kSlipChance);
        std::normal_distribution<float> hand(0, slip(random_) ? kSlipSpread : kHoldSpread);
        const float held = static_cast<float>(frames) * (1 + hand(random_));
        return std::max(1, static_cast<int>(std::lround(held)));
    }

    static float riseOf(int frames) {
        return Game::riseForSpeed(Game::jumpSpeedForHold(static_cast<float>(frames) / bot::kFramesPerSecond));
    }

    std::mt19937 random_;
    bool holding_ = false;
    int holdFrames_ = 0;
    int heldFrames_ = 0;
    int lookFrames_ = -1;
    int sinceTouch_ = 1000;
};

}  // namespace

std::unique_ptr<Autoplayer> makePixelJumpAutoplayer() { return std::make_unique<PixelJumpAutoplayer>(); }

}  // namespace octotap
