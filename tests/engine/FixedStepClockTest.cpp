// The window's game clock: whatever the display's pace, 60 steps of 1/60 s per second of real time; after
// a slow frame it catches up, and a long stall is dropped; a pass presents only a new step or what the window
// asked for, so without vsync there are no more presents than steps. The window loop's pass run with a given
// cost on an injected clock plays a replay to the same score as a headless run, one step per frame.
#include <gtest/gtest.h>

#include <cmath>

#include "EngineFixture.h"
#include "engine/platform/FixedStepClock.h"
#include "engine/platform/WindowPass.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Touch.h"
#include "support/RowName.h"

using namespace eng;

namespace {

// The window loop's pass on simulated time: each pass costs `passSeconds` (a present blocked on the display's
// refresh, or a loop without vsync); the game steps the clock allows run before it, a present after them.
struct LoopRun {
    long long steps = 0, passes = 0, presents = 0, presentsWithoutStep = 0;
};
LoopRun runWindowLoop(double passSeconds, double seconds, const std::function<void(long long step)>& beforeStep,
                      const std::function<void(WindowPass&, long long pass)>& betweenPasses = nullptr) {
    WindowPass pass;
    auto& d = Director::instance();
    LoopRun run;
    run.passes = std::lround(seconds / passSeconds);
    for (long long p = 0; p < run.passes; ++p) {
        if (betweenPasses) betweenPasses(pass, p);
        const WindowPass::Result r = pass.run(d, p == 0 ? 0.0 : passSeconds, [&](long long step) {
            if (beforeStep) beforeStep(step);
            d.stepGame(static_cast<float>(FixedStepClock::kStep));
            return true;
        });
        run.steps += r.steps;
        run.presents += r.presented ? 1 : 0;
        run.presentsWithoutStep += r.presented && r.steps == 0 ? 1 : 0;
    }
    return run;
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
    const LoopRun run = runWindowLoop(GetParam().present, 1.0 + GetParam().present, nullptr);
    EXPECT_EQ(run.steps, 60);
    EXPECT_EQ(run.presents, std::min(run.passes, run.steps + 1)) << "each present but the first shows a new step";
    EXPECT_EQ(run.presentsWithoutStep, 1) << "only the first frame, before any step";
    EXPECT_NEAR(Director::instance().getTotalTime(), 1.0, 1e-4) << "each step is 1/60 s of game time";
}

INSTANTIATE_TEST_SUITE_P(Displays, FixedStepPaceTest,
                         testing::Values(DisplayPace{"WithoutVsync", 1.0 / 1000}, DisplayPace{"At144Hz", 1.0 / 144},
                                         DisplayPace{"At30Hz", 1.0 / 30}, DisplayPace{"At60Hz", 1.0 / 60},
                                         DisplayPace{"At75Hz", 1.0 / 75}),
                         RowName());

TEST_F(FixedStepClockTest, AWindowAskingToBeDrawnAgainIsPresentedWithoutAStep) {
    runScene();
    // Without vsync, 1,000 passes a second: the window is exposed at passes 105 and 505 and comes back from
    // the background at pass 705, none of them a pass with a step due.
    const LoopRun run = runWindowLoop(1.0 / 1000, 1.0, nullptr, [](WindowPass& pass, long long p) {
        if (p == 105 || p == 505) pass.requestPresent();
        if (p == 705) pass.reset();
    });
    EXPECT_GE(run.steps, 58) << "the return forgets less than a step";
    EXPECT_EQ(run.presentsWithoutStep, 4) << "the first frame, two exposes and the return";
    EXPECT_EQ(run.presents, run.steps + 4);
}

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
            (void)runWindowLoop(present, 5.0, replay);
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
