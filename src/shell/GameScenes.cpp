#include "shell/GameScenes.h"

#include "app/GameCatalogue.h"
#include "app/GameFrame.h"
#include "app/GameList.h"
#include "app/Navigator.h"
#include "engine/base/Log.h"
#include "engine/scene/FocusRing.h"
#include "engine/scene/Scene.h"
#include "games/BackToBankGameScene.h"
#include "games/ComeFlyGameScene.h"
#include "games/DragonBallGameScene.h"
#include "games/PixelJumpGameScene.h"
#include "games/PixelSwordGameScene.h"
#include "games/StepsHeroGameScene.h"
#include "games/StickHeroGameScene.h"
#include "games/SwipeFistGameScene.h"
#include "screens/GameOverScene.h"
#include "screens/HomeScene.h"

namespace octotap {

namespace {
constexpr eng::LogTag kLog{"scenes"};
}  // namespace

namespace {

using Factory = std::unique_ptr<eng::Scene> (*)(int backgroundDraw);

// Index 0 is game 1, made from the list of games (a game in the list without its scene class fails to
// build). Restart on the results screen and the home icons both come through here, so the two always open
// the same game for a number.
#define OCTOTAP_FACTORY_ROW(number, name) &name##GameScene::createScene,
constexpr Factory kFactories[] = {OCTOTAP_GAMES(OCTOTAP_FACTORY_ROW)};
#undef OCTOTAP_FACTORY_ROW
#define OCTOTAP_CHECK_SCENE(number, name) \
    static_assert(name##GameScene::kNumber == (number), #name "GameScene declares another game number");
OCTOTAP_GAMES(OCTOTAP_CHECK_SCENE)
#undef OCTOTAP_CHECK_SCENE

}  // namespace

// The number is checked first because both gameFrame's dereferenced result and the table index
// depend on it. Only an absent draw is replaced: a passed 0 counts as a draw and is used as it is.
std::unique_ptr<eng::Scene> GameScenes::createGameScene(int gameNo, std::optional<int> backgroundDraw) {
    if (!GameCatalogue::isGameNumber(gameNo)) {
        eng::log(kLog, "no game has the number %d (games are 1 to %d)", gameNo, GameCatalogue::kGameCount);
        return nullptr;
    }
    // Built directly, the game draws its background now, as its scene would.
    const int draw = backgroundDraw ? *backgroundDraw : drawGameBackground(*gameFrame(gameNo));
    auto scene = kFactories[gameNo - 1](draw);
    if (!scene) eng::log(kLog, "cannot build the scene of game %d (%s)", gameNo, GameCatalogue::sceneClassName(gameNo));
    return scene;
}

void GameScenes::installNavigator() {
    // The keyboard focus's glow, drawn in the art of the game's buttons.
    eng::FocusRing::setPicture("focusring.png");
    Navigator::setFactories([] { return HomeScene::createScene(); },
                            [](int gameNo, int backgroundDraw) { return createGameScene(gameNo, backgroundDraw); },
                            [](int gameNo, int score, int backgroundDraw) {
                                return GameOverScene::createScene(gameNo, score, backgroundDraw);
                            });
    Navigator::setHomePictures([] { return HomeScene::openingPictures(); });
}

}  // namespace octotap
