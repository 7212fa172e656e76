#pragma once
// What a good player's eyes and hands allow, for every bot: no bot reacts faster or touches more often
// than this, so its scores say something about a person's play.
#include <cstdint>

namespace octotap::human {

/// The game clock's step, seconds: bots count time in these frames.
inline constexpr double kFrameSeconds = 1.0 / 60.0;
/// The quickest a good player acts on something new on the screen, seconds.
inline constexpr double kReactionSeconds = 0.2;
/// The least time between two touches of a player's finger (from one going down to the next), seconds.
inline constexpr double kTouchGapSeconds = 0.15;

/// Whole frames that last at least `seconds`.
[[nodiscard]] constexpr int framesFor(double seconds) {
    const double frames = seconds / kFrameSeconds - 1e-6;
    const int whole = static_cast<int>(frames);
    return frames > whole ? whole + 1 : whole;
}

inline constexpr int kReactionFrames = framesFor(kReactionSeconds);  // 12
inline constexpr int kTouchGapFrames = framesFor(kTouchGapSeconds);  // 9

}  // namespace octotap::human
