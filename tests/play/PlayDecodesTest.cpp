// Once Play is pressed, no picture is decoded on the main thread: every picture a game can show (its
// backgrounds, animation frames, particle textures, the results screen and the game again after Restart)
// was decoded ahead on the worker threads. Each game is opened from the home screen and played by its bot
// through two runs, game over and Restart included, then the results screen's Home goes back to the home
// screen, whose pictures the game let go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/TextureCache.h"
#include "games/MiniGameScene.h"
#include "harness/BotDriver.h"
#include "screens/GameOverScene.h"
#include "screens/HomeScene.h"
#include "support/AppFixture.h"
#include "support/GameRows.h"

namespace octotap {

class PlayDecodesTest : public AppFixture, public ::testing::WithParamInterface<int> {};

TEST_P(PlayDecodesTest, NoPictureIsDecodedOnTheMainThreadAfterPlay) {
    // A fresh cache, so nothing a test before this one decoded is found ready by chance.
    auto& cache = eng::TextureCache::instance();
    cache.removeAll();
    // The clock moves with play, so games that draw their background at random draw differently each run.
    eng::Clock::setSource([] { return kClockStart + eng::Director::instance().getTotalTime(); });
    launchApp();
    step();

    octotap::BotPlan plan;
    plan.games = {GetParam()};
    plan.runs = 2;
    plan.restart = true;
    octotap::BotDriver driver(plan);
    long decodesAtPlay = -1;
    auto& director = eng::Director::instance();
    for (int frame = 0; frame < 60 * 60 * 8 && !driver.finished(); ++frame) {
        driver.beforeFrame(director);
        step();
        const auto* game = layer<MiniGameScene>();
        if (decodesAtPlay < 0 && game && game->isGameStarted()) decodesAtPlay = cache.mainThreadDecodes();
    }
    ASSERT_TRUE(driver.finished() && !driver.stuck()) << "the bot did not finish two runs";
    ASSERT_EQ(driver.completedRuns(), 2);
    ASSERT_GE(decodesAtPlay, 0) << "Play was never pressed";
    // The results screen of the second run is up, so its pictures and the Restarted game's have been shown.
    ASSERT_NE(layer<GameOverScene>(), nullptr);
    tapNode(findByName("home"));
    finishTransition();
    ASSERT_NE(layer<HomeScene>(), nullptr);
    const long decodedInPlay = cache.mainThreadDecodes() - decodesAtPlay;
    std::string names;
    if (decodedInPlay > 0) {
        const std::vector<std::string> last = cache.lastMainThreadDecodes();
        for (size_t i = last.size() > static_cast<size_t>(decodedInPlay)
                            ? last.size() - static_cast<size_t>(decodedInPlay)
                            : 0;
             i < last.size(); ++i)
            names += " " + last[i];
    }
    EXPECT_EQ(decodedInPlay, 0) << "decoded on the main thread after Play (until home again):" << names;
}

INSTANTIATE_TEST_SUITE_P(EveryGame, PlayDecodesTest, allGames(), GameRowName());

}  // namespace octotap
