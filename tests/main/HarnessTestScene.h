#pragma once
// A tiny game for the harness tests: after Play, every touch that goes down scores 1, and the third ends
// the game (a view shake is not needed here). With endsOnThirdTap false it never ends (a dead game).
#include "engine/Touch.h"
#include "games/MiniGameScene.h"

class HarnessTestScene : public MiniGameScene {
public:
    static inline bool endsOnThirdTap = true;
    static inline bool claimsTouches = true;
    /// False: a broken Play that never starts the game.
    static inline bool startsOnPlay = true;

    /// Back to a game that starts on Play, claims touches and ends on the third.
    static void resetFlags() { endsOnThirdTap = claimsTouches = startsOnPlay = true; }

    HarnessTestScene() : MiniGameScene(frameValues()) {}
    static std::unique_ptr<HarnessTestScene> create() { return createLayer<HarnessTestScene>(); }
    static std::unique_ptr<eng::Scene> createScene() { return createSceneWith<HarnessTestScene>(frameValues()); }

protected:
    static const Frame& frameValues() {
        static const Frame frame = [] {
            Frame f;
            f.gameNumber = 6;  // its results screen and Restart are those of game 6
            f.instructionPicture = "tips6.png";
            f.instructionTextEnglish = "Tap three times";
            return f;
        }();
        return frame;
    }
    void startGame() override {
        if (!startsOnPlay) return;
        gameStarted = true;
        registerTouchListener();
    }
    bool onTouchBegan(eng::Touch&) override {
        if (!claimsTouches) return false;
        if (++score == 3 && endsOnThirdTap) gameOver();
        return true;
    }
};
