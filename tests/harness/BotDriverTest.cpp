/*
 * Drives the bot driver through real menu screens, with a small test game in the place of a real
 * one. A fixture steps the program frame by frame, giving the driver its turn before each step,
 * until a condition holds or game time runs out. Two table-driven tests follow the way from home
 * into a game and from a finished run past the results; a last one blocks the way and expects the
 * driver to give up. The test game's switches are static, so they are reset before each test.
 */
#include <gtest/gtest.h>

#include "HarnessTestScene.h"
#include "app/Navigator.h"
#include "harness/BotDriver.h"
#include "screens/HomeScene.h"
#include "support/GameTestFixture.h"
#include "support/RowName.h"

using octotap::BotDriver;
using octotap::BotPlan;

namespace octotap {

namespace {

/// Taps the middle of the screen every 20 frames and counts the frames it was asked about.
class TappingBot : public octotap::Autoplayer {
public:
    explicit TappingBot(int* calls) : calls_(calls) {}
    void beforeFrame(eng::Director& director, eng::Node& gameLayer) override {
        ++*calls_;
        EXPECT_NE(dynamic_cast<MiniGameScene*>(&gameLayer), nullptr) << "the bot is handed the game's layer";
        // With the counter raised first, Down is queued on calls 1, 21 and 41 and Up on calls 3,
        // 23 and 43, so each press is held for two frames. Both use touch id 7, which makes them
        // one touch.
        if (++frames_ % 20 == 1) director.queueTouch(eng::TouchPhase::Down, 7, {700, 900});
        if (frames_ % 20 == 3) director.queueTouch(eng::TouchPhase::Up, 7, {700, 900});
    }

private:
    // Not owned: it points at a local of the test that is declared before the driver. The count
    // therefore runs on across bots, while frames_ starts again with each new one.
    int* calls_;
    int frames_ = 0;
};

}  // namespace

class BotDriverTest : public GameTestFixture {
protected:
    void SetUp() override {
        GameTestFixture::SetUp();
        HarnessTestScene::resetFlags();
    }
    /// Steps with the driver in charge until done() holds or `seconds` of game time have passed.
    bool driveUntil(BotDriver& driver, float seconds, const std::function<bool()>& done) {
        // The condition is checked before the driver acts, so the driver gets no further turn once
        // it holds.
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done()) return true;
            driver.beforeFrame(eng::Director::instance());
            step();
        }
        // The last step may have met the condition after the loop's final check.
        return done();
    }
    // Null while another kind of screen is up, so callers test it before use.
    [[nodiscard]] MiniGameScene* game() const { return layer<MiniGameScene>(); }
};

struct OpeningRow {
    const char* name;
    int game;
    bool reviewPrompt;
};

class BotDriverOpens : public BotDriverTest, public ::testing::WithParamInterface<OpeningRow> {};

TEST_P(BotDriverOpens, TheChosenGameFromHomeAndPressesPlay) {
    const OpeningRow& row = GetParam();
    // The tenth visit of the home screen asks for a review.
    GameCatalogue::setHomeVisits(row.reviewPrompt ? 9 : 0);
    runScene(Navigator::homeScene());
    ASSERT_NE(layer<HomeScene>(), nullptr);
    EXPECT_EQ(layer<HomeScene>()->getReviewLayer() != nullptr, row.reviewPrompt);
    BotPlan plan;
    plan.games = {row.game};
    // No bot is needed, as the test stops as soon as the game has started.
    plan.makeBot = [](int) { return nullptr; };
    BotDriver driver(plan);
    ASSERT_TRUE(driveUntil(driver, 12, [&] { return game() && game()->isGameStarted(); }))
        << "still on " << (layer<HomeScene>() ? "the home screen" : "another screen");
    EXPECT_EQ(game()->getGameNumber(), row.game);
    EXPECT_FALSE(GameCatalogue::hasReviewed()) << "the bot answers the prompt with Later";
}

INSTANTIATE_TEST_SUITE_P(, BotDriverOpens,
                         ::testing::Values(OpeningRow{"FirstPage", 2, false},
                                           OpeningRow{"SecondPageNeedsASwipe", 7, false},
                                           OpeningRow{"LastIcon", 8, false},
                                           OpeningRow{"ReviewPromptInTheWay", 4, true}),
                         RowName());

struct ResultsRow {
    const char* name;
    int runs;
    bool restart;
    octotap::ScreenKind after;  // what follows the results screen
};

class BotDriverResults : public BotDriverTest, public ::testing::WithParamInterface<ResultsRow> {};

TEST_P(BotDriverResults, PlaysARunThenPressesTheResultsButton) {
    const ResultsRow& row = GetParam();
    // Created without a number, the test game is game 6, which the recorded run and the restarted
    // game must both show.
    runScene(HarnessTestScene::createScene());
    int calls = 0;
    BotPlan plan;
    plan.runs = row.runs;
    plan.restart = row.restart;
    plan.makeBot = [&calls](int) { return std::make_unique<TappingBot>(&calls); };
    BotDriver driver(plan);
    auto kind = [&] { return octotap::screenKindOf(scene()); };
    ASSERT_TRUE(driveUntil(driver, 10, [&] { return kind() == octotap::ScreenKind::Results; }));
    // The third press is queued on the bot's 41st call and ends the game, so fewer calls could not
    // have led to the results.
    EXPECT_GE(calls, 41) << "three taps 20 frames apart, all from the game's bot";
    EXPECT_EQ(currentNumberScore, 3);
    // Two ways out: with runs left the screen changes, but after the last run it stays on the
    // results and only finished() ends the wait.
    ASSERT_TRUE(driveUntil(driver, 5, [&] { return kind() != octotap::ScreenKind::Results || driver.finished(); }));
    // An ASSERT, because the lines below read runs()[0].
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

INSTANTIATE_TEST_SUITE_P(, BotDriverResults,
                         ::testing::Values(ResultsRow{"Restart", 2, true, octotap::ScreenKind::Game},
                                           ResultsRow{"Home", 2, false, octotap::ScreenKind::Home},
                                           ResultsRow{"LastRunStaysOnTheResults", 1, true,
                                                      octotap::ScreenKind::Results}),
                         RowName());

TEST_F(BotDriverTest, AScreenThatLetsNoOneThroughIsReportedStuck) {
    // Set after SetUp has reset the flags and before the scene exists; afterInstruction() then
    // takes the Play button off the overlay.
    HarnessTestScene::startsOnPlay = false;
    runScene(HarnessTestScene::createScene());
    BotPlan plan;
    plan.makeBot = [](int) { return nullptr; };
    BotDriver driver(plan);
    // Five seconds over the driver's own limit leave it room to give up before the wait ends.
    EXPECT_TRUE(driveUntil(driver, BotDriver::kMenuStuckSeconds + 5, [&] { return driver.finished(); }));
    EXPECT_TRUE(driver.stuck());
    EXPECT_TRUE(logs().contains("[bot] stuck on the instruction overlay")) << "the log names the screen";
}

}  // namespace octotap
