// The bot of "Zavi Zav": it plans a second of flight at a time. Every few frames it plays out in its head
// the futures that start with a tap to the left, a tap to the right or a short wait, each followed by a
// couple of later taps, flying the creature as the game does (a launch replaces the velocity, gravity pulls,
// the creature wraps at the sides, the view only climbs), and picks the start of the best one: coins and,
// when the gauge runs low, pill bottles are worth reaching, enemies and the bottom edge are to be avoided,
// and height is progress.
//
// Its eyes and hands are a player's: a course object is noticed only a while after it scrolls into view,
// an enemy's patrol is judged from where it was a reaction time ago, each object's place is misjudged a
// little, two taps are never closer than 0.15 s, a decided tap lands a frame or two late now and then, and
// once in a while the player hesitates for a moment. So the runs differ, and each of the three endings
// comes now and then.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <random>
#include <vector>

#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Director.h"
#include "games/ComeFlyGameScene.h"
#include "harness/Autoplayer.h"
#include "harness/BotKit.h"

namespace octotap {
namespace {

using Game = ComeFlyGameScene;

constexpr int kFingerId = 5;
// Frames an object must have been in view before the bot takes it into account (0.2 s and a bit more).
constexpr int kNoticeMinFrames = human::kReactionFrames;
constexpr int kNoticeMaxFrames = kNoticeMinFrames + 8;
// An enemy's motion is judged from where it was this many frames ago (a reaction time).
constexpr int kEnemyLagFrames = human::kReactionFrames;
// Never two taps closer than the touch gap, plus a little.
constexpr int kMinTapGapFrames = human::kTouchGapFrames + 1;
// A planned future: how far it looks ahead, and how often the plan is made again.
constexpr int kHorizon = 60;
constexpr int kReplanFrames = 2;
// Misjudged places and reaches, design units.
constexpr float kPlaceError = 18;
constexpr float kEnemyMargin = 14;
// Chance per frame of a moment's hesitation (about one every eleven seconds), and its length in frames.
constexpr float kHesitationPerFrame = 0.0015f;
constexpr int kHesitationMinFrames = 12;
constexpr int kHesitationMaxFrames = 40;

class ComeFlyAutoplayer final : public GameBot<Game> {
public:
    ComeFlyAutoplayer() : random_(bot::clockSeed()) {}

    void play(eng::Director& director, Game& game) override {
        if (game.isGameOver()) return;
        eng::Sprite* hero = game.getHero();
        eng::Node* world = game.getWorldNode();
        if (!hero || !world || !hero->getPhysicsBody()) return;
        ++frame_;
        const eng::Size v = game.getPlaySize();
        w_ = v.width;
        h_ = v.height;
        columnLeft_ = game.getPlayColumn().left;
        look(game, *hero, *world);

        if (pendingTap_ && frame_ >= pendingAt_) {
            tap(director, pendingLeft_);
            pendingTap_ = false;
            return;
        }
        if (pendingTap_) return;
        if (frame_ < hesitateUntil_) return;
        if (chance(kHesitationPerFrame)) {
            hesitateUntil_ = frame_ + uniform(kHesitationMinFrames, kHesitationMaxFrames);
            return;
        }
        // The first tap comes after a look at the course, like a player's.
        if (!game.isFlying() && frame_ < startAfter_) return;
        if (frame_ - lastTap_ < kMinTapGapFrames) return;
        if (frame_ % kReplanFrames != 0) return;

        const Choice c = plan();
        if (c == Choice::Wait) return;
        const bool left = c == Choice::Left;
        // Most taps land when meant; some a frame or two late.
        const int late = chance(0.25f) ? uniform(1, 2) : 0;
        if (late == 0) {
            tap(director, left);
        } else {
            pendingTap_ = true;
            pendingLeft_ = left;
            pendingAt_ = frame_ + late;
        }
    }

private:
    enum class Choice { Wait, Left, Right };
    enum class Kind { Coin, Pill, Enemy };

    struct Seen {
        eng::Ref<eng::Node> node;
        Kind kind = Kind::Coin;
        long long firstInView = -1;
        int noticeFrames = 0;
        eng::Vec2 error;
        std::deque<eng::Vec2> trail;  // recent places of an enemy, newest last
    };
    struct Thing {
        Kind kind;
        float x, y, vx, vy, reach;
    };
    struct State {
        float x, y, vx, vy, camera, energy;
    };

    void tap(eng::Director& director, bool left) {
        const eng::Vec2 at{columnLeft_ + (left ? w_ * 0.25f + jitter(60) : w_ * 0.75f + jitter(60)),
                           h_ * 0.3f + jitter(80)};
        director.queueTouch(eng::TouchPhase::Down, kFingerId, at);
        director.queueTouch(eng::TouchPhase::Up, kFingerId, at);
        lastTap_ = frame_;
    }

    /// Reads what a player sees now.
    void look(Game& game, eng::Sprite& hero, eng::Node& world) {
        const eng::Vec2 p = hero.getPosition();
        const eng::Vec2 vel = hero.getPhysicsBody()->getVelocity();
        const float camera = -world.getPositionY();
        now_ = {p.x, p.y, vel.x, vel.y, camera, game.getEnergy()};
        flying_ = game.isFlying();
        const eng::Size size = hero.getContentSize();
        halfW_ = size.width / 2;
        halfH_ = size.height / 2;
        if (startAfter_ < 0) startAfter_ = frame_ + uniform(20, 45);

        std::erase_if(seen_, [](const Seen& s) { return !s.node; });
        for (eng::Node* n : world.getChildren()) {
            const eng::PhysicsBody* b = n->getPhysicsBody();
            if (!b) continue;
            const uint32_t cat = b->getCategoryBitmask();
            Kind kind;
            if (cat == Game::kCoinCategory)
                kind = Kind::Coin;
            else if (cat == Game::kPillCategory)
                kind = Kind::Pill;
            else if (cat == Game::kEnemyCategory)
                kind = Kind::Enemy;
            else
                continue;
            auto it = std::find_if(seen_.begin(), seen_.end(), [&](const Seen& s) { return s.node.get() == n; });
            if (it == seen_.end()) {
                Seen s;
                s.node = eng::Ref(n);
                s.kind = kind;
                s.noticeFrames = uniform(kNoticeMinFrames, kNoticeMaxFrames);
                s.error = {jitter(kPlaceError), jitter(kPlaceError)};
                it = seen_.insert(seen_.end(), std::move(s));
            }
            const float screenY = n->getPositionY() - camera;
            if (it->firstInView < 0 && screenY < h_ + 40 && screenY > -40) it->firstInView = frame_;
            if (kind == Kind::Enemy) {
                it->trail.push_back(n->getPosition());
                if (it->trail.size() > kEnemyLagFrames + 8) it->trail.pop_front();
            }
        }

        things_.clear();
        for (const Seen& s : seen_) {
            if (s.firstInView < 0 || frame_ - s.firstInView < s.noticeFrames) continue;
            eng::Node* n = s.node.get();
            if (!n) continue;
            Thing t{s.kind, n->getPositionX() + s.error.x, n->getPositionY() + s.error.y, 0, 0, Game::kPickupRadius};
            if (s.kind == Kind::Enemy) {
                t.reach = Game::kEnemyBox / 2 + kEnemyMargin;
                // Where it was a reaction time ago, and how it was moving then, carried on to now.
                const size_t count = s.trail.size();
                if (count > kEnemyLagFrames + 4) {
                    const eng::Vec2 then = s.trail[count - 1 - kEnemyLagFrames];
                    const eng::Vec2 before = s.trail[count - 1 - kEnemyLagFrames - 4];
                    const eng::Vec2 speed = (then - before) * (1.0f / 4.0f);
                    t.vx = speed.x;
                    t.vy = speed.y;
                    t.x = then.x + speed.x * kEnemyLagFrames + s.error.x * 0.5f;
                    t.y = then.y + speed.y * kEnemyLagFrames + s.error.y * 0.5f;
                }
            }
            // Only what the next second of flight can reach matters.
            if (t.y < now_.y - 900 || t.y > now_.y + 1100) continue;
            things_.push_back(t);
        }
    }

    /// The best first move: the best future that starts with it.
    Choice plan() {
        foresee();
        double best = -1e18;
        Choice choice = Choice::Wait;
        for (Choice first : {Choice::Left, Choice::Right}) {
            const double v = bestAfter(first == Choice::Left ? -1 : 1, 0);
            if (v > best) {
                best = v;
                choice = first;
            }
        }
        // Waiting: the first tap of the future comes a little later (and a new plan is made before then).
        double wait = -1e18;
        for (int delay : {6, 12, 20, 30})
            for (int side : {-1, 1}) wait = std::max(wait, bestAfter(side, delay));
        // The first tap is not put off: the player has had a look at the course already.
        if (!flying_) return choice;
        return wait >= best ? Choice::Wait : choice;
    }

    /// One future in flight after `frame` of its frames: the creature, what it has taken and how close it
    /// came to an enemy. A future that has crashed keeps the rating it crashed with.
    struct Flight {
        State s;
        bool flying = false;
        uint32_t taken = 0;  // bit i: things_[i] reached (at most kMaxThings are looked at)
        int coins = 0;
        float clearance = 400;
        int frame = 0;
        bool crashed = false;
        double crashValue = 0;
    };
    static constexpr size_t kMaxThings = 32;

    /// The best future whose first tap is to `side` at frame `at`, with up to two later taps. Futures that
    /// begin with the same taps fly the same way until they part, so each shared stretch is flown once and
    /// copied at the tap where they part.
    [[nodiscard]] double bestAfter(int side, int at) const {
        Flight first{now_, flying_};
        flyUntil(first, at);
        launch(first, side, at);
        double best = rateFlownOut(first);
        Flight beforeSecond = first;
        for (int gap2 : {14, 20, 27, 35}) {
            const int second = at + gap2;
            flyUntil(beforeSecond, second);
            for (int s2 : {-1, 1}) {
                Flight two = beforeSecond;
                launch(two, s2, second);
                best = std::max(best, rateFlownOut(two));
                Flight beforeThird = two;
                for (int gap3 : {16, 24}) {
                    const int third = second + gap3;
                    flyUntil(beforeThird, third);
                    for (int s3 : {-1, 1}) {
                        Flight three = beforeThird;
                        launch(three, s3, third);
                        best = std::max(best, rateFlownOut(three));
                    }
                }
            }
        }
        return best;
    }

    [[nodiscard]] static float energyValue(float e) { return 8 * std::min(e, 50.0f) + 2 * std::max(0.0f, e - 50); }

    /// Where each thing looked at will be at the end of each frame of the look-ahead, worked out once a plan.
    void foresee() {
        const size_t count = std::min(things_.size(), kMaxThings);
        ahead_.resize(static_cast<size_t>(kHorizon) * count);
        for (int k = 0; k < kHorizon; ++k) {
            const float t = static_cast<float>(k + 1);
            for (size_t i = 0; i < count; ++i) {
                const Thing& th = things_[i];
                ahead_[static_cast<size_t>(k) * count + i] = {th.x + th.vx * t, th.y + th.vy * t};
            }
        }
    }

    /// A tap at the start of frame `k` of the look-ahead (none past its end).
    static void launch(Flight& f, int side, int k) {
        if (k >= kHorizon) return;
        f.flying = true;
        f.s.vx = static_cast<float>(side) * Game::kLaunchSpeedX;
        f.s.vy = Game::kLaunchSpeedY;
        f.s.energy -= Game::kTapCost;
    }

    /// Flies the frames from f.frame up to `end` (not past the look-ahead's end) without a tap, as the game
    /// does: the creature wraps at the sides, the view only climbs, gravity pulls, things are taken or hit.
    void flyUntil(Flight& f, int end) const {
        end = std::min(end, kHorizon);
        const size_t count = std::min(things_.size(), kMaxThings);
        State& s = f.s;
        for (; f.frame < end && !f.crashed; ++f.frame) {
            const int k = f.frame;
            if (!f.flying) continue;  // hovering: nothing changes that matters
            if (s.x < -Game::kWrapMargin)
                s.x = w_ + Game::kWrapMargin;
            else if (s.x > w_ + Game::kWrapMargin)
                s.x = -Game::kWrapMargin;
            const float screenY = s.y - s.camera;
            if (screenY > h_ / 2) s.camera += screenY - h_ / 2;
            if (screenY < 0) {
                crash(f, k);
                break;
            }
            s.vy -= Game::kGravity * bot::kFrameSeconds;
            s.x += s.vx * bot::kFrameSeconds;
            s.y += s.vy * bot::kFrameSeconds;
            const eng::Vec2* at = ahead_.data() + static_cast<size_t>(k) * count;
            for (size_t i = 0; i < count; ++i) {
                if (f.taken & (1u << i)) continue;
                const Thing& th = things_[i];
                const float dx = std::fabs(at[i].x - s.x) - halfW_ - th.reach;
                const float dy = std::fabs(at[i].y - s.y) - halfH_ - th.reach;
                if (th.kind == Kind::Enemy) {
                    if (dx < 0 && dy < 0) {
                        crash(f, k);
                        break;
                    }
                    f.clearance = std::min(f.clearance, std::max(dx, dy));
                } else if (dx < 0 && dy < 0) {
                    f.taken |= 1u << i;
                    if (th.kind == Kind::Coin)
                        ++f.coins;
                    else
                        s.energy = std::min(s.energy + Game::kPillEnergy, Game::kMaxEnergy);
                }
            }
            if (f.crashed) break;
        }
    }

    static void crash(Flight& f, int k) {
        f.crashed = true;
        f.crashValue = -1e6 + 1000.0 * k;
    }

    /// Flies a copy of the future to the look-ahead's end and rates it.
    [[nodiscard]] double rateFlownOut(const Flight& from) const {
        Flight f = from;
        flyUntil(f, kHorizon);
        if (f.crashed) return f.crashValue;
        const State& s = f.s;
        // Height counts with the rise still to come, so a future is not rated by where in a hop it ends.
        const float apex = s.y + (s.vy > 0 ? s.vy * s.vy / (2 * Game::kGravity) : 0);
        float value = 100.0f * static_cast<float>(f.coins) + energyValue(s.energy) + 0.35f * (apex - now_.y) +
                      0.5f * std::min(f.clearance, 200.0f);
        // Ending the look-ahead low on the screen is a risk the next plan may not undo.
        const float finalScreenY = s.y - s.camera;
        if (finalScreenY < 500) value -= 2.0f * (500 - finalScreenY);
        value -= 0.05f * std::fabs(s.x - w_ / 2);
        return static_cast<double>(value);
    }

    bool chance(float p) { return std::uniform_real_distribution<float>(0, 1)(random_) < p; }
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
    float jitter(float r) { return std::uniform_real_distribution<float>(-r, r)(random_); }

    std::mt19937 random_;
    long long frame_ = 0;
    long long lastTap_ = -1000;
    long long hesitateUntil_ = 0;
    long long startAfter_ = -1;
    bool pendingTap_ = false;
    bool pendingLeft_ = false;
    long long pendingAt_ = 0;
    float w_ = 1536, h_ = 2048, columnLeft_ = 0;
    float halfW_ = 50, halfH_ = 50;
    bool flying_ = false;
    State now_{};
    std::vector<Seen> seen_;
    std::vector<Thing> things_;
    std::vector<eng::Vec2> ahead_;  // foresee(): [frame * things looked at + thing]
};

}  // namespace

std::unique_ptr<Autoplayer> makeComeFlyAutoplayer() { return std::make_unique<ComeFlyAutoplayer>(); }

}  // namespace octotap
