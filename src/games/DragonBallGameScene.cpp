#include "games/DragonBallGameScene.h"

#include <string>

#include "engine/Random.h"

const MiniGameScene::Frame& DragonBallGameScene::frameValues() {
    static const Frame frame = [] {
        Frame f;
        f.gameNumber = 3;
        f.physics = true;
        f.gravity = {0, -5000};
        f.instructionPicture = "tips3.png";
        f.instructionTextChinese = "点击屏幕龙珠小跳，按住屏幕龙珠大跳";
        f.instructionTextEnglish = "Tap for low jump, hold for high jump";
        return f;
    }();
    return frame;
}

DragonBallGameScene::DragonBallGameScene() : MiniGameScene(frameValues()) {}

std::unique_ptr<DragonBallGameScene> DragonBallGameScene::create() { return createLayer<DragonBallGameScene>(); }

std::unique_ptr<eng::Scene> DragonBallGameScene::createScene() { return createSceneWith<DragonBallGameScene>(frameValues()); }

void DragonBallGameScene::setupBackground() {
    // The only seeding of this game: every later draw of play continues from it.
    seedRandomWithClock();
    const int r = eng::Random::next();
    addCentredBackground("dragonballbg" + std::to_string(r % 4 + 1) + ".png");
}

void DragonBallGameScene::startGame() {
    gameStarted = true;
    registerUpdate();
    registerTouchListener();
    registerContactListener();
}
