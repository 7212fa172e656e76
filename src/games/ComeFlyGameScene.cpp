#include "games/ComeFlyGameScene.h"

#include "engine/Texture.h"

const MiniGameScene::Frame& ComeFlyGameScene::frameValues() {
    static const Frame frame = [] {
        Frame f;
        f.gameNumber = 5;
        f.physics = true;
        f.gravity = {0, -5000};
        f.instructionPicture = "tips5.png";
        f.instructionTextChinese = "点击屏幕左边往左跳，点击屏幕右边往右跳";
        f.instructionTextEnglish = "Tap left screen jump left, Tap right jump right";
        return f;
    }();
    return frame;
}

ComeFlyGameScene::ComeFlyGameScene() : MiniGameScene(frameValues()) {}

std::unique_ptr<ComeFlyGameScene> ComeFlyGameScene::create() { return createLayer<ComeFlyGameScene>(); }

std::unique_ptr<eng::Scene> ComeFlyGameScene::createScene() { return createSceneWith<ComeFlyGameScene>(frameValues()); }

void ComeFlyGameScene::setupBackground() {
    addCentredBackground("comeflybg.png");
}

void ComeFlyGameScene::afterInstruction() {
    auto& cache = eng::TextureCache::instance();
    coinTexture = cache.addImage("cfcoin.png");
    pillTexture = cache.addImage("cfpillbottle.png");
}

void ComeFlyGameScene::startGame() {
    gameStarted = true;
    registerUpdate();
    registerTouchListener();
    registerContactListener();
}
