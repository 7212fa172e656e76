#pragma once
// A tiny game for the harness tests: after Play, every touch that goes down scores 1, and the third ends
// the game (a view shake is not needed here). With endsOnThirdTap false it never ends (a dead game). It
// can stand in for any game number, so the harness tests open it from the home screen as any game.
#include <array>
#include <memory>

#include "app/GameCatalogue.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"
#include "games/MiniGameScene.h"

namespace octotap {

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

    explicit HarnessTestScene(int gameNo) : MiniGameScene(frameOf(gameNo)) {}
    /// The test game as game gameNo (its results screen and Restart are that game's); game 6 by default.
    static std::unique_ptr<eng::Scene> createScene(int gameNo = 6) {
        auto layer = std::make_unique<HarnessTestScene>(gameNo);
        if (!layer->init()) return nullptr;
        return makeSceneHolding(frameOf(gameNo), std::move(layer));
    }

protected:
    /// A frame a game number, living as long as the program as the real games' frames do; a number that is
    /// no game is game 6.
    static const Frame& frameOf(int gameNo) {
        static const auto frames = [] {
            std::array<Frame, GameCatalogue::kGameCount> all{};
            for (int g = 1; g <= GameCatalogue::kGameCount; ++g)
                all[static_cast<size_t>(g - 1)] = {
                    .gameNumber = g, .instructionPicture = "tips6.png", .instructionTextEnglish = "Tap three times"};
            return all;
        }();
        return frames[static_cast<size_t>((GameCatalogue::isGameNumber(gameNo) ? gameNo : 6) - 1)];
    }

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
        spinner->setPosition(visibleSize_.width / 2, visibleSize_.height / 2);
        spinner->runAction(eng::RepeatForever::create(eng::RotateBy::create(1, 90)));
        addChild(std::move(spinner), 5);
    }
    bool onTouchBegan(eng::Touch&) override {
        if (!claimsTouches) return false;
        if (++score_ == 3 && endsOnThirdTap) gameOver();
        return true;
    }
};

}  // namespace octotap
