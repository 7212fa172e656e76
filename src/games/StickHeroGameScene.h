#pragma once
// Game 6, "Veriz Uviv": hold to grow a stick that bridges the gap to the next column.
#include <memory>

#include "games/MiniGameScene.h"

class StickHeroGameScene : public MiniGameScene {
public:
    StickHeroGameScene();
    /// A new layer after its creation-time setup (owned by the caller); null when the setup fails.
    [[nodiscard]] static std::unique_ptr<StickHeroGameScene> create();
    /// A plain scene holding a new layer, showing the instruction overlay; null when the layer cannot be built.
    [[nodiscard]] static std::unique_ptr<eng::Scene> createScene();
    /// The frame values of this game.
    [[nodiscard]] static const Frame& frameValues();

protected:
    void startGame() override;
};
