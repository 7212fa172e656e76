// The real screens open the real games: a home icon and the results screen's Restart each open their own
// game's scene, at its instruction overlay.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "app/GameCatalogue.h"
#include "games/MiniGameScene.h"
#include "screens/GameOverScene.h"
#include "screens/HomeScene.h"
#include "support/AppFixture.h"
#include "support/GameRows.h"

namespace octotap {

class ScreensOpenGamesTest : public AppFixture, public ::testing::WithParamInterface<int> {
protected:
    /// The game running after the fade, checked to be game g's own class at its overlay.
    void expectGameAtItsOverlay(int g) {
        stepSeconds(0.1f);
        finishTransition();
        auto* game = layer<MiniGameScene>();
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->getGameNumber(), g);
        EXPECT_NE(std::string(typeid(*game).name()).find(GameCatalogue::sceneClassName(g)), std::string::npos)
            << typeid(*game).name();
        EXPECT_NE(game->getInstructionOverlay(), nullptr);
    }
};

TEST_P(ScreensOpenGamesTest, TheHomeIconOpensItsGame) {
    const int g = GetParam();
    launchApp();
    step();
    auto* home = layer<HomeScene>();
    ASSERT_NE(home, nullptr);
    if (g > 6) {  // games 7 and 8 are on page 2
        drag({768, 620}, {468, 620});
        stepSeconds(0.25f);
    }
    tapNode(findByTag(g, home->getPagesLayer()));
    expectGameAtItsOverlay(g);
}

TEST_P(ScreensOpenGamesTest, RestartOnTheResultsOpensTheSameGame) {
    const int g = GetParam();
    launchApp();
    runScene(GameOverScene::createScene(g, 0));
    tapNode(findByName("restart"));
    expectGameAtItsOverlay(g);
}

INSTANTIATE_TEST_SUITE_P(Games, ScreensOpenGamesTest, allGames(), GameRowName());

}  // namespace octotap
