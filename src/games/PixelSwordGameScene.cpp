#include "games/PixelSwordGameScene.h"

#include "engine/Random.h"

const MiniGameScene::Frame& PixelSwordGameScene::frameValues() {
    static const Frame frame = [] {
        Frame f;
        f.gameNumber = 7;
        f.physics = true;
        f.gravity = {0, -5000};
        f.substeps = 5;
        f.instructionPicture = "pixeltips7.png";
        f.instructionTextChinese = "点击跳起杀敌，不要碰到顶部尖刺";
        f.instructionTextEnglish = "Tap to jump kill, avoid top spikes";
        f.pixelArt = true;
        return f;
    }();
    return frame;
}

PixelSwordGameScene::PixelSwordGameScene() : MiniGameScene(frameValues()) {}

std::unique_ptr<PixelSwordGameScene> PixelSwordGameScene::create() { return createLayer<PixelSwordGameScene>(); }

std::unique_ptr<eng::Scene> PixelSwordGameScene::createScene() { return createSceneWith<PixelSwordGameScene>(frameValues()); }

void PixelSwordGameScene::setupBackground() {
    seedRandomWithClock();
    addPixelColourField(eng::Random::next());
}

void PixelSwordGameScene::startGame() {
    gameStarted = true;
    registerUpdate();
    registerTouchListener();
    registerContactListener();
}
