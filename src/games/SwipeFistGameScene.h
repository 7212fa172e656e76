#pragma once
// Game 1, "Deda Zarer": swipe to strike the enemies marching in from four sides.
#include <memory>

#include "games/MiniGameScene.h"

class SwipeFistGameScene : public MiniGameScene {
public:
    SwipeFistGameScene();
    /// A new layer after its creation-time setup (owned by the caller); null when the setup fails.
    [[nodiscard]] static std::unique_ptr<SwipeFistGameScene> create();
    /// A physics scene (gravity (0, -98)) holding a new layer, showing the instruction overlay; null when the layer cannot be built.
    [[nodiscard]] static std::unique_ptr<eng::Scene> createScene();
    /// The frame values of this game.
    [[nodiscard]] static const Frame& frameValues();

protected:
    void setupBackground() override;
    void startGame() override;
};
