#include "games/SwipeFistGameScene.h"

const MiniGameScene::Frame& SwipeFistGameScene::frameValues() {
    static const Frame frame = [] {
        Frame f;
        f.gameNumber = 1;
        f.physics = true;
        f.gravity = {0, -98};
        f.instructionPicture = "tips1.png";
        f.instructionTextChinese = "划动屏幕攻击，打败来自四个方向的敌人";
        f.instructionTextEnglish = "Swipe to defeat enemies";
        return f;
    }();
    return frame;
}

SwipeFistGameScene::SwipeFistGameScene() : MiniGameScene(frameValues()) {}

std::unique_ptr<SwipeFistGameScene> SwipeFistGameScene::create() { return createLayer<SwipeFistGameScene>(); }

std::unique_ptr<eng::Scene> SwipeFistGameScene::createScene() { return createSceneWith<SwipeFistGameScene>(frameValues()); }

void SwipeFistGameScene::setupBackground() {
    addCentredBackground("swipefistbg.png");
}

void SwipeFistGameScene::startGame() {
    gameStarted = true;
    registerUpdate();
    registerTouchListener();
    registerContactListener();
}
