// Every game's bot touches at a person's pace: from the home screen through play to the results and back
// into the game, no touch goes down sooner than the touch gap after the one before.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/GameCatalogue.h"
#include "harness/BotDriver.h"
#include "harness/HumanLimits.h"
#include "support/AppFixture.h"
#include "support/GameRows.h"

namespace octotap {

class BotTouchPaceTest : public AppFixture, public ::testing::WithParamInterface<int> {};

TEST_P(BotTouchPaceTest, NoTwoTouchesWithinTheTouchGap) {
    const int gameNo = GetParam();
    auto& director = eng::Director::instance();
    eng::Clock::setSource([] { return kClockStart + eng::Director::instance().getTotalTime(); });
    std::vector<uint64_t> downs;
    director.setTouchObserver([&downs](eng::TouchPhase phase, int, eng::Vec2, uint64_t frame) {
        if (phase == eng::TouchPhase::Down) downs.push_back(frame);
    });
    launchApp();
    step();
    octotap::BotPlan plan;
    plan.games = {gameNo};
    plan.runs = 2;
    octotap::BotDriver driver(plan);
    // Two runs, or two minutes of play, whichever ends first.
    for (int f = 0; f < 60 * 120 && !driver.finished(); ++f) {
        driver.beforeFrame(director);
        step();
    }
    director.setTouchObserver(nullptr);
    EXPECT_FALSE(driver.stuck());

    // The menu presses and the play: enough touches to say something about the hand's pace.
    ASSERT_GE(downs.size(), 20u);
    for (size_t i = 1; i < downs.size(); ++i)
        EXPECT_GE(downs[i] - downs[i - 1], static_cast<uint64_t>(octotap::human::kTouchGapFrames))
            << "touches " << i - 1 << " and " << i << " at frames " << downs[i - 1] << " and " << downs[i];
}

INSTANTIATE_TEST_SUITE_P(EveryGame, BotTouchPaceTest, allGames(), GameRowName());

}  // namespace octotap
