#pragma once
// The game's pseudo-random numbers: our own small generator, so a seed gives the same draws on
// every platform, and an injectable source so tests can script the draws.

#include <functional>

namespace eng {

/// Process-wide generator (static state, lives until exit). Thread-safe; never throws.
///
/// Generator: a 64-bit linear congruential generator, state = state * 6364136223846793005
/// + 1442695040888963407 (mod 2^64); each draw returns the top 31 bits of the new state.
/// seed(s) sets the state to a SplitMix64 scramble of s, so seeds one apart (successive seconds)
/// start far apart. Before any seed() the generator behaves as after seed(1).
class Random {
public:
    /// Restarts the generator's sequence from `s`; the scripted source, if any, is unaffected.
    static void seed(unsigned s);
    /// The next draw, in [0, 2^31 - 1]: from the scripted source when one is set, else from the generator.
    [[nodiscard]] static int next();
    /// The value last passed to seed() (1 before any call), so tests can check what the game seeded with.
    [[nodiscard]] static unsigned lastSeed();
    /// Replaces the generator with `source` for every draw (nullptr restores the generator). Values outside
    /// [0, 2^31 - 1] are logged and folded into it; a throwing source is logged and the generator answers.
    static void setSource(std::function<int()> source);
};

}  // namespace eng
