#pragma once
// What the bot tests share: a game opened with Play pressed, and a clock that runs with play.
#include "engine/base/Clock.h"
#include "engine/scene/Director.h"
#include "support/GameTestFixture.h"

namespace octotap {

class GameBotsTest : public GameTestFixture {
protected:
    /// The game's scene with Play pressed; its layer.
    template <class Game>
    Game* play() {
        runScene(Game::createScene());
        tapNode(findByName("play"));
        Game* g = layer<Game>();
        EXPECT_TRUE(g && g->isGameStarted());
        return g;
    }
    void clockFollowsPlay(double start) {
        eng::Clock::setSource([start] { return start + eng::Director::instance().getTotalTime(); });
    }
};

}  // namespace octotap
