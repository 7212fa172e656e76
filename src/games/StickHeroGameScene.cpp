#include "games/StickHeroGameScene.h"

const MiniGameScene::Frame& StickHeroGameScene::frameValues() {
    static const Frame frame = [] {
        Frame f;
        f.gameNumber = 6;
        f.layerColor = eng::Color4B{36, 141, 150, 255};
        f.instructionPicture = "tips6.png";
        f.instructionTextChinese = "按住屏幕棍子变长，架桥到下一柱子";
        f.instructionTextEnglish = "Hold to make stick longer, bridge to next column";
        return f;
    }();
    return frame;
}

StickHeroGameScene::StickHeroGameScene() : MiniGameScene(frameValues()) {}

std::unique_ptr<StickHeroGameScene> StickHeroGameScene::create() { return createLayer<StickHeroGameScene>(); }

std::unique_ptr<eng::Scene> StickHeroGameScene::createScene() { return createSceneWith<StickHeroGameScene>(frameValues()); }

void StickHeroGameScene::startGame() {
    gameStarted = true;
    registerUpdate();
    registerTouchListener();
}
