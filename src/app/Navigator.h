#pragma once
// The way between the screens: open the home screen, a game, or the results of a game. The screens and the
// games call it without knowing each other; the shell fills its slots at launch with the real scenes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Scene;
}

namespace octotap {

/// Static slots, main thread only. An empty slot, or one that builds nothing, leaves the running scene.
class Navigator {
public:
    Navigator() = delete;

    /// Seconds of the fade between two screens.
    static constexpr float kFadeSeconds = 0.2f;

    using HomeFactory = std::function<std::unique_ptr<eng::Scene>()>;
    /// A game's scene, its background picked by backgroundDraw (drawGameBackground, made as it opens).
    using GameFactory = std::function<std::unique_ptr<eng::Scene>(int gameNo, int backgroundDraw)>;
    /// The results of a game, its background picked by backgroundDraw (drawResultsBackground, made as play
    /// ends).
    using ResultsFactory = std::function<std::unique_ptr<eng::Scene>(int gameNo, int score, int backgroundDraw)>;

    /// Fills the slots (the shell at launch; tests with their own).
    static void setFactories(HomeFactory home, GameFactory game, ResultsFactory results);
    /// The pictures the home screen shows as it opens, decoded ahead when it is opened (none when unset).
    static void setHomePictures(std::function<std::vector<std::string>()> pictures);

    /// The scenes themselves, each built now; null when the slot is empty or the scene cannot be built.
    [[nodiscard]] static std::unique_ptr<eng::Scene> homeScene();
    [[nodiscard]] static std::unique_ptr<eng::Scene> gameScene(int gameNo, int backgroundDraw);
    [[nodiscard]] static std::unique_ptr<eng::Scene> resultsScene(int gameNo, int score, int backgroundDraw);

    /// Replaces the running scene through a 0.2 s fade; the home scene is built at the fade's middle, once its
    /// opening pictures are decoded (on worker threads). Nothing happens when it cannot be built.
    static void openHome();
    /// Replaces the running scene through a 0.2 s fade; at the fade's middle the game draws its background
    /// (drawGameBackground), and its scene is built once every picture it can show with that background is
    /// decoded (on worker threads). One that cannot be built leaves the running scene in place.
    static void openGame(int gameNo);
    /// Replaces the running scene through a 0.2 s fade. The results scene is built now, as play ends, with
    /// its background drawn (drawResultsBackground); it comes in at the fade's middle, once that background
    /// is decoded.
    static void openResults(int gameNo, int score);
};

}  // namespace octotap
