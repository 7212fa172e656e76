#include "games/PixelJumpGameScene.h"

#include "engine/Random.h"

const MiniGameScene::Frame& PixelJumpGameScene::frameValues() {
    static const Frame frame = [] {
        Frame f;
        f.gameNumber = 8;
        f.physics = true;
        f.gravity = {0, -5000};
        f.substeps = 5;
        f.instructionPicture = "pixeltips8.png";
        f.instructionTextChinese = "按住积攒能量，松开跳起";
        f.instructionTextEnglish = "Hold to power up, release to jump up";
        f.pixelArt = true;
        return f;
    }();
    return frame;
}

PixelJumpGameScene::PixelJumpGameScene() : MiniGameScene(frameValues()) {}

std::unique_ptr<PixelJumpGameScene> PixelJumpGameScene::create() { return createLayer<PixelJumpGameScene>(); }

std::unique_ptr<eng::Scene> PixelJumpGameScene::createScene() { return createSceneWith<PixelJumpGameScene>(frameValues()); }

void PixelJumpGameScene::setupBackground() {
    seedRandomWithClock();
    addPixelColourField(eng::Random::next());
}

void PixelJumpGameScene::startGame() {
    gameStarted = true;
    registerUpdate();
    registerTouchListener();
    registerContactListener();
}
