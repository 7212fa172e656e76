#pragma once
// Game 2, "Devuv Aravaz": tap to turn the pig between the two banks, dodging crows.
#include <memory>

#include "games/MiniGameScene.h"

class BackToBankGameScene : public MiniGameScene {
public:
    BackToBankGameScene();
    /// A new layer after its creation-time setup (owned by the caller); null when the setup fails.
    [[nodiscard]] static std::unique_ptr<BackToBankGameScene> create();
    /// A physics scene (gravity (0, -98)) holding a new layer, showing the instruction overlay; null when the layer cannot be built.
    [[nodiscard]] static std::unique_ptr<eng::Scene> createScene();
    /// The frame values of this game.
    [[nodiscard]] static const Frame& frameValues();

protected:
    void setupBackground() override;
    void startGame() override;
};
