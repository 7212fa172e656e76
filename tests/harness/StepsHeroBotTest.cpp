// The bot of "Zuza Red" plays its game headless, only through the touch queue, like a good player.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include "GameBotFixture.h"
#include "app/GameCatalogue.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "games/StepsHeroGameScene.h"
#include "harness/Autoplayer.h"

namespace octotap {

TEST_F(GameBotsTest, StepsHeroBotClimbsLikeAPlayerAndLosesOnceTheSinkingSpeedsUp) {
    std::vector<int> scores;
    for (int run = 0; run < 8; ++run) {
        SCOPED_TRACE(run);
        eng::Director::instance().reset();
        currentGameNo = 0;
        setClock(kClockStart + 977.0 * run);
        runScene(StepsHeroGameScene::createScene());
        tapNode(findByName("play"));
        auto bot = octotap::makeAutoplayer(4);
        ASSERT_NE(bot, nullptr);
        auto& d = eng::Director::instance();
        audio().clearEvents();
        int lastTap = -1000, lastLanding = -1000, lastScore = 0, taps = 0;
        for (int frame = 0; frame < 60 * 60 * 10 && currentGameNo == 0; ++frame) {
            auto* g = layer<StepsHeroGameScene>();
            if (!g) break;
            bot->beforeFrame(d, *g);
            step();
            // Every jump plays its swipe.
            if (const int n = audio().effectCount("swipe.wav"); n > taps) {
                taps = n;
                EXPECT_GE(frame - lastTap, 9) << "two taps within 0.15 s";
                EXPECT_GE(frame - lastLanding, 12) << "faster than a 0.2 s reaction to the landing";
                lastTap = frame;
            }
            if (g->getScore() != lastScore) {
                lastScore = g->getScore();
                lastLanding = frame;
            }
        }
        ASSERT_EQ(currentGameNo, 4) << "the run did not end";
        scores.push_back(currentNumberScore);
    }
    std::sort(scores.begin(), scores.end());
    std::string list;
    for (int s : scores) list += std::to_string(s) + " ";
    std::printf("bot scores: %s\n", list.c_str());
    // Half the runs get past the first three speeds; and every run ended, none beyond what its taps can outrun.
    EXPECT_GE(scores[scores.size() / 2], 36);
    EXPECT_LT(scores.back(), 126);
}

}  // namespace octotap
