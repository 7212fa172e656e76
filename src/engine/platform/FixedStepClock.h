#pragma once
// The game clock of a window: real time in, whole game steps of exactly 1/60 s out, so the game runs at
// the same speed on a 60, 144 or 30 frames-a-second display (per-frame movements depend on it). A fast
// display shows some steps twice; after a slow frame up to 0.1 s of steps are caught up at once, and a
// longer stall is dropped rather than replayed.
#include <algorithm>
#include <cmath>

namespace eng {

class FixedStepClock {
public:
    static constexpr double kStep = 1.0 / 60.0;
    /// The most real time one present may owe the game (6 steps).
    static constexpr double kMaxCatchUp = 0.1;

    /// Adds the real seconds since the last call and returns how many steps to run before the next present.
    [[nodiscard]] int advance(double realSeconds) {
        owed_ += std::clamp(realSeconds, 0.0, kMaxCatchUp);
        const int steps = static_cast<int>(std::floor(owed_ / kStep + 1e-6));
        owed_ = std::max(0.0, owed_ - steps * kStep);
        return steps;
    }
    /// Real seconds until the next step is due.
    [[nodiscard]] double untilNextStep() const { return std::max(0.0, kStep - owed_); }
    /// Forgets owed time (after the background: the time away is never handed to the game).
    void reset() { owed_ = 0; }

private:
    double owed_ = 0;
};

}  // namespace eng
