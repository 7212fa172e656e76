// The bot of "Veriz Uviv" plays its game headless, only through the touch queue, like a good player.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include "GameBotFixture.h"
#include "app/GameCatalogue.h"
#include "games/StickHeroGameScene.h"
#include "harness/Autoplayer.h"

namespace octotap {

TEST_F(GameBotsTest, StickHeroBotLandsOnTheMarkersAndScoresWell) {
    // Eight runs from different clock starts (the game's columns and the bot's eye both follow the clock).
    std::vector<int> scores;
    int crossings = 0;
    for (int run = 0; run < 8; ++run) {
        SCOPED_TRACE(run);
        eng::Director::instance().reset();
        currentGameNo = 0;
        setClock(kClockStart + 977.0 * run);
        runScene(StickHeroGameScene::createScene());
        tapNode(findByName("play"));
        auto bot = octotap::makeAutoplayer(6);
        ASSERT_NE(bot, nullptr);
        auto& d = eng::Director::instance();
        int lastScore = 0;
        for (int frame = 0; frame < 60 * 60 * 30 && currentGameNo == 0; ++frame) {
            auto* g = layer<StickHeroGameScene>();
            if (!g) break;
            bot->beforeFrame(d, *g);
            step();
            if (g->getScore() != lastScore) {
                ++crossings;
                lastScore = g->getScore();
            }
        }
        ASSERT_EQ(currentGameNo, 6) << "the run did not end";
        scores.push_back(currentNumberScore);
    }
    const int total = std::accumulate(scores.begin(), scores.end(), 0);
    std::string list;
    for (int s : scores) list += std::to_string(s) + " ";
    std::printf("bot scores: %s(mean %.1f, %d crossings, %d perfect)\n", list.c_str(), total / 8.0, crossings,
                total - crossings);
    // A good player: a long run on average, and most crossings on the marker.
    EXPECT_GE(total / 8.0, 30.0);
    EXPECT_GT(total - crossings, crossings / 2);
}

}  // namespace octotap
