#pragma once
// The current wall-clock time, injectable so tests control what "now" is.

#include <functional>

namespace eng {

/// Process-wide clock (static state, lives until exit). Thread-safe; never throws.
class Clock {
public:
    /// Seconds since the Unix epoch, with fractions: the wall clock, or the injected source.
    [[nodiscard]] static double now();
    /// Whole seconds since the Unix epoch: floor(now()). The game seeds Random with it.
    [[nodiscard]] static long long nowSeconds();
    /// Replaces the wall clock with `source` (seconds since the epoch); nullptr restores the wall clock.
    static void setSource(std::function<double()> source);
};

}  // namespace eng
