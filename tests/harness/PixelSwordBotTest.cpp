// The bot of "Zodod & Oriv" plays its game headless, only through the touch queue, like a good player.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include "GameBotFixture.h"
#include "app/GameCatalogue.h"
#include "engine/base/Random.h"
#include "games/PixelSwordGameScene.h"
#include "harness/Autoplayer.h"

namespace octotap {

// Plays eight runs, each from its own clock start, by letting the bot act before every stepped
// frame until the hero dies or 7200 frames have passed. Each run leaves its score and its highest
// hit count. The expectations then look at all runs together, so a single weak run does not fail
// the test.
TEST_F(GameBotsTest, PixelSwordBotMakesCombosAndItsScoresSpread) {
    std::vector<int> scores;
    int combos = 0;
    for (int run = 0; run < 8; ++run) {
        eng::Director::instance().reset();
        setClock(kClockStart + 97.0 * run);
        eng::Random::setSource(nullptr);
        runScene(PixelSwordGameScene::createScene());
        tapNode(findByName("play"));
        auto bot = octotap::makeAutoplayer(7);
        ASSERT_NE(bot, nullptr);
        auto& d = eng::Director::instance();
        int bestCombo = 0;
        for (int frame = 0; frame < 60 * 120; ++frame) {
            PixelSwordGameScene* g = layer<PixelSwordGameScene>();
            // The layer is looked up anew every frame, because a step may have changed the running
            // scene.
            if (!g || g->isDead()) break;
            bot->beforeFrame(d, *g);
            step();
            if (auto* now = layer<PixelSwordGameScene>()) bestCombo = std::max(bestCombo, now->getHitsNum());
        }
        // A run cut off by the frame limit is scored too, but one whose scene has gone fails here.
        PixelSwordGameScene* g = layer<PixelSwordGameScene>();
        ASSERT_NE(g, nullptr);
        scores.push_back(g->getScore());
        // Adds one per run at most: best counts of 5, 1 and 2 add 2.
        combos += bestCombo >= 2;
    }
    std::string list;
    for (int s : scores) list += std::to_string(s) + " ";
    std::printf("bot scores: %s\n", list.c_str());
    EXPECT_GT(*std::max_element(scores.begin(), scores.end()), *std::min_element(scores.begin(), scores.end()));
    EXPECT_GE(combos, 4) << "the bot chains kills in most runs";
    EXPECT_GT(*std::max_element(scores.begin(), scores.end()), 10);
}

}  // namespace octotap
