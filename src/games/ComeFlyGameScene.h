#pragma once
// Game 5, "Zavi Zav": tap left or right to launch the winged creature upward.
#include <memory>

#include "games/MiniGameScene.h"

namespace eng {
class Texture;
}

class ComeFlyGameScene : public MiniGameScene {
public:
    ComeFlyGameScene();
    /// A new layer after its creation-time setup (owned by the caller); null when the setup fails.
    [[nodiscard]] static std::unique_ptr<ComeFlyGameScene> create();
    /// A physics scene (gravity (0, -5000)) holding a new layer, showing the instruction overlay; null when the layer cannot be built.
    [[nodiscard]] static std::unique_ptr<eng::Scene> createScene();
    /// The frame values of this game.
    [[nodiscard]] static const Frame& frameValues();

protected:
    void setupBackground() override;
    void afterInstruction() override;
    void startGame() override;

    /// The coin and pill-bottle pictures, loaded at creation; every coin and pill bottle is made from them.
    std::shared_ptr<eng::Texture> coinTexture;
    std::shared_ptr<eng::Texture> pillTexture;
};
