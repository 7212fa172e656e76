#pragma once
// What every bot shares besides the limits of a human (HumanLimits.h): the game step as its models of the
// games count it, and its own random seed.
#include <cstdint>

#include "harness/HumanLimits.h"

namespace octotap::bot {

/// The game clock's step in seconds, as the bots' models of the games compute: in floats, as the games do.
inline constexpr float kFrameSeconds = static_cast<float>(human::kFrameSeconds);
static_assert(kFrameSeconds == 1.0f / 60.0f, "the game step is 1/60 s");
/// Game steps a second.
inline constexpr int kFramesPerSecond = 60;

/// How long the bot has had something in view, in frames, counted up to the reaction time it needs before
/// it acts on it: a player cannot use what they have not had time to take in.
class ReactionClock {
public:
    explicit constexpr ReactionClock(int reactionFrames) : reactionFrames_(reactionFrames) {}
    /// One more frame in view.
    constexpr void tick() {
        if (frames_ < reactionFrames_) ++frames_;
    }
    /// True once it has been in view for the reaction time.
    [[nodiscard]] constexpr bool noticed() const { return frames_ >= reactionFrames_; }

private:
    int reactionFrames_;
    int frames_ = 0;
};

/// The spread of the clock's seconds in a bot's seed (Knuth's multiplicative hash constant).
inline constexpr uint32_t kSeedSpread = 2654435761u;

/// A new bot's random seed: the game clock's whole seconds (fixed by --seed, so a seeded run repeats) times
/// `spread`, plus the frames the director has run (so a bot made for the next run plays it differently).
[[nodiscard]] uint32_t clockSeed(uint32_t spread = kSeedSpread);

}  // namespace octotap::bot
