// The bot of "Vovaza Vivu" plays its game headless, only through the touch queue, like a good player.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include "GameBotFixture.h"
#include "app/GameCatalogue.h"
#include "games/DragonBallGameScene.h"
#include "harness/Autoplayer.h"

namespace octotap {

TEST_F(GameBotsTest, DragonBallBotClimbsPastDragonsWithAPersonsTiming) {
    auto& director = eng::Director::instance();
    std::vector<int> scores;
    int caught = 0;
    for (int run = 0; run < 6; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        director.reset();
        clockFollowsPlay(kClockStart + 1000.0 * run + 0.37 * run);
        auto bot = octotap::makeAutoplayer(3);
        ASSERT_NE(bot, nullptr);
        std::vector<uint64_t> downs;
        // The observer holds downs by reference, so it is taken off again before the vector goes
        // out of scope at the end of the run.
        director.setTouchObserver([&](eng::TouchPhase phase, int, eng::Vec2, uint64_t frame) {
            if (phase == eng::TouchPhase::Down) downs.push_back(frame);
        });
        DragonBallGameScene* g = play<DragonBallGameScene>();
        ASSERT_NE(g, nullptr);
        // play() taps the Play button, which the observer may also have seen; dropping it makes
        // the first entry the bot's own press.
        downs.clear();
        const uint64_t start = director.getTotalFrames();
        // At most a minute and a half of play.
        for (int f = 0; f < 60 * 90 && !g->isGameOver(); ++f) {
            bot->beforeFrame(director, *g);
            step();
        }
        director.setTouchObserver(nullptr);
        scores.push_back(g->getScore());
        // Adds 1 for a run that ended in game over and 0 for one that reached the frame limit.
        caught += g->isGameOver();
        ASSERT_FALSE(downs.empty());
        // Twelve frames are 0.2 s at 60 frames a second.
        EXPECT_GE(downs.front() - start, 12u) << "no press before a reaction time";
        // More than 9 means at least 10 frames between presses, about 0.17 s.
        for (size_t i = 1; i < downs.size(); ++i) EXPECT_GT(downs[i] - downs[i - 1], 9u) << "press " << i;
    }
    ::testing::Test::RecordProperty("scores", ::testing::PrintToString(scores));
    std::printf("bot scores: %s\n", ::testing::PrintToString(scores).c_str());
    std::vector<int> sorted = scores;
    std::sort(sorted.begin(), sorted.end());
    // With six runs this is index 3, the upper of the two middle scores: 2, 3, 4, 6, 8, 9 gives 6.
    // At least three runs must therefore reach 5.
    EXPECT_GE(sorted[sorted.size() / 2], 5) << "it climbs";
    EXPECT_LT(sorted.front(), sorted.back()) << "scores spread";
    EXPECT_GE(caught, 1) << "and it loses sometimes";
}

}  // namespace octotap
