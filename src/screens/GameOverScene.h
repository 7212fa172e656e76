#pragma once
// The results screen after every mini-game: the score, the game's best, a badge for a new best, Restart and
// Home. Building it does the bookkeeping of a finished game: the games-played counter, the full-screen
// advertisement on every second game after the tenth, and the new best score.
#include <memory>
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/Types.h"

class GameOverScene : public eng::LayerColor {
public:
    /// Seconds of the fade to the next scene.
    static constexpr float kSceneFadeSeconds = 0.2f;

    GameOverScene();
    ~GameOverScene() override;

    /// Records gameNo and score in currentGameNo and currentNumberScore, then a new plain scene holding a new
    /// results layer (its creation counts the game and stores a new best); null when the layer cannot be built.
    [[nodiscard]] static std::unique_ptr<eng::Scene> createScene(int gameNo, int score);
    /// A new layer for currentGameNo / currentNumberScore after its creation-time setup (owned by the
    /// caller); null when the setup fails.
    [[nodiscard]] static std::unique_ptr<GameOverScene> create();

    /// Restart: the same game again, at its instruction overlay, through a 0.2 s fade.
    void menuRestartCallback(eng::Node* sender);
    /// Home: a new home screen through a 0.2 s fade.
    void menuHomeCallback(eng::Node* sender);
    /// More and Review only click.
    void menuMoreGamesCallback(eng::Node* sender);
    void menuReviewCallback(eng::Node* sender);

protected:
    /// The creation-time setup; false when the colour layer cannot be initialised.
    virtual bool init();

private:
    void click() const;

    eng::Size visibleSize;
    bool soundOn = false;
};
