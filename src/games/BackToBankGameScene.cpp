#include "games/BackToBankGameScene.h"

const MiniGameScene::Frame& BackToBankGameScene::frameValues() {
    static const Frame frame = [] {
        Frame f;
        f.gameNumber = 2;
        f.physics = true;
        f.gravity = {0, -98};
        f.instructionPicture = "tips2.png";
        f.instructionTextChinese = "点击让小猪掉头，躲避乌鸦";
        f.instructionTextEnglish = "Tap turn pig, avoid crow";
        return f;
    }();
    return frame;
}

BackToBankGameScene::BackToBankGameScene() : MiniGameScene(frameValues()) {}

std::unique_ptr<BackToBankGameScene> BackToBankGameScene::create() { return createLayer<BackToBankGameScene>(); }

std::unique_ptr<eng::Scene> BackToBankGameScene::createScene() { return createSceneWith<BackToBankGameScene>(frameValues()); }

void BackToBankGameScene::setupBackground() {
    addCentredBackground("backtobankbg.png");
}

void BackToBankGameScene::startGame() {
    gameStarted = true;
    registerUpdate();
    registerTouchListener();
    registerContactListener();
}
