#pragma once
// Game 4, "Zuza Red": tap left or right to climb the sinking staircase.
#include <memory>

#include "games/MiniGameScene.h"

class StepsHeroGameScene : public MiniGameScene {
public:
    StepsHeroGameScene();
    /// A new layer after its creation-time setup (owned by the caller); null when the setup fails.
    [[nodiscard]] static std::unique_ptr<StepsHeroGameScene> create();
    /// A plain scene holding a new layer, showing the instruction overlay; null when the layer cannot be built.
    [[nodiscard]] static std::unique_ptr<eng::Scene> createScene();
    /// The frame values of this game.
    [[nodiscard]] static const Frame& frameValues();

protected:
    void setupBackground() override;
    void startGame() override;
};
