#pragma once
// How a game declares itself: `class StickHeroGameScene : public MiniGame<StickHeroGameScene, 6>`. The
// number picks its frame table (app/GameFrames.cpp), and create/createScene come from here, so the game's
// own source holds only its play.
#include <memory>
#include <optional>

#include "app/GameFrame.h"
#include "app/GameList.h"
#include "games/MiniGameScene.h"

namespace octotap {

template <class Game, int Number>
class MiniGame : public MiniGameScene {
public:
    static_assert(Number >= 1 && Number <= kGameCount, "a game's number is its row in app/GameList.h");
    /// The game's number, as its row of the list of games gives it.
    static constexpr int kNumber = Number;

    /// A new layer after its creation-time setup (owned by the caller); null when the setup fails. Without
    /// a backgroundDraw made as the game opened (drawGameBackground), the layer draws its background itself.
    [[nodiscard]] static std::unique_ptr<Game> create(std::optional<int> backgroundDraw = std::nullopt) {
        auto layer = std::make_unique<Game>();
        auto* frame = static_cast<MiniGame*>(layer.get());
        frame->backgroundDraw_ = backgroundDraw;
        if (!frame->init()) return nullptr;
        return layer;
    }
    /// A scene of the frame's kind (plain, or with a physics world) holding a new layer, showing the
    /// instruction overlay; null when the layer cannot be built.
    [[nodiscard]] static std::unique_ptr<eng::Scene> createScene() { return holding(create()); }
    /// The same, its background picked by a draw made as the game opened.
    [[nodiscard]] static std::unique_ptr<eng::Scene> createScene(int backgroundDraw) {
        return holding(create(backgroundDraw));
    }
    /// The frame values of this game.
    [[nodiscard]] static const Frame& frameValues() { return *gameFrame(Number); }

protected:
    MiniGame() : MiniGameScene(frameValues()) {}

private:
    // Until Play, a new window shape gets a new layer of this game.
    static std::unique_ptr<eng::Scene> holding(std::unique_ptr<Game> layer) {
        return makeSceneHolding(frameValues(), std::move(layer), [](std::optional<int> backgroundDraw) {
            return std::unique_ptr<MiniGameScene>(create(backgroundDraw));
        });
    }
};

}  // namespace octotap
