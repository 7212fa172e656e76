// The bot of "Veriz Uviv": after a short look at the gap it holds the finger down for the number of frames
// that brings the stick's tip onto the red marker, then lets go. Its eye is a player's eye: the length it
// judges is off by a little on a near column and by more on a far one, so most crossings are perfect,
// some only land, and now and then a stick falls short or long and the run ends.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

#include "engine/scene/Director.h"
#include "games/StickHeroGameScene.h"
#include "harness/Autoplayer.h"
#include "harness/BotKit.h"

namespace octotap {
namespace {

using Game = StickHeroGameScene;

constexpr int kFingerId = 0;
// Pause, in frames of 1/60 s, between the hero coming to rest and the finger going down: a reaction time
// and a look at the gap.
constexpr int kLookMinFrames = human::kReactionFrames + 4;
constexpr int kLookMaxFrames = kLookMinFrames + 24;
// A marker this close to the column's near edge is aimed at from a little further in, so a short misjudgement
// still lands.
constexpr float kEdgeMargin = 24;
// Spread of the judged length, design units: a base plus a share of the length judged.
constexpr float kErrorBase = 4;
constexpr float kErrorPerUnit = 0.05f;

class StickHeroAutoplayer final : public GameBot<Game> {
public:
    StickHeroAutoplayer() : random_(bot::clockSeed()) {}

    void play(eng::Director& director, Game& game) override {
        if (game.isFallen()) return;
        const eng::Size v = game.getPlaySize();
        const eng::Vec2 finger = game.toScreen({v.width / 2, v.height * 0.2f});

        if (holding_) {
            // The stick the finger started is the one growing; once it is long enough the finger lifts and the
            // frame that delivers the lift adds nothing more.
            if (!game.isGrowing()) {
                holding_ = false;
            } else if (game.getStickLength() >= targetLength_) {
                director.queueTouch(eng::TouchPhase::Up, kFingerId, finger);
                holding_ = false;
                lookFrames_ = -1;
            }
            return;
        }

        if (!game.canTap() || game.isGrowing()) {
            lookFrames_ = -1;
            return;
        }
        if (lookFrames_ < 0) lookFrames_ = std::uniform_int_distribution<int>(kLookMinFrames, kLookMaxFrames)(random_);
        if (lookFrames_-- > 0) return;

        targetLength_ = judgeLength(game);
        director.queueTouch(eng::TouchPhase::Down, kFingerId, finger);
        if (targetLength_ <= 0) {
            director.queueTouch(eng::TouchPhase::Up, kFingerId, finger);
        } else {
            holding_ = true;
        }
        lookFrames_ = -1;
    }

private:
    // Length the stick should grow (a whole number of frames' growth), judged with a player's eye.
    float judgeLength(const Game& game) {
        const float half = game.getHeroSize().width / 2;
        const float nearEdge = game.getNextColumnOffset() - game.getNextColumnWidth() / 2;
        const float farEdge = game.getNextColumnOffset() + game.getNextColumnWidth() / 2;
        float aim = std::clamp(game.getPerfectOffset(), nearEdge + kEdgeMargin, farEdge - kEdgeMargin);
        // The tip lies half a hero beyond the grown length (the stick starts at the hero's right edge).
        const float length = aim - half;
        std::normal_distribution<float> eye(0, kErrorBase + kErrorPerUnit * std::max(0.0f, length));
        const float judged = length + eye(random_);
        const float frames = std::max(0.0f, std::round(judged / Game::kGrowthPerFrame));
        return frames * Game::kGrowthPerFrame;
    }

    std::mt19937 random_;
    bool holding_ = false;
    float targetLength_ = 0;
    int lookFrames_ = -1;
};

}  // namespace

std::unique_ptr<Autoplayer> makeStickHeroAutoplayer() { return std::make_unique<StickHeroAutoplayer>(); }

}  // namespace octotap
