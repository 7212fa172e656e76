#pragma once
// Game 3, "Vovaza Vivu": tap or hold to jump the rolling ball up a tower of floors.
#include <memory>

#include "games/MiniGameScene.h"

class DragonBallGameScene : public MiniGameScene {
public:
    DragonBallGameScene();
    /// A new layer after its creation-time setup (owned by the caller); null when the setup fails.
    [[nodiscard]] static std::unique_ptr<DragonBallGameScene> create();
    /// A physics scene (gravity (0, -5000)) holding a new layer, showing the instruction overlay; null when the layer cannot be built.
    [[nodiscard]] static std::unique_ptr<eng::Scene> createScene();
    /// The frame values of this game.
    [[nodiscard]] static const Frame& frameValues();

protected:
    void setupBackground() override;
    void startGame() override;
};
