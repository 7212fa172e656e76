#pragma once
// The one place that knows every scene: the factory of each game by number, and the navigator's slots
// filled with the real home, game and results scenes.
#include <memory>
#include <optional>

namespace eng {
class Scene;
}

namespace octotap {

class GameScenes {
public:
    GameScenes() = delete;

    /// A new scene of that game, showing its instruction overlay, its background picked by backgroundDraw
    /// (the draw made as the game opened) or drawn now; null (logged, naming the number) when gameNo is not
    /// a game or the scene cannot be built.
    [[nodiscard]] static std::unique_ptr<eng::Scene> createGameScene(int gameNo,
                                                                     std::optional<int> backgroundDraw = std::nullopt);
    /// Fills the navigator: home is HomeScene, game N is createGameScene(N, draw), results are GameOverScene.
    static void installNavigator();
};

}  // namespace octotap
