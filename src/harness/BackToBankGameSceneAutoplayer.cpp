#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/scene/Director.h"
#include "games/BackToBankGameScene.h"
#include "harness/Autoplayer.h"
#include "harness/BotKit.h"

namespace octotap {

namespace {

// Plays as a quick human would: a crow is noticed only once it has been on the screen for a reaction time,
// and its reach is misjudged a little; a star that shows up or jumps to its other place is seen there only a
// reaction time later. The bot looks ahead about a second of play and turns the pig now only
// when the best future that starts with a turn is better than the best one that does not. The future is
// simulated frame by frame as the game runs it: the tap is read first, the pig then makes the move the last
// update started, the update starts the next one in the current heading, and touching a bank turns the pig
// and blocks taps for a while. Crows fly straight at their known speeds; a crow not yet spawned is not
// foreseen, so the plan is made again every frame.
class BackToBankAutoplayer final : public GameBot<BackToBankGameScene> {
public:
    BackToBankAutoplayer() : rng_(bot::clockSeed()) {}

    void play(eng::Director& director, BackToBankGameScene& game) override {
        if (game.isGameOver()) return;
        eng::Sprite* pig = game.getPig();
        if (!pig) return;
        ++frame_;
        if (!readWorld(game, *pig, director)) return;
        // A decided tap lands a little late, as a finger does; none comes sooner than 0.15 s after the last.
        if (tapAt_ == 0) {
            if (!game.canTap() || frame_ < lastTap_ + kMinTapGapFrames) return;
            const double keep = bestFuture(false);
            const double turn = bestFuture(true);
            if (turn <= keep) return;
            tapAt_ = frame_ + static_cast<uint64_t>(random() % (kLateMaxFrames + 1));
        }
        if (frame_ >= tapAt_) {
            tapAt_ = 0;
            lastTap_ = frame_;
            const eng::Size v = game.getPlaySize();
            const eng::Vec2 at = game.toScreen({v.width / 2, v.height / 2});
            director.queueTouch(eng::TouchPhase::Down, kTouchId, at);
            director.queueTouch(eng::TouchPhase::Up, kTouchId, at);
        }
    }

private:
    static constexpr int kTouchId = 7;
    // Frames between two taps at the least, and up to how late a decided tap lands.
    static constexpr uint64_t kMinTapGapFrames = human::kTouchGapFrames;
    static constexpr uint32_t kLateMaxFrames = 3;
    // Frames a crow must have been on the screen before the bot reacts to it (a quick human's 0.25 s), and
    // frames before a star's new place is taken in.
    static constexpr int kReactionFrames = human::kReactionFrames + 3;
    static constexpr int kStarReactionFrames = human::kReactionFrames;
    // A human misjudges a crow's reach: each crow is seen up to this much smaller or larger.
    static constexpr float kJudgementError = 40;
    // Frames looked ahead, and the step of the second tap's search.
    static constexpr int kHorizon = 54;
    static constexpr int kSecondTapStep = 3;
    // Frames of blocked taps after a bank turn (the game's 0.1 s, with one frame to spare).
    static constexpr int kBlockFrames = 7;
    // Room kept between the pig and a crow beyond touching.
    static constexpr float kMargin = 14;
    // Clearance above which a crow no longer matters.
    static constexpr float kComfort = 160;

    struct CrowState {
        float x, y, r, vx;  // vx in units per frame
    };

    bool readWorld(BackToBankGameScene& game, eng::Sprite& pig, eng::Director& director) {
        frameSeconds_ = static_cast<float>(director.getAnimationInterval());
        if (frameSeconds_ <= 0) frameSeconds_ = bot::kFrameSeconds;
        visibleHeight_ = game.getPlaySize().height;
        pigX_ = pig.getPositionX();
        pigY_ = pig.getPositionY();
        pigR_ = game.getPigRadius();
        speed_ = game.getPigSpeed();
        pending_ = game.getLastPigStep();
        dir_ = game.isMovingDown() ? -1 : 1;
        topBottom_ = game.getTopBankBottom();
        bottomTop_ = game.getBottomBankTop();
        if (topBottom_ <= bottomTop_) return false;
        star_ = false;
        if (eng::Sprite* s = game.getStar()) {
            const eng::Vec2 at = s->getPosition();
            if (!starShown_ || at.x != starShownAt_.x || at.y != starShownAt_.y) {
                starShown_ = true;
                starShownAt_ = at;
                starMovedFrame_ = frame_;
            }
            // Until then the bot does not know where the star went, and plans as if there were none.
            if (frame_ >= starMovedFrame_ + kStarReactionFrames) {
                star_ = true;
                starX_ = at.x;
                starY_ = at.y;
                starR_ = s->getContentSize().width / 2;
            }
        } else {
            starShown_ = false;
        }
        crows_.clear();
        const float w = game.getPlaySize().width;
        std::erase_if(seen_, [](const Seen& s) { return !s.node; });
        for (const auto& c : game.getCrows()) {
            eng::Sprite* n = c.node.get();
            if (!n) continue;
            auto it = std::find_if(seen_.begin(), seen_.end(), [&](const Seen& s) { return s.node.get() == n; });
            if (it == seen_.end())
                it = seen_.insert(seen_.end(),
                                  {eng::Ref<eng::Sprite>(n), bot::ReactionClock(kReactionFrames), misjudgement()});
            const float x = n->getPositionX();
            if (x + c.radius > 0 && x - c.radius < w) it->inView.tick();
            if (!it->inView.noticed()) continue;
            crows_.push_back({x, n->getPositionY(), std::max(0.0f, c.radius + it->error), c.velocityX * frameSeconds_});
        }
        return true;
    }

    [[nodiscard]] bool touchesBank(float y) const { return y - pigR_ < bottomTop_ || y + pigR_ > topBottom_; }

    /// The best value of the futures that turn now (first) or not, with at most one later turn.
    [[nodiscard]] double bestFuture(bool turnNow) const {
        double best = simulate(turnNow ? 0 : -1, -1);
        // A later tap comes no sooner than the hand allows.
        const int firstLater = turnNow ? static_cast<int>(kMinTapGapFrames) : 1;
        for (int b = firstLater; b < kHorizon; b += (turnNow ? kSecondTapStep : 1))
            best = std::max(best, simulate(turnNow ? 0 : b, turnNow ? b : -1));
        return best;
    }

    /// Plays the future with taps at frames tapA and tapB (-1: none) and rates it.
    [[nodiscard]] double simulate(int tapA, int tapB) const {
        float y = pigY_, pending = pending_;
        int dir = dir_;
        int blockedUntil = -1;
        bool inBank = touchesBank(y);
        bool starHere = star_;
        float starY = starY_;
        int starSeenFrom = 0;
        int stars = 0, firstStar = kHorizon, taps = 0;
        float clearance = kComfort;
        for (int k = 0; k < kHorizon; ++k) {
            if ((k == tapA || k == tapB) && k > blockedUntil) {
                dir = -dir;
                ++taps;
            }
            y += pending;
            pending = static_cast<float>(dir) * speed_;
            const bool bank = touchesBank(y);
            if (bank && !inBank) {
                dir = -dir;
                blockedUntil = k + kBlockFrames;
            }
            inBank = bank;
            if (y > visibleHeight_ || y < 0) return -1e9 + k;
            for (const CrowState& c : crows_) {
                const float cx = c.x + c.vx * static_cast<float>(k + 1);
                const float dx = cx - pigX_, dy = c.y - y;
                const float gap = std::sqrt(dx * dx + dy * dy) - pigR_ - c.r;
                if (gap < kMargin) return -1e6 + 1000.0 * k;
                clearance = std::min(clearance, gap);
            }
            if (starHere && k >= starSeenFrom) {
                const float dx = starX_ - pigX_, dy = starY - y;
                if (dx * dx + dy * dy < (pigR_ + starR_) * (pigR_ + starR_)) {
                    ++stars;
                    if (firstStar == kHorizon) firstStar = k;
                    // The star's two places, as the game moves it; the new one is taken in a reaction later.
                    starY = starY < 500 ? visibleHeight_ - 250 : 400;
                    starSeenFrom = k + kStarReactionFrames;
                }
            }
        }
        return 1000.0 * stars - 2.0 * firstStar - 3.0 * taps + static_cast<double>(clearance);
    }

    float frameSeconds_ = bot::kFrameSeconds, visibleHeight_ = 2048;
    float pigX_ = 0, pigY_ = 0, pigR_ = 0, speed_ = 0, pending_ = 0;
    int dir_ = -1;
    float topBottom_ = 0, bottomTop_ = 0;
    bool star_ = false;
    float starX_ = 0, starY_ = 0, starR_ = 0;
    // Where the star was last seen on the screen, and the frame it got there.
    bool starShown_ = false;
    eng::Vec2 starShownAt_;
    uint64_t starMovedFrame_ = 0;
    std::vector<CrowState> crows_;
    struct Seen {
        eng::Ref<eng::Sprite> node;
        bot::ReactionClock inView;  // frames on the screen so far, up to kReactionFrames
        float error;                // how much larger (or smaller) than it is the bot takes this crow to be
    };
    /// -kJudgementError .. kJudgementError, from the bot's own small generator.
    float misjudgement() { return (static_cast<float>(random() >> 8) / 16777216.0f * 2 - 1) * kJudgementError; }
    uint32_t random() {
        rng_ = rng_ * 1664525u + 1013904223u;
        return rng_;
    }
    uint64_t frame_ = 0, lastTap_ = 0, tapAt_ = 0;
    uint32_t rng_;
    std::vector<Seen> seen_;
};

}  // namespace

std::unique_ptr<Autoplayer> makeBackToBankAutoplayer() { return std::make_unique<BackToBankAutoplayer>(); }

}  // namespace octotap
