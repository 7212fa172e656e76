// The bot of "Vovaza Vivu". It watches the ball and the dragons as a player does and plays a few frames
// ahead of what it sees: a decision is carried out no sooner than a reaction time after it is made. It
// climbs (holds the finger through a high jump, and on through further landings while the floors above are
// clear) when the floor above is safe to land on, hops over a dragon coming along its own floor with a
// short tap, and otherwise waits for the dragons to pass. Whether a move is safe it finds by playing the
// next second or two forward in its head, frame by frame as the game runs them: the finger first, then the
// ball's one-frame roll and the dragons' walk, then the update (edge turns, floors turning solid, the push
// of a held jump), then gravity and the landings. Its eye and hand are a person's: the dragons' speeds and
// reach are misjudged a little, the finger goes down a frame or two early or late, taps vary in length, and
// now and then its attention slips and a press comes late.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Director.h"
#include "games/DragonBallGameScene.h"
#include "harness/Autoplayer.h"
#include "harness/BotKit.h"

namespace octotap {
namespace {

using Game = DragonBallGameScene;

constexpr int kFingerId = 0;
// The finger lands this many frames off the planned one (a plan must be safe for all of them).
constexpr int kJitterEarly = 1, kJitterLate = 2;
// Frames between a decision and the finger going down: a reaction time even when the finger comes early.
constexpr int kReactionMin = human::kReactionFrames + kJitterEarly, kReactionMax = kReactionMin + 6;
// Frames planned between two presses: more than the touch gap even when the finger comes early.
constexpr int kMinPressGap = human::kTouchGapFrames + kJitterEarly + 1;
// A short tap lasts this many frames (well under the 0.2 s that would make it high).
constexpr int kTapMin = 3, kTapMax = 8;
// A climbing finger lets go this many frames after its last jump started (after the push, before landing).
constexpr int kReleaseMin = 18, kReleaseMax = 32;
// Floors climbed in one hold at most.
constexpr int kMaxChain = 3;
// After a landing the plan must stay safe this long with the finger off, so there is time to decide again.
constexpr int kSafeAfterLanding = 24;
// After a plan, the ball must be able to wait this long or find a press within it.
constexpr int kEscapeWait = 50;
// Frames played forward for a plan, at most.
constexpr int kHorizon = 240;
// Waiting is fine while the first danger is further away than this (frames after the reaction time).
constexpr int kWaitComfort = 30;
// How far from a dragon's box the bot wants the ball, design units, and the spread of its misjudgement.
constexpr float kMargin = 10, kMarginSpread = 8;
// Further ahead the bot is less sure: the margin grows by this much a frame.
constexpr float kMarginGrowth = 0.1f;
// A dragon's speed is misjudged by up to this share.
constexpr float kSpeedError = 0.02f;
// Chance per decision that attention slips: the press comes this many frames late, unchecked.
constexpr double kLapseChance = 0.025;
constexpr int kLapseMin = 4, kLapseMax = 9;

using bot::kFrameSeconds;
// Updates a held jump needs before its push: the first whose summed frame time exceeds the hold time.
const int kHighJumpFrames = static_cast<int>(std::lround(Game::kHighJumpHoldSeconds / kFrameSeconds)) + 1;

struct DragonModel {
    float x, y, halfW, halfH, xMin, xMax, step;  // step: units per frame, signed

    /// One frame along the floor, turning at the ends as the patrol does.
    void walk() {
        x += step;
        if (x > xMax) {
            x = 2 * xMax - x;
            step = -step;
        } else if (x < xMin) {
            x = 2 * xMin - x;
            step = -step;
        }
    }
};
struct FloorModel {
    float y;
    bool solid;
};

// A plan: the finger goes down at frame `down` (frames from now, the frame about to run being 0) and lifts
// either at frame `up` or, when `up` < 0, `releaseDelay` frames after the jump that follows `chain` - 1
// landings started.
struct Plan {
    int down = -1;
    int up = -1;
    int chain = 0;
    int releaseDelay = 0;
};

struct Outcome {
    bool dead = false;
    int deathFrame = std::numeric_limits<int>::max();
    int landings = 0;       // landings after the press on a floor not landed on before
    int settledFrame = -1;  // frame the plan was judged complete
    int upFrame = -1;       // frame the finger lifted
};

class World {
public:
    float w = 0, radius = 0, gravity = 5000;
    // The ball.
    float x = 0, y = 0, vy = 0, pendingStep = 0;
    bool right = true, jumping = false, holding = false, high = false, touch = false, resting = false;
    int holdFrames = 0;
    int lastFloor = -1;
    std::vector<FloorModel> floors;
    std::vector<DragonModel> dragons;

    /// Plays `plan` forward. The plan is complete `kSafeAfterLanding` frames after the landing it aims at
    /// (the chain's last, or the tap's) with no dragon touched; a plan without a press runs for `waitFrames`.
    /// When `end` is given it receives the world as it is when the plan is complete.
    [[nodiscard]] Outcome play(const Plan& plan, int waitFrames, float margin, World* end = nullptr) const {
        World s = *this;
        Outcome out;
        const int target = plan.down < 0 ? 0 : std::max(plan.chain, 0);
        int landingsAll = 0, jumpStartedAt = -1, doneAt = -1;
        bool tapLanded = false;
        for (int k = 0; k < kHorizon; ++k) {
            // 1. The finger.
            if (k == plan.down) {
                s.touch = true;
                if (!s.jumping) {
                    s.startJump();
                    jumpStartedAt = k;
                }
            }
            const bool timedUp = plan.up >= 0 && k == plan.up;
            const bool chainUp = plan.up < 0 && plan.down >= 0 && s.touch && k > plan.down &&
                                 landingsAll >= plan.chain - 1 && jumpStartedAt >= 0 &&
                                 k - jumpStartedAt >= plan.releaseDelay;
            if (s.touch && (timedUp || chainUp)) {
                s.touch = false;
                s.holding = false;
                out.upFrame = k;
            }
            // 2. Actions: the roll started last frame, the dragons' walk.
            const float x0 = s.x;
            s.x += s.pendingStep;
            for (DragonModel& d : s.dragons) d.walk();
            // 3. The update.
            const float step = s.jumping ? Game::kAirRollStep : Game::kRollStep;
            s.pendingStep = s.right ? step : -step;
            if (s.x > s.w - s.radius) s.right = false;
            if (s.x < s.radius) s.right = true;
            for (FloorModel& f : s.floors)
                if (!f.solid && f.y < s.y - Game::kSolidBelowBall) f.solid = true;
            if (s.holding && !s.high) {
                ++s.holdFrames;
                if (s.holdFrames >= kHighJumpFrames && s.jumping) {
                    s.high = true;
                    s.holding = false;
                    s.vy = Game::kHighJumpPush;
                }
            }
            // 4. Gravity and landings.
            const float y0 = s.y;
            if (!s.resting) {
                s.vy -= s.gravity * kFrameSeconds;
                s.y += s.vy * kFrameSeconds;
                if (s.vy < 0) {
                    const int f = s.floorCrossed(y0);
                    if (f >= 0) {
                        const bool wasJumping = s.jumping;
                        const bool fresh = s.land(f);
                        ++landingsAll;
                        if (fresh && k > plan.down) ++out.landings;
                        if (s.jumping) jumpStartedAt = k;
                        if (plan.down >= 0 && !tapLanded && wasJumping && plan.chain == 0) tapLanded = true;
                    }
                }
            }
            if (s.touchesDragon(x0, y0, margin + kMarginGrowth * static_cast<float>(k))) {
                out.dead = true;
                out.deathFrame = k;
                return out;
            }
            // Done?
            if (doneAt < 0) {
                if (plan.down < 0 && k + 1 >= waitFrames) doneAt = k;
                if (plan.chain > 0 && out.landings >= target && !s.touch) doneAt = k + kSafeAfterLanding;
                if (plan.chain == 0 && plan.down >= 0 && tapLanded) doneAt = k + kSafeAfterLanding;
            }
            if (doneAt >= 0 && k >= doneAt) {
                out.settledFrame = k;
                if (end) *end = s;
                return out;
            }
        }
        // Ran out of horizon without finishing: a plan that never settles is not safe.
        out.dead = plan.down >= 0;
        out.deathFrame = kHorizon;
        return out;
    }

private:
    void startJump() {
        holdFrames = 0;
        high = false;
        jumping = true;
        holding = true;
        resting = false;
        vy = Game::kJumpSpeed;
    }

    /// The solid floor the ball's bottom went through this frame, or -1.
    [[nodiscard]] int floorCrossed(float yBefore) const {
        for (size_t i = 0; i < floors.size(); ++i) {
            const FloorModel& f = floors[i];
            if (!f.solid) continue;
            if (yBefore - radius >= f.y - 0.5f && y - radius <= f.y) return static_cast<int>(i);
        }
        return -1;
    }

    /// Lands on floor f; true when it is a floor not landed on before.
    bool land(int f) {
        y = floors[static_cast<size_t>(f)].y + radius;
        const bool fresh = f != lastFloor;
        if (!fresh) {
            vy = 0;
            resting = true;
        } else {
            lastFloor = f;
            vy = Game::kLandingBounce;
        }
        high = false;
        jumping = false;
        if (touch) startJump();
        return fresh;
    }

    /// The ball's path this frame (from (x0, y0) to where it is) meets a dragon's box grown by margin.
    [[nodiscard]] bool touchesDragon(float x0, float y0, float margin) const {
        for (const DragonModel& d : dragons) {
            for (int i = 1; i <= 3; ++i) {
                const float t = static_cast<float>(i) / 3;
                const float bx = x0 + (x - x0) * t, by = y0 + (y - y0) * t;
                const float cx = std::clamp(bx, d.x - d.halfW - margin, d.x + d.halfW + margin);
                const float cy = std::clamp(by, d.y - d.halfH - margin, d.y + d.halfH + margin);
                const float dx = bx - cx, dy = by - cy;
                if (dx * dx + dy * dy < radius * radius) return true;
            }
        }
        return false;
    }
};

class DragonBallAutoplayer final : public GameBot<Game> {
public:
    DragonBallAutoplayer() : random_(bot::clockSeed()) {}

    void play(eng::Director& director, Game& game) override {
        const eng::Size v = game.getPlaySize();
        const eng::Vec2 finger = game.toScreen({v.width / 2, v.height * 0.3f});
        if (game.isGameOver()) {
            if (fingerDown_) director.queueTouch(eng::TouchPhase::Up, kFingerId, finger);
            fingerDown_ = false;
            downAt_ = upAt_ = -1;
            return;
        }
        ++frame_;
        noticeDragons(game);

        if (downAt_ >= 0) {
            if (frame_ < downAt_) return;
            director.queueTouch(eng::TouchPhase::Down, kFingerId, finger);
            fingerDown_ = true;
            lastDown_ = frame_;
            downAt_ = -1;
            return;
        }
        if (fingerDown_) {
            if (frame_ >= upAt_) {
                director.queueTouch(eng::TouchPhase::Up, kFingerId, finger);
                fingerDown_ = false;
                upAt_ = -1;
            }
            return;
        }
        decide(game);
    }

private:
    // --- what the bot sees ---

    struct Seen {
        eng::Ref<eng::Sprite> node;
        bot::ReactionClock inView;  // frames on the screen so far, up to the reaction time
        float speedFactor;          // how much faster (or slower) than it is the bot takes this dragon to be
    };

    void noticeDragons(Game& game) {
        std::erase_if(seen_, [](const Seen& s) { return !s.node; });
        for (const Game::Floor& f : game.getFloors()) {
            eng::Sprite* d = f.dragon.get();
            if (!d) continue;
            auto it = std::find_if(seen_.begin(), seen_.end(), [&](const Seen& s) { return s.node.get() == d; });
            if (it == seen_.end())
                it = seen_.insert(seen_.end(), {eng::Ref<eng::Sprite>(d), bot::ReactionClock(kReactionMin),
                                                1 + uniform(-kSpeedError, kSpeedError)});
            it->inView.tick();
        }
    }

    /// The game as the bot's model of it; false when there is nothing to play yet.
    bool readWorld(Game& game, World& m) const {
        eng::Sprite* ball = game.getBall();
        eng::PhysicsBody* body = ball ? ball->getPhysicsBody() : nullptr;
        if (!body) return false;
        const eng::Size v = game.getPlaySize();
        const float h = v.height;
        m.w = v.width;
        m.radius = ball->getContentSize().width / 2;
        m.gravity = -Game::frameValues().gravity.y;
        m.x = ball->getPositionX();
        m.y = ball->getPositionY();
        m.vy = body->getVelocity().y;
        m.pendingStep = game.getLastRollStep();
        m.right = game.isMovingRight();
        m.jumping = game.isJumping();
        m.holding = game.isHolding();
        m.high = game.isHighJump();
        m.touch = game.isTouchDown();
        m.holdFrames = static_cast<int>(std::lround(game.getHoldTimer() / kFrameSeconds));
        m.lastFloor = -1;
        m.floors.clear();
        m.dragons.clear();
        for (const Game::Floor& f : game.getFloors()) {
            eng::Sprite* node = f.node.get();
            // A floor that gives under a landing is back on its line a moment later.
            const float y = h / 3 + std::round((node->getPositionY() - h / 3) / (h / 4)) * (h / 4);
            if (node == game.getLastFloor()) m.lastFloor = static_cast<int>(m.floors.size());
            m.floors.push_back({y, node->getPhysicsBody() != nullptr});
            eng::Sprite* d = f.dragon.get();
            if (!d || f.crossingSeconds <= 0) continue;
            auto it = std::find_if(seen_.begin(), seen_.end(), [&](const Seen& s) { return s.node.get() == d; });
            if (it == seen_.end() || !it->inView.noticed()) {
                // A dragon the bot has not had time to take in, near enough to matter: it looks first.
                if (d->getPositionY() < m.y + 3 * h / 4) return false;
                continue;
            }
            const eng::Size ds = d->getContentSize();
            const float speed = (m.w - ds.width) / f.crossingSeconds * kFrameSeconds * it->speedFactor;
            m.dragons.push_back({d->getPositionX(), d->getPositionY(), ds.width * 0.4f, ds.height * 0.25f, ds.width / 2,
                                 m.w - ds.width / 2, d->isFlippedX() ? -speed : speed});
        }
        if (m.lastFloor >= 0) {
            const float rest = m.floors[static_cast<size_t>(m.lastFloor)].y + m.radius;
            m.resting = !m.jumping && std::fabs(m.vy) < 20 && std::fabs(m.y - rest) < 6;
            if (m.resting) {
                m.y = rest;
                m.vy = 0;
            }
        }
        return true;
    }

    // --- deciding ---

    void decide(Game& game) {
        World m;
        if (!readWorld(game, m)) return;
        // In the air: nothing to decide until the ball is down.
        if (m.jumping) return;
        if (reaction_ < 0) startEpisode();
        const int earliest = std::max(reaction_, static_cast<int>(lastDown_ + kMinPressGap - frame_));

        // Climb, through as many floors as are clear.
        for (int chain = kMaxChain; chain >= 1; --chain) {
            Plan p{earliest, -1, chain, releaseDelay_};
            if (good(m, p)) return commit(m, p);
        }
        const Outcome wait = m.play(Plan{}, earliest + kWaitComfort + 10, margin_);
        if (!wait.dead || wait.deathFrame > earliest + kWaitComfort) return;
        // A dragon is coming: the first press before it arrives that gets the ball past it, a hop or a climb.
        const int last = std::max(earliest, wait.deathFrame - 1);
        auto presses = [&](int k) {
            return std::array<Plan, 3>{Plan{k, k + tapFrames_, 0, 0}, Plan{k, -1, 1, releaseDelay_},
                                       Plan{k, -1, 2, releaseDelay_}};
        };
        for (int k = earliest; k <= last; ++k)
            for (const Plan& p : presses(k))
                if (good(m, p)) return commit(m, p);
        // None leaves a way out afterwards: one that at least gets past this dragon, whatever the finger's error;
        // failing that, the press that keeps the ball alive longest.
        for (int k = earliest; k <= last; ++k)
            for (const Plan& p : presses(k))
                if (safeWithJitter(m, p)) return commit(m, p);
        Plan best = presses(earliest)[0];
        int bestDeath = -1;
        for (int k = earliest; k <= last; ++k)
            for (const Plan& p : presses(k)) {
                const Outcome o = m.play(p, 0, margin_);
                if (o.deathFrame > bestDeath) {
                    bestDeath = o.deathFrame;
                    best = p;
                }
            }
        commit(m, best);
    }

    /// Safe whatever the finger's small error, and leaving the ball where it can still get out of the way.
    bool good(const World& m, const Plan& p) const {
        if (!safeWithJitter(m, p)) return false;
        World end;
        if (m.play(p, 0, margin_, &end).dead) return false;
        return canEscape(end);
    }

    /// From `s` the ball can wait a while, or hop or climb out of the way of what is coming.
    bool canEscape(const World& s) const {
        if (!s.play(Plan{}, kEscapeWait, margin_).dead) return true;
        for (int k = kJitterEarly; k < kEscapeWait; k += 2) {
            if (safeWithJitter(s, Plan{k, k + tapFrames_, 0, 0})) return true;
            if (safeWithJitter(s, Plan{k, -1, 1, releaseDelay_})) return true;
        }
        return false;
    }

    bool safeWithJitter(const World& m, const Plan& p) const {
        for (int j = -kJitterEarly; j <= kJitterLate; ++j) {
            Plan q = p;
            q.down += j;
            if (q.up >= 0) q.up += j;
            if (m.play(q, 0, margin_).dead) return false;
        }
        return true;
    }

    void commit(const World& m, const Plan& p) {
        int jitter = std::uniform_int_distribution<int>(-kJitterEarly, kJitterLate)(random_);
        if (std::bernoulli_distribution(kLapseChance)(random_))
            jitter = std::uniform_int_distribution<int>(kLapseMin, kLapseMax)(random_);
        int up = p.up;
        if (up < 0) {
            const Outcome o = m.play(p, 0, margin_);
            up = o.upFrame >= 0 ? o.upFrame : p.down + releaseDelay_;
            up += std::uniform_int_distribution<int>(-1, 2)(random_);
        }
        // Frame offsets are counted from the frame about to run, which is frame_ here.
        downAt_ = frame_ + p.down + jitter;
        upAt_ = frame_ + up + jitter;
        if (upAt_ <= downAt_) upAt_ = downAt_ + 1;
        reaction_ = -1;
    }

    void startEpisode() {
        reaction_ = std::uniform_int_distribution<int>(kReactionMin, kReactionMax)(random_);
        tapFrames_ = std::uniform_int_distribution<int>(kTapMin, kTapMax)(random_);
        releaseDelay_ = std::uniform_int_distribution<int>(kReleaseMin, kReleaseMax)(random_);
        margin_ = kMargin + uniform(-kMarginSpread, kMarginSpread);
    }

    float uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(random_); }

    std::mt19937 random_;
    std::vector<Seen> seen_;
    long frame_ = 0;
    long downAt_ = -1, upAt_ = -1;
    long lastDown_ = -1000;
    bool fingerDown_ = false;
    // The current decision's reaction time, tap length, release and margin (-1: none drawn yet).
    int reaction_ = -1;
    int tapFrames_ = kTapMin;
    int releaseDelay_ = kReleaseMin;
    float margin_ = kMargin;
};

}  // namespace

std::unique_ptr<Autoplayer> makeDragonBallAutoplayer() { return std::make_unique<DragonBallAutoplayer>(); }

}  // namespace octotap
