#pragma once
// The navigator filled with stand-ins for the real screens, for the tests of one layer: each slot builds a
// small marker scene that remembers what it was asked for, so a test checks "game over handed the results
// screen game 4 with score 3" without the results screen, or "the icon opened game 5" without the game.
// Linked (StandInScreens.cpp) into a test binary, it fills the navigator and forgets the requests as each
// test begins.
#include <iosfwd>
#include <optional>
#include <vector>

#include "engine/scene/Scene.h"

namespace octotap {

/// One screen built through the navigator.
struct ScreenRequest {
    enum class Screen { Home, Game, Results };
    Screen screen = Screen::Home;
    int gameNo = 0;  ///< the game opened, or the game whose results are shown
    int score = 0;   ///< the score handed to the results screen

    static ScreenRequest home() { return {Screen::Home, 0, 0}; }
    static ScreenRequest game(int gameNo) { return {Screen::Game, gameNo, 0}; }
    static ScreenRequest results(int gameNo, int score) { return {Screen::Results, gameNo, score}; }
    bool operator==(const ScreenRequest&) const = default;
};

/// "results of game 4 with score 3", in failure messages.
void PrintTo(const ScreenRequest& request, std::ostream* out);

/// The only layer of a stand-in scene: it shows nothing and knows what it stands for.
class StandInScreen : public eng::Layer {
public:
    explicit StandInScreen(ScreenRequest request) : request_(request) {}
    [[nodiscard]] const ScreenRequest& request() const { return request_; }

private:
    ScreenRequest request_;
};

class StandInScreens {
public:
    StandInScreens() = delete;

    /// Fills the navigator's slots with the stand-ins (done before each test; call it again after a test
    /// filled them otherwise).
    static void install();
    /// Every screen the navigator built since the test began, oldest first.
    [[nodiscard]] static const std::vector<ScreenRequest>& requests();
    /// Forgets the requests so far (a test that plays several rounds).
    static void clearRequests();
    /// The screen the running scene stands for; none when no stand-in is running.
    [[nodiscard]] static std::optional<ScreenRequest> showing();
};

}  // namespace octotap
