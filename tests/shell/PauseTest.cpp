// The pause panel: the ways a game in play is paused (the window losing focus or minimised, P), the
// frozen play under it, the click that brings the window back kept from the game, and Resume going on
// with the same run; menus are left as they are.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>

#include "app/Navigator.h"
#include "engine/platform/WindowEvents.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "games/PausePanel.h"
#include "games/StickHeroGameScene.h"
#include "screens/HomeScene.h"
#include "support/AppFixture.h"
#include "support/RowName.h"

namespace octotap {

namespace {

// Builds SDL events by hand and gives them to a WindowEvents made in the test, then steps frames
// and looks in the running scene for the node named PausePanel::kName. The parameterised test
// takes each way of pausing through one course: play, pause, come back, touch under the panel,
// resume, hold the key. The tests after it queue the Pause key on the Director directly, to see
// where the panel opens and what closes it. launchApp() comes first in each test, as WindowEvents
// needs the application object.
SDL_Event windowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    return e;
}

SDL_Event keyEvent(SDL_Keycode key, bool down) {
    // Zeroing the event also leaves key.repeat at 0, so it reads as a fresh press and not as a key
    // held down.
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    return e;
}

struct PauseWay {
    const char* name;
    // comeBack restores the window and not the play; it is empty for the P key, where the window
    // never went away.
    std::function<void(eng::WindowEvents&)> pause, comeBack;
};

class PauseTest : public AppFixture, public testing::WithParamInterface<PauseWay> {
protected:
    // Needs launchApp() first, and gives null when the running layer is another class, so the
    // caller checks it.
    StickHeroGameScene* play() {
        Navigator::openGame(6);
        finishTransition();
        tapNode(findByName("play"));
        step(30);
        return layer<StickHeroGameScene>();
    }
    // Searches afresh at each call, so it turns null once the panel has left the scene.
    [[nodiscard]] eng::Node* panel() const { return findByName(PausePanel::kName); }
};

}  // namespace

TEST_P(PauseTest, ThePanelShowsTheClickBackMissesTheGameAndResumeGoesOnWithTheRun) {
    launchApp();
    auto* game = play();
    ASSERT_NE(game, nullptr);
    eng::WindowEvents events(*app(), eng::Director::instance(), nullptr, nullptr);
    // Compared exactly after 53 frames under the panel: 1 after the pause, 30 after coming back
    // and 22 for the touch.
    const eng::Vec2 hero = game->getHero()->getPosition();
    GetParam().pause(events);
    step();
    ASSERT_NE(panel(), nullptr) << "a pause says so";
    GetParam().comeBack(events);
    step(30);
    EXPECT_NE(panel(), nullptr) << "coming back does not resume by itself";
    // The click that gives the window its focus back lands on the shade, not in play.
    touchDown(visibleSize().width / 2, visibleSize().height / 2 - 600);
    // Twice the ten frames the held key gets at the end, so a touch that reached the game would
    // leave a visible stick.
    step(20);
    touchUp(visibleSize().width / 2, visibleSize().height / 2 - 600);
    EXPECT_FALSE(game->isGrowing());
    // isGrowing() is false after a release anyway; the length also catches a stick that grew and
    // then stopped.
    EXPECT_FLOAT_EQ(game->getStickLength(), 0) << "no stick grew under the panel";
    EXPECT_EQ(game->getHero()->getPosition(), hero);
    tapNode(findByName(PausePanel::kResumeName));
    step();
    EXPECT_EQ(panel(), nullptr);
    // A restarted game would be a new object. The test stops here if so, because the lines below
    // still use the old pointer.
    ASSERT_EQ(layer<StickHeroGameScene>(), game) << "the same run goes on";
    eng::Director::instance().queueKey(eng::Key::Tap, true);
    step(10);
    EXPECT_TRUE(game->isGrowing()) << "play takes the finger again";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PauseTest,
    testing::Values(PauseWay{"FocusLost",
                             [](eng::WindowEvents& e) { e.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)); },
                             [](eng::WindowEvents& e) { e.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)); }},
                    PauseWay{"Minimised",
                             [](eng::WindowEvents& e) { e.handle(windowEvent(SDL_WINDOWEVENT_MINIMIZED)); },
                             [](eng::WindowEvents& e) { e.handle(windowEvent(SDL_WINDOWEVENT_RESTORED)); }},
                    PauseWay{"PKey",
                             [](eng::WindowEvents& e) {
                                 // Both halves are handled before the next frame, and the panel
                                 // must still be up after the release.
                                 e.handle(keyEvent(SDLK_p, true));
                                 e.handle(keyEvent(SDLK_p, false));
                             },
                             [](eng::WindowEvents&) {}}),
    RowName());

class PausePanelTest : public AppFixture {};

TEST_F(PausePanelTest, EscapeOnThePanelResumesAndHomeLeavesTheGame) {
    launchApp();
    Navigator::openGame(6);
    finishTransition();
    auto& d = eng::Director::instance();
    d.queueKey(eng::Key::Pause, true);
    step();
    EXPECT_EQ(findByName(PausePanel::kName), nullptr) << "the instructions need no panel";
    tapNode(findByName("play"));
    step(30);
    d.queueKey(eng::Key::Pause, true);
    step();
    ASSERT_NE(findByName(PausePanel::kName), nullptr);
    // With no panel up, the same key leaves a game for Home, so the panel has to take it first.
    d.queueKey(eng::Key::Back, true);
    step();
    EXPECT_EQ(findByName(PausePanel::kName), nullptr) << "Escape closes the panel as Resume";
    ASSERT_NE(layer<StickHeroGameScene>(), nullptr);
    // Escape has closed the panel, so it is opened again to reach its Home button.
    d.queueKey(eng::Key::Pause, true);
    step();
    tapNode(findByName(PausePanel::kHomeName));
    finishTransition();
    EXPECT_NE(layer<HomeScene>(), nullptr);
}

TEST_F(PausePanelTest, TheHomeScreenIsNotPaused) {
    launchApp();
    eng::Director::instance().queueKey(eng::Key::Pause, true);
    step();
    EXPECT_EQ(findByName(PausePanel::kName), nullptr);
}

TEST_F(PausePanelTest, ThePanelSpeaksChinese) {
    // Set before any screen is built; SetUp puts English back for the next test.
    setLanguage(1);
    launchApp();
    Navigator::openGame(6);
    finishTransition();
    tapNode(findByName("play"));
    step(30);
    eng::Director::instance().queueKey(eng::Key::Pause, true);
    step();
    auto picture = [&](const char* name) {
        auto* item = dynamic_cast<eng::MenuItemImage*>(findByName(name));
        // A missing node or one of another class gives an empty name, so the comparison fails
        // without a null pointer being used.
        return item ? pictureOf(item->getNormalImage()) : std::string();
    };
    EXPECT_EQ(picture(PausePanel::kResumeName), "resumechs.png");
    EXPECT_EQ(picture(PausePanel::kHomeName), "pausehomechs.png");
}

}  // namespace octotap
