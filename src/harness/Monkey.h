#pragma once
// Random touches for robustness runs (--monkey N): downs, moves and ups anywhere on the screen and just
// outside it, several fingers at once, fingers that are never lifted, and now and then one finger held still
// for a second or so (a game that is lost only by holding on is lost that way), on whatever screen is running.
// It reaches the games through their icons and Play by chance. Seeded, so a run can be repeated.
//
// A screen is "stuck" when for kStuckSeconds of game time nothing changed on it (the frame's draw list stayed
// the same) and no scene change happened, while the monkey kept landing touches on it. A game that random
// touches keep alive is still being played: its screen keeps changing. A game whose play is not built yet (it has no
// bot) cannot be lost; the monkey notes it and goes back to the home screen after kUnbuiltPlaySeconds instead of
// calling it stuck.
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace eng {
class Director;
class Scene;
}  // namespace eng

namespace octotap {

class Monkey {
public:
    static constexpr double kStuckSeconds = 180;
    static constexpr double kUnbuiltPlaySeconds = 20;
    static constexpr int kFingers = 4;
    /// Most events sent in one frame.
    static constexpr int kMaxEventsPerFrame = 6;
    /// Share of first fingers (none other down) that are held still, and for how many frames.
    static constexpr unsigned kLongPressPercent = 4;
    static constexpr int kLongPressMinFrames = 30, kLongPressMaxFrames = 100;

    /// hasBot tells a game whose play is built (it has a bot) from one that is not yet.
    Monkey(uint64_t seed, long long events, std::function<bool(int gameNo)> hasBot = nullptr);

    /// Before every frame: queues this frame's events (0 to kMaxEventsPerFrame). Events sent during a scene
    /// fade are dropped by the engine, as a player's would be.
    void beforeFrame(eng::Director& director);
    /// A new scene became the running one.
    void onSceneChanged(eng::Scene* scene, double atSeconds);
    /// All events sent (or a stuck screen found).
    [[nodiscard]] bool done() const { return sent_ >= total_ || stuck_; }
    [[nodiscard]] bool stuck() const { return stuck_; }
    [[nodiscard]] long long sent() const { return sent_; }
    /// Whether one of its touches is still down, as a device would say of a finger whose end was lost: a
    /// touch it forgot is gone (Director::setTouchStillDown).
    [[nodiscard]] bool isDown(int id) const;
    /// The screens (layer class names) it reached, in the order first seen.
    [[nodiscard]] const std::vector<std::string>& screensReached() const { return screens_; }
    [[nodiscard]] int sceneChanges() const { return sceneChanges_; }
    /// One line: events, frames, scene changes, screens reached, and what was found.
    [[nodiscard]] std::string summary(long long frames) const;
    /// The class name of a scene's first layer ("Scene" when it has none).
    [[nodiscard]] static std::string layerName(eng::Scene* scene);

private:
    struct Finger {
        bool down = false;
        int id = 0;
        eng::Vec2 at;
    };
    eng::Vec2 randomPoint(eng::Size visible);
    void checkStuck(eng::Director& d);

    std::mt19937_64 rng_;
    std::function<bool(int)> hasBot_;
    long long total_, sent_ = 0;
    Finger fingers_[kFingers];
    int nextId_ = 1;
    /// The finger held still and the frames it stays down (no other event meanwhile).
    int longPressFinger_ = -1;
    int longPressLeft_ = 0;
    long long abandoned_ = 0;
    double lastChangeAt_ = 0;        // the last scene change
    double lastScreenChangeAt_ = 0;  // the last frame whose picture differed from the one before
    uint64_t lastPicture_ = 0;       // fingerprint of the last frame's draw list
    long long downsSinceChange_ = 0;
    int sceneChanges_ = 0;
    std::vector<std::string> screens_;
    std::vector<std::string> unbuilt_;
    bool stuck_ = false;
    std::string stuckOn_;
};

}  // namespace octotap
