// A game controller through SDL's virtual joystick: plugged in while the game runs, its stick moving a
// menu's focus, Start pausing play, B as Back, and a pad pulled out with A held letting the finger go.
#include <gtest/gtest.h>

#include <memory>

#include "app/Navigator.h"
#include "engine/scene/Director.h"
#include "games/PausePanel.h"
#include "games/StickHeroGameScene.h"
#include "screens/HomeScene.h"
#include "support/AppFixture.h"
#include "support/VirtualPad.h"

namespace octotap {

// Drives the launched app through a virtual SDL pad and reads the outcome from named nodes, the
// current layer and the game object. SetUp launches the app before building the pad on it, and
// skips the tests where SDL offers no virtual controllers. Each test changes the pad's state,
// steps frames, then checks.
class ControllerTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        launchApp();
        pad_ = std::make_unique<VirtualPad>(*app());
        if (!pad_->plugged()) GTEST_SKIP() << "SDL has no virtual game controllers here";
    }
    // The pad was built on the app, so it goes before the base fixture tears down.
    void TearDown() override {
        pad_.reset();
        AppFixture::TearDown();
    }
    // The ring is a child of the focused node, so its parent's name tells where the focus is;
    // empty without a ring or parent.
    [[nodiscard]] std::string focused() const {
        eng::Node* ring = findByName("focusring");
        return ring && ring->getParent() ? ring->getParent()->getName() : "";
    }
    void push(SDL_GameControllerButton button) {
        pad_->setButton(button, true);
        pad_->setButton(button, false);
        step();
    }
    StickHeroGameScene* play() {
        Navigator::openGame(6);
        finishTransition();
        tapNode(findByName("play"));
        step(30);
        return layer<StickHeroGameScene>();
    }

    std::unique_ptr<VirtualPad> pad_;
};

TEST_F(ControllerTest, TheStickMovesTheFocusOnceEachTimeItIsPushed) {
    push(SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // shows the focus on game 1
    ASSERT_EQ(focused(), "game1");
    pad_->setAxis(SDL_CONTROLLER_AXIS_LEFTY, 30000);
    step();
    EXPECT_EQ(focused(), "game3");
    // 12000 of 32767 is about 37 percent: too far out to count as released, so the next 30000 is
    // no new push.
    pad_->setAxis(SDL_CONTROLLER_AXIS_LEFTY, 12000);  // eased, not let go
    step();
    pad_->setAxis(SDL_CONTROLLER_AXIS_LEFTY, 30000);
    step();
    EXPECT_EQ(focused(), "game3") << "a stick held over is one push";
    pad_->setAxis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    pad_->setAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    step();
    EXPECT_EQ(focused(), "game4");
    // No centred reading comes between the two extremes; the change of direction alone makes a new
    // push.
    pad_->setAxis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    step();
    EXPECT_EQ(focused(), "game3") << "straight over to the other side";
}

TEST_F(ControllerTest, StartPausesBResumesAndBLeavesTheGame) {
    ASSERT_NE(play(), nullptr);
    push(SDL_CONTROLLER_BUTTON_START);
    ASSERT_NE(findByName(PausePanel::kName), nullptr);
    push(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(findByName(PausePanel::kName), nullptr);
    // With the panel gone, the same button now leaves the game.
    push(SDL_CONTROLLER_BUTTON_B);
    finishTransition();
    EXPECT_NE(layer<HomeScene>(), nullptr);
}

TEST_F(ControllerTest, APadPulledOutWithAHeldLetsTheFingerGoAndAnotherCanBePluggedIn) {
    auto* game = play();
    ASSERT_NE(game, nullptr);
    // Set directly, not through push(), which would release it at once.
    pad_->setButton(SDL_CONTROLLER_BUTTON_A, true);
    step(5);
    EXPECT_TRUE(game->isGrowing());
    pad_->unplug();
    step();
    EXPECT_FALSE(game->isGrowing()) << "the stick falls as if the finger lifted";
    EXPECT_EQ(pad_->events().controllerCount(), 0);
    VirtualPad another(*app());
    EXPECT_TRUE(another.plugged()) << "hot-plug: a pad plugged in while the game runs";
}

}  // namespace octotap
