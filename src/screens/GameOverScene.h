#pragma once
// The results screen after every mini-game: the score, the game's best, a badge for a new best, Restart and
// Home. Building it does the bookkeeping of a finished game: the games-played counter, the full-screen
// advertisement on every second game after the tenth, and the new best score.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/CentredCard.h"
#include "engine/base/Types.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace octotap {

struct GameFrame;

class GameOverScene : public eng::LayerColor {
public:
    GameOverScene();
    ~GameOverScene() override;

    /// Records gameNo and score in currentGameNo and currentNumberScore, then a new plain scene holding a new
    /// results layer (its creation counts the game and stores a new best); null when the layer cannot be built.
    /// Of several backgrounds it shows the one backgroundDraw picks (drawResultsBackground), or draws one now.
    [[nodiscard]] static std::unique_ptr<eng::Scene> createScene(int gameNo, int score,
                                                                 std::optional<int> backgroundDraw = std::nullopt);
    /// A new layer for currentGameNo / currentNumberScore after its creation-time setup (owned by the
    /// caller); null when the setup fails.
    [[nodiscard]] static std::unique_ptr<GameOverScene> create(std::optional<int> backgroundDraw = std::nullopt);

    /// Restart: the same game again, at its instruction overlay, through a 0.2 s fade.
    void menuRestartCallback(eng::Node* sender);
    /// Home: a new home screen through a 0.2 s fade.
    void menuHomeCallback(eng::Node* sender);
    /// More and Review only click.
    void menuMoreGamesCallback(eng::Node* sender);
    void menuReviewCallback(eng::Node* sender);

    /// The buttons the keyboard's focus can reach, Restart (its default) first.
    [[nodiscard]] std::vector<eng::Node*> focusableButtons() const;

protected:
    /// The creation-time setup; false when the colour layer cannot be initialised.
    virtual bool init();
    /// The background picture is put in place as the screen comes in: decoding it on a worker thread began
    /// as the screen was built, when play ended.
    void onEnter() override;

private:
    void click() const;
    void showBackground();
    /// Puts everything where it goes on a screen of `visible` size (at creation and when the window changes).
    void relayout(eng::Size visible);
    void layoutBackground();

    eng::Size visibleSize_;
    bool soundOn_ = false;
    std::optional<int> backgroundDraw_;
    const GameFrame* frame_ = nullptr;  // null for a number that is not a game
    eng::Ref<eng::Sprite> background_;
    eng::Ref<eng::Node> menu_;
    std::string backgroundPicture_;
    eng::PictureHold backgroundHold_;
    bool backgroundShown_ = false;
    CentredCard panelCard_;
};

}  // namespace octotap
