// The bot of "Deda Zarer": it watches the four arms and swipes towards the enemy closest to the hero once
// that enemy is a step away, as a player would, with a player's reaction time. In power mode it fires the
// burst as soon as an enemy comes within its reach.
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/Ref.h"
#include "games/SwipeFistGameScene.h"
#include "harness/Autoplayer.h"
#include "harness/BotKit.h"

namespace octotap {
namespace {

using Game = SwipeFistGameScene;

// Where the bot's finger lands and how far one swipe moves it (well past the 20-unit threshold).
constexpr float kFingerY = 480;
constexpr float kSwipeLength = 90;
constexpr int kFingerId = 0;

// An enemy is worth a strike once it is this close along its arm (it stands one step away, 150 to 170
// units, and a slash reaches about 90 units either side of its own centre).
constexpr float kStrikeReach = 215;
// A burst grows from 160 to 320 units around the hero in half a second.
constexpr float kBurstReach = 260;

// Reaction time, frames of 1/60 s, from the moment an enemy comes within reach until the finger moves:
// 0.2 to 0.35 s, and now and then a moment's distraction on top.
constexpr int kReactionMinFrames = human::kReactionFrames;
constexpr int kReactionMaxFrames = human::kReactionFrames + 9;
constexpr double kDistractedChance = 0.06;
constexpr int kDistractionMaxFrames = 24;
// A swipe goes down, moves and lifts in three frames; the next one goes down no sooner than the touch gap
// after this one did, more when the hand is slow.
constexpr int kSwipeFrames = 2;
constexpr int kRecoveryFrames = human::kTouchGapFrames - kSwipeFrames;
constexpr int kRecoverySlackFrames = 4;
// A swipe is never quite straight, and now and then it goes the wrong way in the hurry.
constexpr float kAimJitterRadians = 0.35f;
constexpr double kWrongSwipeChance = 0.03;

class SwipeFistAutoplayer final : public GameBot<Game> {
public:
    SwipeFistAutoplayer() : random_(static_cast<uint32_t>(eng::Clock::nowSeconds())) {}

    void play(eng::Director& director, Game& game) override {
        ++frame_;

        // A swipe under way: the finger went down last frame, it moves now and lifts on the next.
        if (phase_ == Phase::Down) {
            director.queueTouch(eng::TouchPhase::Move, kFingerId, fingerStart_ + swipeDelta_);
            phase_ = Phase::Moved;
            return;
        }
        if (phase_ == Phase::Moved) {
            director.queueTouch(eng::TouchPhase::Up, kFingerId, fingerStart_ + swipeDelta_);
            phase_ = Phase::Idle;
            readyFrame_ = frame_ + static_cast<uint64_t>(kRecoveryFrames + std::uniform_int_distribution<int>(
                                                                               0, kRecoverySlackFrames)(random_));
            return;
        }
        if (game.isGameOver() || frame_ < readyFrame_) return;

        forgetGone();
        const eng::Vec2 home = game.getHeroHome();
        const float reach = game.isPowerMode() ? kBurstReach : kStrikeReach;
        // Indices into seen_, which noticing may grow.
        bool found = false;
        size_t target = 0;
        float targetDistance = 0;
        for (eng::Sprite* enemy : game.getEnemies()) {
            if (Game::isKnockedAway(enemy)) continue;
            const uint32_t side = Game::enemySide(enemy);
            const float d = distanceAlongArm(side, enemy->getPosition(), home);
            if (d > reach || d < 0) continue;
            const size_t seen = notice(enemy, side);
            if (frame_ < seen_[seen].actFrame) continue;
            if (!found || d < targetDistance) {
                found = true;
                target = seen;
                targetDistance = d;
            }
        }
        if (!found) return;

        fingerStart_ = game.toScreen({game.getHeroHome().x, kFingerY});
        swipeDelta_ = aimed(seen_[target].side) * kSwipeLength;
        director.queueTouch(eng::TouchPhase::Down, kFingerId, fingerStart_);
        phase_ = Phase::Down;
        // Once struck at, an enemy gets a fresh look before the bot tries it again.
        seen_[target].actFrame = frame_ + reaction();
    }

private:
    enum class Phase { Idle, Down, Moved };
    struct Seen {
        eng::Ref<eng::Node> enemy;
        uint32_t side = 0;
        uint64_t actFrame = 0;
    };

    static float distanceAlongArm(uint32_t side, eng::Vec2 p, eng::Vec2 home) {
        switch (side) {
            case Game::kEnemyFromAbove:
                return p.y - home.y;
            case Game::kEnemyFromBelow:
                return home.y - p.y;
            case Game::kEnemyFromLeft:
                return home.x - p.x;
            case Game::kEnemyFromRight:
                return p.x - home.x;
            default:
                return -1;
        }
    }
    static eng::Vec2 towards(uint32_t side) {
        switch (side) {
            case Game::kEnemyFromAbove:
                return {0, 1};
            case Game::kEnemyFromBelow:
                return {0, -1};
            case Game::kEnemyFromLeft:
                return {-1, 0};
            default:
                return {1, 0};
        }
    }

    uint64_t reaction() {
        int frames = std::uniform_int_distribution<int>(kReactionMinFrames, kReactionMaxFrames)(random_);
        if (chance(kDistractedChance)) frames += std::uniform_int_distribution<int>(1, kDistractionMaxFrames)(random_);
        return static_cast<uint64_t>(frames);
    }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }
    /// The swipe's direction as the hand makes it: off the arm by a little, and seldom a quarter turn off.
    eng::Vec2 aimed(uint32_t side) {
        eng::Vec2 d = towards(side);
        if (chance(kWrongSwipeChance)) d = chance(0.5) ? eng::Vec2{-d.y, d.x} : eng::Vec2{d.y, -d.x};
        const float a = std::uniform_real_distribution<float>(-kAimJitterRadians, kAimJitterRadians)(random_);
        return {d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a)};
    }

    /// The index of the bot's memory of this enemy; a newly seen one is acted on after a reaction time.
    size_t notice(eng::Sprite* enemy, uint32_t side) {
        for (size_t i = 0; i < seen_.size(); ++i)
            if (seen_[i].enemy.get() == enemy) return i;
        seen_.push_back({eng::Ref<eng::Node>(enemy), side, frame_ + reaction()});
        return seen_.size() - 1;
    }
    void forgetGone() {
        std::erase_if(seen_, [](const Seen& s) { return !s.enemy; });
    }

    std::minstd_rand random_;
    std::vector<Seen> seen_;
    uint64_t frame_ = 0;
    uint64_t readyFrame_ = 0;
    Phase phase_ = Phase::Idle;
    eng::Vec2 fingerStart_, swipeDelta_;
};

}  // namespace

std::unique_ptr<Autoplayer> makeSwipeFistAutoplayer() { return std::make_unique<SwipeFistAutoplayer>(); }

}  // namespace octotap
