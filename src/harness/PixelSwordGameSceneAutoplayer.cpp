#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/base/Clock.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Director.h"
#include "engine/scene/Ref.h"
#include "games/PixelSwordGameScene.h"
#include "harness/Autoplayer.h"
#include "harness/BotKit.h"

namespace octotap {

namespace {

// Plays as a good human would: it watches a new enemy for a reaction time before acting on it, then picks
// the moment to tap so that the leap meets the enemy where its patrol crosses the hero's line, and taps at
// that moment give or take a small timing error (now and then a bigger slip, which can cost the run). It
// foresees the leap as the game runs it: the squash, then straight up at the leap speed under the world's
// gravity, from wherever the hero is by then (standing, or falling back after a kill), so quick taps
// after landing keep combos going.
class PixelSwordAutoplayer final : public GameBot<PixelSwordGameScene> {
public:
    PixelSwordAutoplayer() : rng_(static_cast<uint32_t>(eng::Clock::nowSeconds()) * bot::kSeedSpread + 1) {}

    void play(eng::Director& director, PixelSwordGameScene& game) override {
        ++frame_;
        if (game.isDead()) return;
        eng::Sprite* hero = game.getHero();
        const PixelSwordGameScene::Patrol& patrol = game.getPatrol();
        eng::Sprite* enemy = patrol.node.get();
        if (!hero || !enemy || !hero->getPhysicsBody()) return;

        if (enemy != watched_.get()) {
            // Something new: it is noticed only after a reaction time, and any plan made is void.
            watched_ = eng::Ref<eng::Sprite>(enemy);
            noticedAt_ = frame_ + reactionFrames();
            tapAt_ = -1;
            lastEnemyX_ = enemy->getPositionX();
            return;
        }
        const float ex = enemy->getPositionX();
        const float moved = ex - lastEnemyX_;
        lastEnemyX_ = ex;
        if (moved != 0) direction_ = moved > 0 ? 1 : -1;

        if (tapAt_ >= 0) {
            if (frame_ >= tapAt_) tap(director);
            return;
        }
        if (frame_ < noticedAt_ || frame_ - lastTap_ < kMinTapGapFrames) return;
        // Wait for the patrol itself (not the entry), and for the outcome of the last leap.
        if (std::fabs(enemy->getPositionY() - patrol.y) > 0.5f || direction_ == 0) return;
        const float vy = hero->getPhysicsBody()->getVelocity().y;
        if (vy > 1) return;

        const int lead = bestTapFrame(game, *hero, *enemy, patrol);
        if (lead < 0) return;
        tapAt_ = frame_ + std::max(0, lead + timingError());
        if (frame_ >= tapAt_) tap(director);
    }

private:
    static constexpr int kTouchId = 7;
    static constexpr float kGravity = 5000;
    // A quick human's reaction: 0.22 s to 0.37 s.
    static constexpr int kMinReactionFrames = human::kReactionFrames + 1;
    static constexpr int kReactionSpreadFrames = 10;
    // Never two taps within the touch gap, with a frame to spare.
    static constexpr int kMinTapGapFrames = human::kTouchGapFrames + 1;
    // Frames of play looked ahead for the moment to tap.
    static constexpr int kHorizonFrames = 150;
    // A moment is only taken when the taps a few frames early or late would hit as well.
    static constexpr int kSafeFrames = 2;

    void tap(eng::Director& director) {
        const eng::Size v = director.getVisibleSize();
        const eng::Vec2 at{v.width / 2, v.height / 3};
        director.queueTouch(eng::TouchPhase::Down, kTouchId, at);
        director.queueTouch(eng::TouchPhase::Up, kTouchId, at);
        lastTap_ = frame_;
        tapAt_ = -1;
        // The next plan waits for this leap's outcome (a kill shows a new enemy; a landing comes back here).
        noticedAt_ = frame_ + kMinTapGapFrames + 12;
    }

    /// Frames from now to the middle of the first run of tap moments that hit, or -1 when none is near.
    int bestTapFrame(const PixelSwordGameScene& game, const eng::Sprite& hero, const eng::Sprite& enemy,
                     const PixelSwordGameScene::Patrol& patrol) const {
        const eng::Size v = game.getPlaySize();
        Scene s;
        s.left = v.width / 6;
        s.right = 5 * v.width / 6;
        s.speed = static_cast<float>(static_cast<double>(s.right - s.left) / patrol.legSeconds);
        const float span = s.right - s.left;
        const float along = enemy.getPositionX() - s.left;
        s.phase = direction_ > 0 ? along : 2 * span - along;
        s.enemyY = patrol.y;
        s.enemyR = enemy.getContentSize().width / 2;
        const eng::Size hs = hero.getContentSize();
        s.bodyX = hero.getPositionX() - hs.width / 4;
        s.bodyHalfW = hs.width / 8;
        s.heroH = hs.height;
        s.heroY = hero.getPositionY();
        s.heroVy = hero.getPhysicsBody()->getVelocity().y;
        s.floor = game.getPlatformTop();
        s.ceiling = game.getTopSpikesBottom();

        int runStart = -1;
        for (int k = 0; k < kHorizonFrames; ++k) {
            if (hits(s, k)) {
                if (runStart < 0) runStart = k;
            } else if (runStart >= 0) {
                if (k - runStart >= 2 * kSafeFrames + 1) return (runStart + k - 1) / 2;
                runStart = -1;
            }
        }
        return -1;
    }

    struct Scene {
        float left = 0, right = 0, speed = 0, phase = 0;
        float enemyY = 0, enemyR = 0;
        float bodyX = 0, bodyHalfW = 0, heroH = 0, heroY = 0, heroVy = 0;
        float floor = 0, ceiling = 0;
    };

    [[nodiscard]] static float enemyX(const Scene& s, float t) {
        const float span = s.right - s.left;
        float p = std::fmod(s.phase + s.speed * t, 2 * span);
        if (p < 0) p += 2 * span;
        return s.left + (p <= span ? p : 2 * span - p);
    }

    /// Would a tap `k` frames from now meet the enemy before the hero reaches the top spikes?
    [[nodiscard]] static bool hits(const Scene& s, int k) {
        // Until the leap: the hero falls back (or stands) on the platform.
        const float leapAt = static_cast<float>(k) * bot::kFrameSeconds + PixelSwordGameScene::kSquashSeconds;
        float y = s.heroY, vy = s.heroVy;
        const float dt = bot::kFrameSeconds / 2;
        for (float t = 0; t < leapAt; t += dt) {
            vy -= kGravity * dt;
            y += vy * dt;
            if (y <= s.floor) {
                y = s.floor;
                vy = 0;
            }
        }
        vy = PixelSwordGameScene::kLeapSpeed;
        for (float t = leapAt; y + s.heroH < s.ceiling && vy > -1000; t += dt) {
            const float ex = enemyX(s, t);
            const float nx = std::clamp(ex, s.bodyX - s.bodyHalfW, s.bodyX + s.bodyHalfW);
            const float ny = std::clamp(s.enemyY, y, y + s.heroH);
            const float dx = ex - nx, dy = s.enemyY - ny;
            // A little inside the enemy's edge, as a careful player aims.
            const float reach = s.enemyR * 0.8f;
            if (dx * dx + dy * dy < reach * reach) return true;
            vy -= kGravity * dt;
            y += vy * dt;
        }
        return false;
    }

    int reactionFrames() { return kMinReactionFrames + static_cast<int>(next() % (kReactionSpreadFrames + 1)); }
    /// Frames early (negative) or late: a spread of about 65 ms, and now and then a slip of up to 0.25 s.
    int timingError() {
        if (next() % 100 < 6) return static_cast<int>(next() % 31) - 15;
        int e = 0;
        for (int i = 0; i < 4; ++i) e += static_cast<int>(next() % 7) - 3;
        return e;
    }
    uint32_t next() {
        rng_ = rng_ * 1664525u + 1013904223u;
        return rng_ >> 8;
    }

    uint32_t rng_;
    long long frame_ = 0;
    long long noticedAt_ = 0;
    long long lastTap_ = -1000;
    long long tapAt_ = -1;
    eng::Ref<eng::Sprite> watched_;
    float lastEnemyX_ = 0;
    int direction_ = 0;
};

}  // namespace

std::unique_ptr<Autoplayer> makePixelSwordAutoplayer() { return std::make_unique<PixelSwordAutoplayer>(); }

}  // namespace octotap
