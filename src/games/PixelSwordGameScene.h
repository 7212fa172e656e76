#pragma once
// Game 7, "Zodod & Oriv": tap to leap at the patrolling enemies without touching the top spikes.
#include <memory>

#include "games/MiniGameScene.h"

class PixelSwordGameScene : public MiniGameScene {
public:
    PixelSwordGameScene();
    /// A new layer after its creation-time setup (owned by the caller); null when the setup fails.
    [[nodiscard]] static std::unique_ptr<PixelSwordGameScene> create();
    /// A physics scene (gravity (0, -5000), 5 substeps) holding a new layer, showing the instruction overlay; null when the layer cannot be built.
    [[nodiscard]] static std::unique_ptr<eng::Scene> createScene();
    /// The frame values of this game.
    [[nodiscard]] static const Frame& frameValues();

protected:
    void setupBackground() override;
    void startGame() override;
};
