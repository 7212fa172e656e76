#pragma once
// A tiny game for the harness tests: after Play, every touch that goes down scores 1, and the third ends
// the game (a view shake is not needed here). With endsOnThirdTap false it never ends (a dead game).
#include <memory>

#include "engine/Actions.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "games/MiniGameScene.h"

class HarnessTestScene : public MiniGameScene {
public:
    static inline bool endsOnThirdTap = true;
    static inline bool claimsTouches = true;
    /// False: a broken overlay on which Play cannot be pressed, so the game never starts.
    static inline bool startsOnPlay = true;
    /// True: after Play something on the screen keeps moving (a game still being played).
    static inline bool keepsMoving = false;

    /// Back to a game that starts on Play, claims touches and ends on the third.
    static void resetFlags() {
        endsOnThirdTap = claimsTouches = startsOnPlay = true;
        keepsMoving = false;
    }

    HarnessTestScene() : MiniGameScene(kFrame) {}
    static std::unique_ptr<eng::Scene> createScene() {
        auto layer = std::make_unique<HarnessTestScene>();
        if (!layer->init()) return nullptr;
        return makeSceneHolding(kFrame, std::move(layer));
    }

protected:
    // Its results screen and Restart are those of game 6.
    static constexpr Frame kFrame{.gameNumber = 6, .instructionPicture = "tips6.png", .instructionTextEnglish = "Tap three times"};

    void afterInstruction() override {
        // A broken overlay: its Play button is not there to be pressed.
        if (startsOnPlay) return;
        if (eng::Node* overlay = getInstructionOverlay())
            for (eng::Node* child : overlay->getChildren())
                if (child->getChildByName("play")) child->removeChildByName("play");
    }
    void startGame() override {
        if (!keepsMoving) return;
        auto spinner = eng::Sprite::create("shblock.png");
        spinner->setPosition(visibleSize.width / 2, visibleSize.height / 2);
        spinner->runAction(eng::RepeatForever::create(eng::RotateBy::create(1, 90)));
        addChild(std::move(spinner), 5);
    }
    bool onTouchBegan(eng::Touch&) override {
        if (!claimsTouches) return false;
        if (++score == 3 && endsOnThirdTap) gameOver();
        return true;
    }
};
