/*
 * Pins down the numbers the engine's random generator gives: exact sequences for fixed seeds, an
 * even spread, and what happens when a scripted source takes its place. The generator, its source
 * and the clock's source are shared by the whole process, so tests that expect given numbers seed
 * first, and the fixture removes both sources afterwards. The helper draws() reseeds that shared
 * generator and then takes its first numbers.
 */
#include "engine/base/Clock.h"
#include "engine/base/LogCapture.h"
#include "engine/base/Random.h"
#include "support/RowName.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <set>

namespace {

class RandomTest : public testing::Test {
protected:
    // Some sources capture a test's locals by reference; left in place, they could be called after
    // those are gone.
    void TearDown() override {
        eng::Random::setSource(nullptr);
        eng::Clock::setSource(nullptr);
    }
};

std::vector<int> draws(unsigned seed, int n) {
    eng::Random::seed(seed);
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(eng::Random::next());
    return out;
}

// The documented generator, computed separately from its formula: these must never change, or
// recorded play sessions and seeded tests would replay differently.
struct SeedCase {
    const char* name;
    unsigned seed;
    std::vector<int> expected;
};

class RandomSeedTest : public RandomTest, public testing::WithParamInterface<SeedCase> {};

TEST_P(RandomSeedTest, SeedGivesTheDocumentedSequence) {
    const SeedCase& c = GetParam();
    EXPECT_EQ(draws(c.seed, 5), c.expected);
    EXPECT_EQ(eng::Random::lastSeed(), c.seed);
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, RandomSeedTest,
    testing::Values(SeedCase{"Seed0", 0, {619709292, 435841891, 1023639524, 1545266541, 1519724244}},
                    SeedCase{"Seed1", 1, {1290390768, 1066906592, 224242162, 193791282, 1250433283}},
                    SeedCase{"ASecondIn2023", 1700000000, {1840086494, 1895152166, 843073418, 1366305498, 748034873}},
                    SeedCase{"LargestSeed", UINT_MAX, {1103547035, 2735481, 1847762864, 2078914827, 1475873842}}),
    RowName());

TEST_F(RandomTest, DrawsStayInRangeAndSpreadEvenlyForSmallModuli) {
    eng::Random::seed(12345);
    std::array<int, 5> buckets{};
    constexpr int kDraws = 50000;
    for (int i = 0; i < kDraws; ++i) {
        const int r = eng::Random::next();
        // Checked before use as an index: the remainder of a negative number can be negative and
        // would become a huge size_t.
        ASSERT_GE(r, 0);
        ++buckets[static_cast<size_t>(r % 5)];
    }
    // 10000 are expected in each bucket, give or take 1000.
    for (int b : buckets) EXPECT_NEAR(b, kDraws / 5, kDraws / 50);

    // The game reseeds with the time in seconds: successive seconds must not start alike.
    std::array<int, 4> firstDraws{};
    // 4000 seeds with one draw each: about 1000 for each remainder, give or take 100.
    for (unsigned t = 1700000000; t < 1700004000; ++t) ++firstDraws[static_cast<size_t>(draws(t, 1)[0] % 4)];
    for (int b : firstDraws) EXPECT_NEAR(b, 1000, 100);
}

TEST_F(RandomTest, ScriptedSourceAnswersUntilRemoved) {
    const std::vector<int> expected = draws(99, 3);
    eng::Random::seed(99);
    // 0 and 2147483647 are the ends of the range and must come through unchanged.
    std::vector<int> script{4, 0, 2147483647};
    size_t i = 0;
    eng::Random::setSource([&] { return script[i++ % script.size()]; });
    EXPECT_EQ(eng::Random::next(), 4);
    EXPECT_EQ(eng::Random::next(), 0);
    EXPECT_EQ(eng::Random::next(), 2147483647);
    // The generator was not advanced by scripted draws.
    eng::Random::setSource(nullptr);
    EXPECT_EQ(draws(99, 3), expected);
}

TEST_F(RandomTest, BadScriptedValuesAreLoggedAndKeptInRange) {
    eng::LogCapture capture;
    eng::Random::setSource([] { return -5; });
    const int folded = eng::Random::next();
    EXPECT_GE(folded, 0);
    EXPECT_TRUE(capture.contains("-5"));
    // Throws an int, not a std::exception, so a handler for that type alone would let it out of
    // next().
    eng::Random::setSource([]() -> int { throw 1; });
    EXPECT_GE(eng::Random::next(), 0);
    EXPECT_TRUE(capture.contains("threw"));
}

TEST_F(RandomTest, SeedingFromTheClockRepeatsWithinOneSecond) {
    // The cast cuts both this and the .95 below to 1700000000, so they seed alike; 1700000001.0 is
    // the next seed.
    double now = 1700000000.25;
    eng::Clock::setSource([&] { return now; });
    eng::Random::seed(static_cast<unsigned>(eng::Clock::nowSeconds()));
    const int first = eng::Random::next();
    now = 1700000000.95;
    eng::Random::seed(static_cast<unsigned>(eng::Clock::nowSeconds()));
    EXPECT_EQ(eng::Random::next(), first);
    now = 1700000001.0;
    eng::Random::seed(static_cast<unsigned>(eng::Clock::nowSeconds()));
    EXPECT_NE(eng::Random::next(), first);
}

}  // namespace
