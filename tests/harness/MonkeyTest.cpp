/*
 * Sets the monkey loose on a game that ignores touches and never ends, and checks what it makes of
 * that. The outcome depends on whether the game counts as having a bot and whether something on
 * the screen still moves: it reports itself stuck, goes back home, or plays on. The monkey acts
 * before each frame and learns of new scenes through the director's observer.
 */
#include <gtest/gtest.h>

#include "HarnessTestScene.h"
#include "harness/Monkey.h"
#include "screens/HomeScene.h"
#include "support/GameTestFixture.h"
#include "support/RowName.h"

namespace octotap {

class MonkeyTest : public GameTestFixture {
protected:
    void SetUp() override {
        GameTestFixture::SetUp();
        HarnessTestScene::resetFlags();
    }
};

struct DeadScreenRow {
    const char* name;
    bool hasBot;
    bool keepsMoving;
    bool stuck;
};

class MonkeyOnADeadScreen : public MonkeyTest, public ::testing::WithParamInterface<DeadScreenRow> {};

TEST_P(MonkeyOnADeadScreen, IsStuckUnlessItsPlayIsNotBuiltOrStillMoving) {
    const DeadScreenRow& row = GetParam();
    // The game ignores every touch after Play and never ends.
    HarnessTestScene::claimsTouches = false;
    // Both flags are set before Play is pressed, because startGame() reads this one to decide
    // whether to add the spinning sprite.
    HarnessTestScene::keepsMoving = row.keepsMoving;
    runScene(HarnessTestScene::createScene());
    tapNode(findByName("play"));
    ASSERT_TRUE(layer<MiniGameScene>()->isGameStarted());
    octotap::Monkey monkey(3, 1'000'000, [&](int) { return row.hasBot; });
    auto& d = eng::Director::instance();
    d.setSceneObserver([&](eng::Scene* s) { monkey.onSceneChanged(s, d.getTotalTime()); });
    // This scene was already running when the observer was set, so the monkey is told of it by
    // hand.
    monkey.onSceneChanged(scene(), d.getTotalTime());
    const int limit = static_cast<int>((octotap::Monkey::kStuckSeconds + 5) / static_cast<double>(kFrame));
    int frames = 0;
    // Stuck ends the loop through done(), unbuilt play through the home screen, and a moving game
    // only through the limit.
    for (; frames < limit && !monkey.done() && !layer<HomeScene>(); ++frames) {
        monkey.beforeFrame(d);
        step();
    }
    EXPECT_EQ(monkey.stuck(), row.stuck);
    EXPECT_GT(monkey.sent(), 1000);
    const std::string summary = monkey.summary(frames);
    if (row.stuck) {
        EXPECT_NE(summary.find("STUCK on HarnessTestScene"), std::string::npos) << summary;
        // A lower bound, so the monkey may not give up early.
        EXPECT_GE(static_cast<float>(frames) * kFrame, octotap::Monkey::kStuckSeconds);
    } else if (row.keepsMoving) {
        EXPECT_EQ(frames, limit) << "played on to the end of the window";
        EXPECT_NE(summary.find("never stuck"), std::string::npos) << summary;
    } else {
        // The loop stops as soon as the home layer is found, which can be before the change of
        // scene has settled.
        finishTransition();
        EXPECT_NE(layer<HomeScene>(), nullptr);
        // Within a second either way, so leaving too early fails as well as leaving too late.
        EXPECT_NEAR(static_cast<float>(frames) * kFrame, octotap::Monkey::kUnbuiltPlaySeconds, 1.0);
        EXPECT_NE(summary.find("left unbuilt play: HarnessTestScene"), std::string::npos) << summary;
    }
}

INSTANTIATE_TEST_SUITE_P(, MonkeyOnADeadScreen,
                         ::testing::Values(DeadScreenRow{"BuiltGameThatNeverEndsIsStuck", true, false, true},
                                           DeadScreenRow{"UnbuiltPlayGoesBackHome", false, false, false},
                                           DeadScreenRow{"BuiltGameStillBeingPlayedChangesItsScreen", true, true,
                                                         false}),
                         RowName());

}  // namespace octotap
