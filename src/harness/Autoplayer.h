#pragma once
// Bots that play one game each, as a decent human would, only through the engine's touch input.
//
// A game's bot is one file, <Game>Autoplayer.cpp, holding a class derived from GameBot<TheGameScene> and
// a factory `std::unique_ptr<Autoplayer> make<Name>Autoplayer()`; the game's row in app/GameList.h makes it known.
#include <memory>

#include "engine/scene/Node.h"
#include "games/MiniGameScene.h"

namespace eng {
class Director;
}  // namespace eng

namespace octotap {

class Autoplayer {
public:
    virtual ~Autoplayer() = default;
    /// Called before every frame while a game's scene is running. gameLayer is the game's layer (the
    /// scene's first child). Touches are queued with director.queueTouch(...), in design units.
    virtual void beforeFrame(eng::Director& director, eng::Node& gameLayer) = 0;
};

/// The typed side of a bot: play() gets its own game's layer, and only once Play has started the game.
template <class Game>
class GameBot : public Autoplayer {
public:
    void beforeFrame(eng::Director& director, eng::Node& gameLayer) final {
        auto* game = dynamic_cast<Game*>(&gameLayer);
        if (!game || !game->isGameStarted()) return;
        play(director, *game);
    }

protected:
    /// One frame of play: read the game, queue this frame's touches.
    virtual void play(eng::Director& director, Game& game) = 0;
};

/// The bot of a game number, or null for a number that is not a game's.
std::unique_ptr<Autoplayer> makeAutoplayer(int gameNo);

}  // namespace octotap
