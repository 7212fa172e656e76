// The bot of "Devuv Aravaz" plays its game headless, only through the touch queue, like a good player.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include "GameBotFixture.h"
#include "app/GameCatalogue.h"
#include "games/BackToBankGameScene.h"
#include "harness/Autoplayer.h"

namespace octotap {

TEST_F(GameBotsTest, BackToBankBotDodgesCrowsAndCollectsStars) {
    auto bot = octotap::makeAutoplayer(2);
    ASSERT_NE(bot, nullptr);
    auto& director = eng::Director::instance();
    std::vector<int> scores;
    for (int run = 0; run < 5; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        director.reset();
        clockFollowsPlay(kClockStart + 1000.0 * run + 0.37 * run);
        BackToBankGameScene* g = play<BackToBankGameScene>();
        ASSERT_NE(g, nullptr);
        // At most a minute and a half of play (a good run goes on for minutes).
        for (int f = 0; f < 60 * 90 && !g->isGameOver(); ++f) {
            bot->beforeFrame(director, *g);
            step();
        }
        scores.push_back(g->getScore());
    }
    int total = 0;
    for (int s : scores) total += s;
    ::testing::Test::RecordProperty("scores", ::testing::PrintToString(scores));
    std::printf("bot scores: %s\n", ::testing::PrintToString(scores).c_str());
    // Measured: between about 20 and 60 points per run of at most 90 s.
    EXPECT_GE(*std::min_element(scores.begin(), scores.end()), 10);
    EXPECT_GE(total / static_cast<int>(scores.size()), 25);
}

}  // namespace octotap
