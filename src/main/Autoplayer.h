#pragma once
// Bots that play one game each, as a decent human would, only through the engine's touch input.
#include <memory>

namespace eng {
class Director;
class Node;
}  // namespace eng

namespace octotap {

class Autoplayer {
public:
    virtual ~Autoplayer() = default;
    /// Called before every frame while the game's scene is running and play has started. gameLayer is the
    /// game's layer (the scene's first child: cast it to the game's class to read its members and nodes).
    /// Touches are queued with director.queueTouch(...), in design units.
    virtual void beforeFrame(eng::Director& director, eng::Node& gameLayer) = 0;
};

/// The bot of a game number, or null for a game that has none yet.
std::unique_ptr<Autoplayer> makeAutoplayer(int gameNo);

}  // namespace octotap
