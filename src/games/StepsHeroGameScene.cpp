#include "games/StepsHeroGameScene.h"

const MiniGameScene::Frame& StepsHeroGameScene::frameValues() {
    static const Frame frame = [] {
        Frame f;
        f.gameNumber = 4;
        f.instructionPicture = "tips4.png";
        f.instructionTextChinese = "点击屏幕左边往左跳，点击屏幕右边往右跳";
        f.instructionTextEnglish = "Tap left screen jump left, Tap right jump right";
        return f;
    }();
    return frame;
}

StepsHeroGameScene::StepsHeroGameScene() : MiniGameScene(frameValues()) {}

std::unique_ptr<StepsHeroGameScene> StepsHeroGameScene::create() { return createLayer<StepsHeroGameScene>(); }

std::unique_ptr<eng::Scene> StepsHeroGameScene::createScene() { return createSceneWith<StepsHeroGameScene>(frameValues()); }

void StepsHeroGameScene::setupBackground() {
    addCentredBackground("stepherobg.png");
}

void StepsHeroGameScene::startGame() {
    gameStarted = true;
    registerUpdate();
    registerTouchListener();
}
