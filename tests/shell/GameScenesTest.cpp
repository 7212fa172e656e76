// The table of game factories: every number opens its own game's class at its overlay, and a number that
// is no game opens nothing and says so.
#include <gtest/gtest.h>

#include <string>

#include "app/GameCatalogue.h"
#include "engine/scene/Scene.h"
#include "games/MiniGameScene.h"
#include "shell/GameScenes.h"
#include "support/GameRows.h"
#include "support/GameTestFixture.h"

namespace octotap {

class GameScenesTest : public GameTestFixture {};

class GameScenesByNumber : public GameScenesTest, public ::testing::WithParamInterface<int> {};

TEST_P(GameScenesByNumber, BuildsItsOwnGameAtItsOverlay) {
    const int g = GetParam();
    runScene(GameScenes::createGameScene(g));
    auto* game = layer<MiniGameScene>();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getGameNumber(), g);
    EXPECT_STREQ(game->frame().sceneClass, GameCatalogue::sceneClassName(g));
    EXPECT_NE(game->getInstructionOverlay(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Games, GameScenesByNumber, allGames(), GameRowName());

TEST_F(GameScenesTest, BadNumbersBuildNothingAndSaySo) {
    for (int bad : {0, 9, -1}) EXPECT_EQ(GameScenes::createGameScene(bad), nullptr);
    EXPECT_TRUE(logs().contains("no game has the number 9"));
}

}  // namespace octotap
