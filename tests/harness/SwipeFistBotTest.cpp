// The bot of "Deda Zarer" plays its game headless, only through the touch queue, like a good player.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include "GameBotFixture.h"
#include "app/GameCatalogue.h"
#include "games/SwipeFistGameScene.h"
#include "harness/Autoplayer.h"

namespace octotap {

TEST_F(GameBotsTest, SwipeFistBotScoresWellAndReachesPowerMode) {
    // Several clock starts (the clock runs with the frames, so the sides vary).
    const double starts[] = {1'700'000'000.0, 1'700'003'600.0, 1'700'250'000.0, 1'711'111'111.0};
    std::vector<int> scores;
    for (double start : starts) {
        eng::Clock::setSource([start] { return start + eng::Director::instance().getTotalTime(); });
        SwipeFistGameScene* g = play<SwipeFistGameScene>();
        auto bot = octotap::makeAutoplayer(1);
        ASSERT_NE(bot, nullptr);
        auto& director = eng::Director::instance();
        bool sawPowerMode = false;
        // Ten minutes of play at most.
        for (int f = 0; f < 60 * 600 && layer<SwipeFistGameScene>() == g; ++f) {
            bot->beforeFrame(director, *g);
            step();
            if (layer<SwipeFistGameScene>() == g) sawPowerMode |= g->isPowerMode();
        }
        ASSERT_NE(layer<SwipeFistGameScene>(), g) << "the game should end within ten minutes";
        scores.push_back(currentNumberScore);
        finishTransition();
        EXPECT_TRUE(sawPowerMode) << "clock start " << start;
    }
    // A person's reactions, pace and slips: measured 58, 70, 63 and more for these four starts. Each run
    // still gets deep enough to light the power mode, and the runs end differently.
    for (int s : scores) EXPECT_GE(s, 30);
    EXPECT_NE(*std::min_element(scores.begin(), scores.end()), *std::max_element(scores.begin(), scores.end()));
}

}  // namespace octotap
