// Each game's instruction card and background from a tall phone to a wide window: the background covers
// the whole visible area, and the card, with its text and buttons, stays inside it with a margin.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/GameCatalogue.h"
#include "app/GameFrame.h"
#include "games/MiniGameScene.h"
#include "shell/GameScenes.h"
#include "support/RowName.h"
#include "support/ScreenWidthsFixture.h"

namespace octotap {

namespace {

std::vector<std::pair<std::string, int>> everyGame() {
    std::vector<std::pair<std::string, int>> games;
    for (int g = 1; g <= GameCatalogue::kGameCount; ++g) games.emplace_back(GameCatalogue::sceneClassName(g), g);
    return games;
}

}  // namespace

class GameScreenWidthsTest : public ScreenWidthsFixture, public ::testing::WithParamInterface<WidthRow> {};

TEST_P(GameScreenWidthsTest, InstructionCardAndGameBackground) {
    useWidth(GetParam().width);
    runScene(GameScenes::createGameScene(GetParam().value));
    auto* game = layer<MiniGameScene>();
    ASSERT_NE(game, nullptr);
    const GameFrame& frame = *gameFrame(GetParam().value);
    if (!frame.backgrounds.empty()) {
        const eng::Sprite* bg = nullptr;
        for (const char* name : frame.backgrounds)
            if (!bg) bg = findSprite(name, game);
        expectCovers(bg, "game background");
    }
    eng::Sprite* overlay = game->getInstructionOverlay();
    ASSERT_NE(overlay, nullptr);
    expectFitsWithAllOnIt(findSprite(frame.instructionPicture, overlay), overlay, "instruction card");
}

INSTANTIATE_TEST_SUITE_P(WidthsAndGames, GameScreenWidthsTest, ::testing::ValuesIn(atEveryWidth(everyGame())),
                         RowName());

}  // namespace octotap
