// The window's game clock: whatever the display's pace, 60 steps of 1/60 s per second of real time; after
// a slow frame it catches up, and a long stall is dropped. A loop run with a present of a given cost on an
// injected clock plays a replay to the same score as a headless run, one step per frame.
#include <gtest/gtest.h>

#include <cmath>

#include "EngineFixture.h"
#include "engine/Actions.h"
#include "engine/FixedStepClock.h"
#include "engine/Touch.h"
#include "support/RowName.h"

using namespace eng;

namespace {

// A window loop on simulated time: each present costs `presentSeconds`; the game steps the clock allows run
// before it. Returns the steps run in `seconds` of simulated time.
int runWindowLoop(double presentSeconds, double seconds, const std::function<void(long long step)>& beforeStep) {
    FixedStepClock clock;
    auto& d = Director::instance();
    double now = 0, last = 0;
    long long steps = 0;
    const long presents = std::lround(seconds / presentSeconds);
    for (long p = 0; p < presents; ++p) {
        now += presentSeconds;  // the last present blocked until the display's next refresh
        const int n = clock.advance(now - last);
        last = now;
        for (int i = 0; i < n; ++i) {
            ++steps;
            if (beforeStep) beforeStep(steps);
            d.stepGame(static_cast<float>(FixedStepClock::kStep));
        }
        d.drawLatest();
    }
    return static_cast<int>(steps);
}

// A one-touch "game": each step while a press is held scores one.
class PressGame : public Node {
public:
    int score = 0;
    bool held = false;
    PressGame() {
        auto l = TouchListener::create();
        l->onTouchBegan = [this](Touch&) {
            held = true;
            return true;
        };
        l->onTouchEnded = [this](Touch&) { held = false; };
        addTouchListener(std::move(l));
        scheduleUpdate();
    }
    void update(float) override {
        if (held) ++score;
    }
};

void replay(long long step) {
    // Presses at steps 30-90 and 200-215.
    auto& d = Director::instance();
    if (step == 30 || step == 200) d.queueTouch(TouchPhase::Down, 0, {100, 100});
    if (step == 90 || step == 215) d.queueTouch(TouchPhase::Up, 0, {100, 100});
}

}  // namespace

using FixedStepClockTest = EngineTest;

namespace {
struct DisplayPace {
    const char* name;
    double present;  // seconds per shown frame
};

class FixedStepPaceTest : public EngineTest, public testing::WithParamInterface<DisplayPace> {};
}  // namespace

TEST_P(FixedStepPaceTest, SixtyStepsPerSecondOnAFastAndASlowDisplay) {
    runScene();
    EXPECT_EQ(runWindowLoop(GetParam().present, 1.0, nullptr), 60);
    EXPECT_NEAR(Director::instance().getTotalTime(), 1.0, 1e-4) << "each step is 1/60 s of game time";
}

INSTANTIATE_TEST_SUITE_P(Displays, FixedStepPaceTest,
                         testing::Values(DisplayPace{"At144Hz", 1.0 / 144}, DisplayPace{"At30Hz", 1.0 / 30},
                                         DisplayPace{"At60Hz", 1.0 / 60}, DisplayPace{"At75Hz", 1.0 / 75}),
                         RowName());

TEST_F(FixedStepClockTest, ASlowFrameIsCaughtUpAndALongStallDropped) {
    FixedStepClock clock;
    EXPECT_EQ(clock.advance(0.05), 3) << "a 50 ms frame: three steps before the next present";
    EXPECT_EQ(clock.advance(2.0), 6) << "a stall hands the game at most 0.1 s";
    EXPECT_EQ(clock.advance(0.004), 0);
    EXPECT_EQ(clock.advance(0.004), 0);
    EXPECT_EQ(clock.advance(0.009), 1);
    clock.reset();
    EXPECT_EQ(clock.advance(0.0), 0);
}

TEST_F(FixedStepClockTest, AReplayScoresTheSameInAWindowAtAnyPaceAsHeadless) {
    auto score = [&](double present) {
        Director::instance().reset();
        PressGame* game = runScene()->addChild(std::make_unique<PressGame>());
        if (present > 0)
            runWindowLoop(present, 5.0, replay);
        else
            for (long long s = 1; s <= 300; ++s) {
                replay(s);
                step();
            }
        return game->score;
    };
    const int headless = score(0);
    EXPECT_GT(headless, 60);
    for (double present : {1.0 / 144, 1.0 / 30}) EXPECT_EQ(score(present), headless) << 1 / present;
}
