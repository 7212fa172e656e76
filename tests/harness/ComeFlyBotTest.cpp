// The bot of "Zavi Zav" plays its game headless, only through the touch queue, like a good player.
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
#include "games/ComeFlyGameScene.h"
#include "harness/Autoplayer.h"

namespace octotap {

TEST_F(GameBotsTest, ComeFlyBotPlaysLikeAPersonAndItsRunsDiffer) {
    std::vector<int32_t> scores;
    for (int run = 0; run < 4; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        eng::Director::instance().reset();
        // Cleared for each run, so the tap times gathered below belong to this run alone.
        audio().clearEvents();
        logs().clear();
        // The loop below takes a nonzero value as the end of the run, and the run before left 5
        // here.
        currentGameNo = 0;
        setClock(kClockStart + 17.0 * run);
        play<ComeFlyGameScene>();
        const double playedAt = eng::Director::instance().getTotalTime();
        auto bot = octotap::makeAutoplayer(5);
        ASSERT_NE(bot, nullptr);
        auto& d = eng::Director::instance();
        // At most 36,000 frames, ten minutes at 60 frames a second.
        for (int frame = 0; frame < 60 * 60 * 10 && currentGameNo == 0; ++frame) {
            // Looked up afresh each frame, since the layer goes away when the scene changes.
            ComeFlyGameScene* g = layer<ComeFlyGameScene>();
            if (!g) break;
            // The bot rests once the game is over, but stepping goes on until the result is
            // recorded.
            if (g->isGameStarted() && !g->isGameOver()) bot->beforeFrame(d, *g);
            step();
        }
        ASSERT_EQ(currentGameNo, 5) << "the run did not end";
        scores.push_back(currentNumberScore);
        const auto taps = audio().events(eng::AudioEvent::Kind::PlayEffect);
        std::vector<double> times;
        for (const auto& e : taps)
            if (e.fileName == "swipe.wav") times.push_back(e.time);
        ASSERT_FALSE(times.empty());
        EXPECT_GE(times.front() - playedAt, 0.2) << "a look at the course before the first tap";
        // The tiny allowance absorbs rounding in the subtracted times.
        for (size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], 0.15 - 1e-6);
    }
    std::string list;
    for (int32_t s : scores) list += std::to_string(s) + " ";
    std::printf("bot scores: %s\n", list.c_str());
    EXPECT_GT(*std::max_element(scores.begin(), scores.end()), *std::min_element(scores.begin(), scores.end()));
    // Whole-number division: a sum of 43 gives 10 and passes, 39 gives 9 and fails.
    EXPECT_GE(std::accumulate(scores.begin(), scores.end(), 0) / 4, 10) << "it collects coins, run after run";
}

}  // namespace octotap
