/*
 * Hands out pseudo-random integers from one generator state shared by all threads, or from a
 * replaceable source. The mutex covers the generator, the last seed and the source together, and
 * is released before a source or the logger runs.
 */
#include "engine/base/Random.h"

#include "engine/base/Log.h"

#include <cstdint>
#include <mutex>

namespace {
constexpr eng::LogTag kLog{"random"};
}  // namespace

namespace eng {
namespace {

struct State {
    std::mutex mutex;
    uint64_t lcg = 0;
    unsigned lastSeed = 1;
    std::function<int()> source;
};

uint64_t scramble(uint64_t x) {
    // SplitMix64 finaliser.
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

State& state() {
    static State* s = [] {
        auto* st = new State();  // never destroyed: draws stay valid during static destruction
        // Same state as seed(1), matching the initial lastSeed of 1.
        st->lcg = scramble(1);
        return st;
    }();
    return *s;
}

int draw(State& s) {
    // Unsigned overflow gives the modulo 2^64 the generator needs. The shift by 33 leaves 31 bits,
    // so the cast to int cannot turn negative.
    s.lcg = s.lcg * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<int>(s.lcg >> 33);
}

}  // namespace

void Random::seed(unsigned seedValue) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.lcg = scramble(seedValue);
    s.lastSeed = seedValue;
}

unsigned Random::lastSeed() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.lastSeed;
}

int Random::next() {
    State& s = state();
    std::function<int()> source;
    {
        std::lock_guard lock(s.mutex);
        if (!s.source) return draw(s);
        source = s.source;
    }
    // Called outside the lock so a scripted source may itself draw from the generator.
    int value = 0;
    try {
        value = source();
    } catch (...) {
        log(kLog, "the scripted source threw; using the generator for this draw");
        // The first lock ended with its block, so taking the mutex again here cannot deadlock.
        std::lock_guard lock(s.mutex);
        return draw(s);
    }
    if (value < 0) {
        log(kLog, "scripted value %d is negative; the game expects 0 to 2147483647", value);
        // Clearing the sign bit folds the value into range: -1 becomes 2147483647.
        value &= 0x7FFFFFFF;
    }
    return value;
}

void Random::setSource(std::function<int()> source) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.source = std::move(source);
}

}  // namespace eng
