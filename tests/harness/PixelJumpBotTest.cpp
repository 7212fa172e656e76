// The bot of "Rar Uziv" plays its game headless, only through the touch queue, like a good player.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include "GameBotFixture.h"
#include "app/GameCatalogue.h"
#include "engine/physics/PhysicsBody.h"
#include "games/PixelJumpGameScene.h"
#include "harness/Autoplayer.h"

namespace octotap {

TEST_F(GameBotsTest, PixelJumpBotClimbsAndDiesAtBothRowsOfSpikes) {
    // Twenty runs from different clock starts: the platforms, the hero and the bot's hand all follow the clock.
    auto& director = eng::Director::instance();
    std::vector<int> scores;
    int top = 0, bottom = 0;
    for (int run = 0; run < 20; ++run) {
        SCOPED_TRACE(run);
        director.reset();
        setClock(kClockStart + 977.0 * run);
        runScene(PixelJumpGameScene::createScene());
        tapNode(findByName("play"));
        PixelJumpGameScene* g = layer<PixelJumpGameScene>();
        ASSERT_NE(g, nullptr);
        auto bot = octotap::makeAutoplayer(8);
        ASSERT_NE(bot, nullptr);
        for (int f = 0; f < 60 * 600 && !g->isDead(); ++f) {
            bot->beforeFrame(director, *g);
            step();
        }
        ASSERT_TRUE(g->isDead()) << "the run did not end in ten minutes";
        // Stuck at the top spikes with gravity off; lying on the bottom ones with it on.
        (g->getHero()->getPhysicsBody()->isGravityEnabled() ? bottom : top) += 1;
        scores.push_back(g->getScore());
    }
    std::sort(scores.begin(), scores.end());
    std::printf("bot scores: %s (%d top, %d bottom)\n", ::testing::PrintToString(scores).c_str(), top, bottom);
    // A good player: most runs climb past the first wide gaps, the scores spread, and both rows take runs.
    EXPECT_GE(scores[scores.size() / 2], 20);
    EXPECT_GT(scores.back(), 2 * scores.front());
    EXPECT_GE(top, 1);
    EXPECT_GE(bottom, 1);
}

}  // namespace octotap
