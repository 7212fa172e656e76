// The menus without a mouse: the focus ring on each screen, the arrows moving it (on to the next page at
// the home screen's edge), Enter pressing the focused button, and the whole way through the game from
// home to a game, its results, another go, home, the second page and another game. Each row walks it with
// another device: the keyboard's keys, or a game controller's buttons (see ControllerTest.cpp).
#include <gtest/gtest.h>

#include "app/GameCatalogue.h"
#include "engine/scene/Director.h"
#include "games/PixelJumpGameScene.h"
#include "games/StickHeroGameScene.h"
#include "screens/GameOverScene.h"
#include "screens/HomeScene.h"
#include "support/AppFixture.h"
#include "support/RowName.h"
#include "support/VirtualPad.h"

namespace octotap {

class MenuFocusTest : public AppFixture {
protected:
    /// Presses or lets go of a key; the controller rows turn it into its button.
    virtual void hold(eng::Key key, bool down) { eng::Director::instance().queueKey(key, down); }
    void press(eng::Key key) {
        hold(key, true);
        hold(key, false);
        step();
    }
    /// Presses the focused button and waits for the screen it opens (a home icon springs back first).
    void pressAndOpen() {
        press(eng::Key::Tap);
        stepSeconds(0.15f);
        finishTransition();
    }
    /// The name of the button the ring is on, "" when none shows.
    [[nodiscard]] std::string focused() const {
        eng::Node* ring = findByName("focusring");
        return ring && ring->getParent() ? ring->getParent()->getName() : "";
    }
};

TEST_F(MenuFocusTest, TheFocusShowsOnlyOnceAKeyIsUsedAndAClickHidesItAgain) {
    launchApp();
    step();
    EXPECT_EQ(focused(), "") << "no ring for a mouse player";
    press(eng::Key::Right);
    EXPECT_EQ(focused(), "game1") << "the first key shows where the focus is, and moves nothing";
    EXPECT_EQ(layer<HomeScene>()->getCurrentPage(), 1);
    press(eng::Key::Right);
    EXPECT_EQ(focused(), "game2");
    EXPECT_FALSE(eng::Director::instance().isInTransition()) << "Right on the home screen opens no game";
    eng::Director::instance().setMenuFocusShown(false);  // what a mouse click or a finger does
    step();
    EXPECT_EQ(focused(), "");
}

TEST_F(MenuFocusTest, UpAndDownCrossTheRowsAndTheEdgeTurnsThePage) {
    launchApp();
    press(eng::Key::Down);  // shows the focus on game 1
    press(eng::Key::Down);
    EXPECT_EQ(focused(), "game3");
    press(eng::Key::Down);
    EXPECT_EQ(focused(), "game5");
    press(eng::Key::Up);
    press(eng::Key::Right);
    EXPECT_EQ(focused(), "game4");
    press(eng::Key::Right);
    stepSeconds(0.3f);
    EXPECT_EQ(layer<HomeScene>()->getCurrentPage(), 2) << "past the last icon the next page";
    EXPECT_EQ(focused(), "game7") << "the new page's icon on the side the focus came in from";
    press(eng::Key::Right);
    EXPECT_EQ(focused(), "game8");
    press(eng::Key::Right);
    EXPECT_EQ(layer<HomeScene>()->getCurrentPage(), 2) << "no page after the last";
    EXPECT_EQ(focused(), "game8");
    press(eng::Key::Left);
    press(eng::Key::Left);
    stepSeconds(0.3f);
    EXPECT_EQ(layer<HomeScene>()->getCurrentPage(), 1);
    EXPECT_EQ(focused(), "game2");
}

TEST_F(MenuFocusTest, TheReviewPromptFocusesLaterAndEnterAnswersIt) {
    GameCatalogue::setHomeVisits(9);
    launchApp();
    ASSERT_NE(layer<HomeScene>()->getReviewLayer(), nullptr);
    press(eng::Key::Tap);
    EXPECT_EQ(focused(), "later");
    press(eng::Key::Tap);
    stepSeconds(0.25f);
    EXPECT_EQ(layer<HomeScene>()->getReviewLayer(), nullptr);
    EXPECT_FALSE(GameCatalogue::hasReviewed());
    EXPECT_EQ(focused(), "game1") << "the icons take the focus back";
}

// A new window shape lays each menu out again; the focus stays on its button and the arrows go on from it.
TEST_F(MenuFocusTest, TheFocusStaysOnItsButtonWhenTheWindowChangesShape) {
    const std::pair<int, int> shapes[] = {{1920, 1080}, {1080, 2520}, {2560, 1440}};
    auto reshape = [&](const char* button) {
        for (const auto& [w, h] : shapes) {
            SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
            eng::Director::instance().setFrameSize(w, h);
            step();
            EXPECT_EQ(focused(), button);
        }
    };
    launchApp();
    for (eng::Key k : {eng::Key::Down, eng::Key::Down, eng::Key::Right}) press(k);
    ASSERT_EQ(focused(), "game4");
    reshape("game4");
    press(eng::Key::Down);
    EXPECT_EQ(focused(), "game6");
    pressAndOpen();
    ASSERT_NE(layer<StickHeroGameScene>(), nullptr);
    press(eng::Key::Left);
    ASSERT_EQ(focused(), "home");
    reshape("home");
    press(eng::Key::Right);
    EXPECT_EQ(focused(), "play");
    runScene(GameOverScene::createScene(6, 12));
    press(eng::Key::Left);
    ASSERT_EQ(focused(), "home");
    reshape("home");
    press(eng::Key::Right);
    EXPECT_EQ(focused(), "restart");
}

namespace {
struct Device {
    const char* name;
    bool controller;
};

class MenuFocusWayTest : public MenuFocusTest, public testing::WithParamInterface<Device> {
protected:
    void hold(eng::Key key, bool down) override {
        if (pad_)
            pad_->hold(key, down);
        else
            MenuFocusTest::hold(key, down);
    }
    void SetUp() override {
        MenuFocusTest::SetUp();
        launchApp();
        if (GetParam().controller) {
            pad_ = std::make_unique<VirtualPad>(*app());
            if (!pad_->plugged()) GTEST_SKIP() << "SDL has no virtual game controllers here";
        }
    }
    void TearDown() override {
        pad_.reset();
        MenuFocusTest::TearDown();
    }

private:
    std::unique_ptr<VirtualPad> pad_;
};
}  // namespace

TEST_P(MenuFocusWayTest, HomeGameSixResultsRestartHomePageTwoGameEight) {
    // Home: game 6 is the right icon of the third row.
    press(eng::Key::Right);
    for (eng::Key k : {eng::Key::Right, eng::Key::Down, eng::Key::Down}) press(k);
    ASSERT_EQ(focused(), "game6");
    pressAndOpen();
    auto* stick = layer<StickHeroGameScene>();
    ASSERT_NE(stick, nullptr);
    EXPECT_EQ(focused(), "play") << "the instructions focus Play first";
    press(eng::Key::Tap);
    ASSERT_TRUE(stick->isGameStarted());
    step();
    EXPECT_EQ(focused(), "") << "no ring in play";
    // In play Space is the finger again: a short stick, and the hero falls.
    hold(eng::Key::Tap, true);
    step(5);
    EXPECT_TRUE(stick->isGrowing());
    hold(eng::Key::Tap, false);
    for (int i = 0; i < 600 && !layer<GameOverScene>(); ++i) step();
    finishTransition();
    ASSERT_NE(layer<GameOverScene>(), nullptr);
    EXPECT_EQ(focused(), "restart") << "the results focus Restart";
    pressAndOpen();
    ASSERT_NE(layer<StickHeroGameScene>(), nullptr) << "Restart opens the game again";
    EXPECT_EQ(focused(), "play");
    press(eng::Key::Left);
    EXPECT_EQ(focused(), "home");
    pressAndOpen();
    ASSERT_NE(layer<HomeScene>(), nullptr);
    EXPECT_EQ(focused(), "game1");
    press(eng::Key::Right);
    press(eng::Key::Right);
    stepSeconds(0.3f);
    EXPECT_EQ(layer<HomeScene>()->getCurrentPage(), 2);
    press(eng::Key::Right);
    ASSERT_EQ(focused(), "game8");
    pressAndOpen();
    auto* jump = layer<PixelJumpGameScene>();
    ASSERT_NE(jump, nullptr);
    press(eng::Key::Tap);
    ASSERT_TRUE(jump->isGameStarted());
    step(45);
    hold(eng::Key::Tap, true);
    step(10);
    EXPECT_TRUE(jump->isHolding()) << "Space charges the jump";
    hold(eng::Key::Tap, false);
    step();
    EXPECT_TRUE(jump->isJumping());
}

INSTANTIATE_TEST_SUITE_P(Devices, MenuFocusWayTest,
                         testing::Values(Device{"Keyboard", false}, Device{"Controller", true}), RowName());

}  // namespace octotap
