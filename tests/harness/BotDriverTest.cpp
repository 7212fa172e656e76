#include <gtest/gtest.h>

#include "HarnessTestScene.h"
#include "harness/BotDriver.h"
#include "screens/GameOverScene.h"
#include "screens/HomeScene.h"
#include "support/AppFixture.h"

using octotap::BotDriver;
using octotap::BotPlan;

namespace {

/// Taps the middle of the screen every 20 frames and counts the frames it was asked about.
class TappingBot : public octotap::Autoplayer {
public:
    explicit TappingBot(int* calls) : calls_(calls) {}
    void beforeFrame(eng::Director& director, eng::Node& gameLayer) override {
        ++*calls_;
        EXPECT_NE(dynamic_cast<MiniGameScene*>(&gameLayer), nullptr) << "the bot is handed the game's layer";
        if (++frames_ % 20 == 1) director.queueTouch(eng::TouchPhase::Down, 7, {700, 900});
        if (frames_ % 20 == 3) director.queueTouch(eng::TouchPhase::Up, 7, {700, 900});
    }

private:
    int* calls_;
    int frames_ = 0;
};

}  // namespace

class BotDriverTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        HarnessTestScene::resetFlags();
    }
    /// Steps with the driver in charge until done() holds or `seconds` of game time have passed.
    bool driveUntil(BotDriver& driver, float seconds, const std::function<bool()>& done) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done()) return true;
            driver.beforeFrame(eng::Director::instance());
            step();
        }
        return done();
    }
    [[nodiscard]] MiniGameScene* game() const { return layer<MiniGameScene>(); }
};

TEST_F(BotDriverTest, OpensTheChosenGameFromHomeAndPressesPlay) {
    struct Row {
        const char* name;
        int game;
        bool reviewPrompt;
    } rows[] = {{"first page", 2, false}, {"second page needs a swipe", 7, false}, {"last icon", 8, false},
                {"review prompt in the way", 4, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        eng::Director::instance().reset();
        // The tenth visit of the home screen asks for a review.
        GameCatalogue::setHomeVisits(row.reviewPrompt ? 9 : 0);
        launchApp();
        step();
        ASSERT_NE(layer<HomeScene>(), nullptr);
        EXPECT_EQ(layer<HomeScene>()->getReviewLayer() != nullptr, row.reviewPrompt);
        BotPlan plan;
        plan.games = {row.game};
        plan.makeBot = [](int) { return nullptr; };
        BotDriver driver(plan);
        ASSERT_TRUE(driveUntil(driver, 12, [&] { return game() && game()->isGameStarted(); }))
            << "still on " << (layer<HomeScene>() ? "the home screen" : "another screen");
        EXPECT_EQ(game()->getGameNumber(), row.game);
        EXPECT_FALSE(GameCatalogue::hasReviewed()) << "the bot answers the prompt with Later";
    }
}

TEST_F(BotDriverTest, PlaysARunThenPressesTheResultsButton) {
    struct Row {
        const char* name;
        int runs;
        bool restart;
        octotap::ScreenKind after;  // what follows the results screen
    } rows[] = {{"restart", 2, true, octotap::ScreenKind::Game},
                {"home", 2, false, octotap::ScreenKind::Home},
                {"last run: stays on the results", 1, true, octotap::ScreenKind::Results}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        eng::Director::instance().reset();
        runScene(HarnessTestScene::createScene());
        int calls = 0;
        BotPlan plan;
        plan.runs = row.runs;
        plan.restart = row.restart;
        plan.makeBot = [&calls](int) { return std::make_unique<TappingBot>(&calls); };
        BotDriver driver(plan);
        auto kind = [&] { return octotap::screenKindOf(scene()); };
        ASSERT_TRUE(driveUntil(driver, 10, [&] { return kind() == octotap::ScreenKind::Results; }));
        EXPECT_GE(calls, 41) << "three taps 20 frames apart, all from the game's bot";
        EXPECT_EQ(currentNumberScore, 3);
        ASSERT_TRUE(driveUntil(driver, 5, [&] { return kind() != octotap::ScreenKind::Results || driver.finished(); }));
        ASSERT_EQ(driver.completedRuns(), 1);
        EXPECT_EQ(driver.runs()[0].game, 6);
        EXPECT_EQ(driver.runs()[0].score, 3);
        EXPECT_EQ(driver.finished(), row.runs == 1);
        finishTransition();
        EXPECT_EQ(kind(), row.after);
        if (row.after == octotap::ScreenKind::Game) {
            ASSERT_NE(game(), nullptr);
            EXPECT_EQ(game()->getGameNumber(), 6);
        }
    }
}

TEST_F(BotDriverTest, AScreenThatLetsNoOneThroughIsReportedStuck) {
    HarnessTestScene::startsOnPlay = false;
    runScene(HarnessTestScene::createScene());
    BotPlan plan;
    plan.makeBot = [](int) { return nullptr; };
    BotDriver driver(plan);
    EXPECT_TRUE(driveUntil(driver, BotDriver::kMenuStuckSeconds + 5, [&] { return driver.finished(); }));
    EXPECT_TRUE(driver.stuck());
    EXPECT_TRUE(logs().contains("[bot] stuck on the instruction overlay")) << "the log names the screen";
}
