#pragma once
// The bot's way through the screens: on the home screen it opens the chosen game (paging first when the
// icon is on another page), presses Play on the instruction overlay, hands each frame of play to the game's
// Autoplayer, and on the results screen presses Restart or Home after a short pause, counting complete
// runs. Everything goes through the engine's touch queue, as a player's finger would.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/Ref.h"
#include "harness/Autoplayer.h"

namespace eng {
class Director;
class Node;
class Scene;
}  // namespace eng

namespace octotap {

/// What kind of screen a scene shows (read from its first layer).
enum class ScreenKind { Other, Home, Game, Results };
[[nodiscard]] ScreenKind screenKindOf(eng::Scene* scene);
/// The first node named `name` at or below root (depth first), or null.
[[nodiscard]] eng::Node* findNodeNamed(eng::Node* root, const std::string& name);

struct BotPlan {
    /// The games to open from the home screen, in turn (one more each time the bot comes back home);
    /// empty: the bot opens nothing and plays whichever game the player opens.
    std::vector<int> games;
    /// Stop after this many complete runs (0: no limit).
    int runs = 0;
    /// On the results screen: Restart (true) or Home (false).
    bool restart = true;
    /// Games in `games` without a bot are opened and left again through the overlay's Home instead of
    /// being skipped (a tour of every screen).
    bool visitGamesWithoutBot = false;
    /// Stop once every game in `games` was opened once and the bot is back on the home screen.
    bool stopAfterTour = false;
    /// The bot of a game number, or null (tests give their own).
    std::function<std::unique_ptr<Autoplayer>(int gameNo)> makeBot = makeAutoplayer;
};

/// One finished run: the results screen appeared for this game with this score.
struct RunResult {
    int game = 0;
    int score = 0;
};

class BotDriver {
public:
    /// Touch id of the bot's menu taps (far from the mouse's 0 and a screen's first fingers).
    static constexpr int kTouchId = 90;

    explicit BotDriver(BotPlan plan);
    ~BotDriver();

    /// Before every frame: looks at the running scene and queues this frame's touches. A results screen
    /// that has come in ends a run (its game and score are the ones it shows).
    void beforeFrame(eng::Director& director);
    /// A screen outside play (home, overlay, results) that the bot has not got past in this long is stuck.
    static constexpr double kMenuStuckSeconds = 60;

    /// True once the plan is complete (runs reached and the results shown, or the tour done), or stuck.
    [[nodiscard]] bool finished() const { return finished_; }
    /// True when a screen outside play did not let the bot through (logged, naming it).
    [[nodiscard]] bool stuck() const { return stuck_; }
    [[nodiscard]] int completedRuns() const { return static_cast<int>(runs_.size()); }
    [[nodiscard]] const std::vector<RunResult>& runs() const { return runs_; }

private:
    struct Pending {
        unsigned long long frame;
        int phase;  // eng::TouchPhase
        eng::Vec2 at;
    };
    void onHome(eng::Director& d, eng::Node& layer, double shown);
    void onGame(eng::Director& d, eng::Node& layer, double shown);
    void onResults(eng::Director& d, eng::Node& layer, double shown);
    void tap(eng::Director& d, eng::Vec2 at);
    void drag(eng::Director& d, eng::Vec2 from, eng::Vec2 to, int moves);
    [[nodiscard]] int currentGame() const;
    void advanceVisit();
    void sendDue(eng::Director& d);

    BotPlan plan_;
    std::vector<RunResult> runs_;
    std::vector<Pending> pending_;
    std::unique_ptr<Autoplayer> autoplayer_;
    eng::Ref<eng::Node> scene_;
    double sceneShownAt_ = 0;
    double lastPressAt_ = -1e9;  // a press that changed nothing is tried again after a while
    size_t visit_ = 0;           // index into plan_.games of the game to open next
    bool tourWrapped_ = false;
    bool leavingForHome_ = false;  // the last press was a Home button
    bool noBotLogged_ = false;
    bool finished_ = false;
    bool stuck_ = false;
};

}  // namespace octotap
