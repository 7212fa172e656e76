/*
 * Checks a clock that reads the system time unless a source function is set, and falls back to it
 * when that source fails. The source is shared by the whole process and here may refer to a test's
 * own data, so the fixture clears it after each test.
 */
#include "engine/base/Clock.h"
#include "engine/base/LogCapture.h"
#include "support/RowName.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

namespace {

class ClockTest : public testing::Test {
protected:
    void TearDown() override { eng::Clock::setSource(nullptr); }
};

double systemNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

TEST_F(ClockTest, DefaultsToTheWallClock) {
    // Reading the system clock on both sides brackets the tested value, so no tolerance is needed
    // as long as the system time is not set back in between.
    const double before = systemNow();
    const double now = eng::Clock::now();
    const long long secs = eng::Clock::nowSeconds();
    const double after = systemNow();
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
    EXPECT_GE(secs, static_cast<long long>(std::floor(before)));
    EXPECT_LE(secs, static_cast<long long>(std::floor(after)));
}

struct InjectedCase {
    const char* name;
    double now;
    long long seconds;
};

class ClockInjectedTest : public ClockTest, public testing::WithParamInterface<InjectedCase> {};

TEST_P(ClockInjectedTest, InjectedSourceIsUsedAndFlooredToWholeSeconds) {
    const InjectedCase& c = GetParam();
    eng::Clock::setSource([&] { return c.now; });
    EXPECT_EQ(eng::Clock::now(), c.now);
    EXPECT_EQ(eng::Clock::nowSeconds(), c.seconds);
    eng::Clock::setSource(nullptr);
    EXPECT_NEAR(eng::Clock::now(), systemNow(), 1.0) << "no source is the wall clock again";
}

// The negative row tells flooring from truncation: -0.5 must give -1, where a plain cast to an
// integer would give 0.
INSTANTIATE_TEST_SUITE_P(Sources, ClockInjectedTest,
                         testing::Values(InjectedCase{"JustBeforeTheNextSecond", 1700000000.999, 1700000000},
                                         InjectedCase{"OnAWholeSecond", 1700000000.0, 1700000000},
                                         InjectedCase{"SmallWithAHalf", 42.5, 42},
                                         InjectedCase{"BeforeTheEpochFloorsDown", -0.5, -1}),
                         RowName());

TEST_F(ClockTest, BrokenSourceFallsBackToTheWallClockWithALogLine) {
    eng::LogCapture capture;
    eng::Clock::setSource([] { return std::nan(""); });
    EXPECT_NEAR(eng::Clock::now(), systemNow(), 1.0);
    // The thrown value is an int, so a handler for std::exception alone would miss it. Each of the
    // two broken sources is read once, which makes two log lines.
    eng::Clock::setSource([]() -> double { throw 1; });
    // The tolerance is wider here because whole seconds may already lie almost 1 s below the
    // system time.
    EXPECT_NEAR(static_cast<double>(eng::Clock::nowSeconds()), systemNow(), 2.0);
    EXPECT_EQ(capture.count("[clock]"), 2u);
}

}  // namespace
