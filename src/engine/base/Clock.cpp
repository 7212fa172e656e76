/*
 * Answers what time it is, from the system clock or from a replaceable source kept in one
 * mutex-guarded state. Readers copy the source under the lock and call the copy after releasing
 * it, so a source may itself call setSource without deadlock.
 */
#include "engine/base/Clock.h"

#include "engine/base/Log.h"

#include <chrono>
#include <cmath>
#include <mutex>

namespace {
constexpr eng::LogTag kLog{"clock"};
}  // namespace

namespace eng {
namespace {

struct State {
    std::mutex mutex;
    std::function<double()> source;
};

State& state() {
    static State* s = new State();  // never destroyed: usable during static destruction
    return *s;
}

double wallClock() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

double Clock::now() {
    State& s = state();
    std::function<double()> source;
    {
        std::lock_guard lock(s.mutex);
        source = s.source;
    }
    if (!source) return wallClock();
    try {
        const double t = source();
        // NaN or infinity must not get out: nowSeconds relies on a finite value for its range
        // checks and conversion.
        if (std::isfinite(t)) return t;
        log(kLog, "the injected source returned %f; using the wall clock", t);
    } catch (...) {
        log(kLog, "the injected source threw; using the wall clock");
    }
    return wallClock();
}

long long Clock::nowSeconds() {
    // floor rounds down before the epoch too: -0.5 becomes -1, where a plain cast would give 0.
    const double t = std::floor(now());
    // Far beyond any real date; keeps the conversion defined for absurd injected values.
    constexpr double kLimit = 9.0e18;
    if (t >= kLimit) return static_cast<long long>(kLimit);
    if (t <= -kLimit) return -static_cast<long long>(kLimit);
    return static_cast<long long>(t);
}

void Clock::setSource(std::function<double()> source) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.source = std::move(source);
}

}  // namespace eng
