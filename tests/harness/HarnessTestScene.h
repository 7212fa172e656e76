#pragma once
// A tiny game for the harness tests: after Play, every touch that goes down scores 1, and the third ends
// the game (a view shake is not needed here). With endsOnThirdTap false it never ends (a dead game).
#include <memory>

#include "engine/Touch.h"
#include "games/MiniGameScene.h"

class HarnessTestScene : public MiniGameScene {
public:
    static inline bool endsOnThirdTap = true;
    static inline bool claimsTouches = true;
    /// False: a broken overlay on which Play cannot be pressed, so the game never starts.
    static inline bool startsOnPlay = true;

    /// Back to a game that starts on Play, claims touches and ends on the third.
    static void resetFlags() { endsOnThirdTap = claimsTouches = startsOnPlay = true; }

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
    void startGame() override {}
    bool onTouchBegan(eng::Touch&) override {
        if (!claimsTouches) return false;
        if (++score == 3 && endsOnThirdTap) gameOver();
        return true;
    }
};
