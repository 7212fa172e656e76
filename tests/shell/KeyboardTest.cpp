// The keyboard on the real screens: Back (Escape) from each screen, and the keys that stand for touches in
// a held-press game, a left-or-right game and the swiping game.
#include <gtest/gtest.h>

#include "app/GameCatalogue.h"
#include "app/Navigator.h"
#include "engine/scene/Director.h"
#include "games/StepsHeroGameScene.h"
#include "games/StickHeroGameScene.h"
#include "games/SwipeFistGameScene.h"
#include "screens/GameOverScene.h"
#include "screens/HomeScene.h"
#include "support/AppFixture.h"
#include "support/RowName.h"

namespace octotap {

// Queues key events on the Director, steps frames and checks what the running screen made of them.
// press() queues a key's down and up before a single step, so one frame gets both; a test that
// needs a held key queues the halves itself with frames in between. openAndPlay() runs after
// launchApp(), waits out the fade and taps Play, and gives null when the running layer is another
// class. It is public so that the lambdas in the parameter rows, which are outside the class, can
// call it.
class KeyboardTest : public AppFixture {
protected:
    void press(eng::Key key) {
        eng::Director::instance().queueKey(key, true);
        eng::Director::instance().queueKey(key, false);
        step();
    }

public:
    template <class Game>
    Game* openAndPlay(int gameNo) {
        Navigator::openGame(gameNo);
        finishTransition();
        tapNode(findByName("play"));
        step();
        return layer<Game>();
    }
};

namespace {
struct BackFrom {
    const char* name;
    // Runs after launchApp() and only has to start the move to its screen, since the test waits
    // for the fade afterwards.
    std::function<void(KeyboardTest&)> open;
};

class KeyboardBackTest : public KeyboardTest, public testing::WithParamInterface<BackFrom> {};
}  // namespace

TEST_P(KeyboardBackTest, BackLeavesGamesAndResultsForHomeAndQuitsFromHome) {
    launchApp();
    auto& d = eng::Director::instance();
    GetParam().open(*this);
    finishTransition();
    // Without this the check after Back would also pass if the app had never left Home.
    ASSERT_EQ(layer<HomeScene>(), nullptr);
    // The way to this screen may already have played the sound, so the test compares with this
    // count and not with 1.
    const int clicks = audio().effectCount("pushbutton.wav");
    press(eng::Key::Back);
    finishTransition();
    EXPECT_NE(layer<HomeScene>(), nullptr);
    EXPECT_EQ(audio().effectCount("pushbutton.wav"), clicks + 1) << "the Home button's sound";
    EXPECT_FALSE(d.isQuitRequested());
    // No fade to wait for here: the quit request is read right after the frame that delivers the
    // key.
    press(eng::Key::Back);
    EXPECT_TRUE(d.isQuitRequested()) << "Back on the home screen quits";
}

INSTANTIATE_TEST_SUITE_P(
    Screens, KeyboardBackTest,
    testing::Values(BackFrom{"a game's instructions", [](KeyboardTest&) { Navigator::openGame(6); }},
                    BackFrom{"a game in play",
                             [](KeyboardTest& fixture) { fixture.openAndPlay<StickHeroGameScene>(6); }},
                    BackFrom{"the results", [](KeyboardTest&) { Navigator::openResults(4, 12); }}),
    RowName());

TEST_F(KeyboardTest, BackOnTheHomeScreenFirstAnswersTheReviewPromptWithLater) {
    // Comes before the launch, because the home screen decides on the prompt as it is built.
    GameCatalogue::setHomeVisits(9);
    launchApp();
    ASSERT_NE(layer<HomeScene>()->getReviewLayer(), nullptr);
    press(eng::Key::Back);
    // 0.25 s is 15 frames for the prompt to go; the layer is then asked for again, as a pointer
    // kept from before could be stale.
    stepSeconds(0.25f);
    EXPECT_EQ(layer<HomeScene>()->getReviewLayer(), nullptr);
    EXPECT_FALSE(GameCatalogue::hasReviewed());
    EXPECT_FALSE(eng::Director::instance().isQuitRequested());
    press(eng::Key::Back);
    EXPECT_TRUE(eng::Director::instance().isQuitRequested());
}

TEST_F(KeyboardTest, SpaceIsAPressHeldWhileTheKeyIsDown) {
    launchApp();
    auto* g = openAndPlay<StickHeroGameScene>(6);
    ASSERT_NE(g, nullptr);
    auto& d = eng::Director::instance();
    d.queueKey(eng::Key::Tap, true);
    step(10);
    EXPECT_TRUE(g->isGrowing());
    // 60 units over ten frames averages 6 a frame, so another step count above needs another
    // length here.
    EXPECT_FLOAT_EQ(g->getStickLength(), 60) << "the stick grows as long as the key is held";
    d.queueKey(eng::Key::Tap, false);
    step();
    EXPECT_FALSE(g->isGrowing());
    // The frame that delivers the release must add nothing to the length.
    EXPECT_FLOAT_EQ(g->getStickLength(), 60);
}

namespace {
struct SideKey {
    const char* name;
    eng::Key key;
    bool left;
};

class KeyboardSideTest : public KeyboardTest, public testing::WithParamInterface<SideKey> {};
}  // namespace

TEST_P(KeyboardSideTest, LeftAndRightTapTheirHalves) {
    const SideKey& r = GetParam();
    launchApp();
    auto* g = openAndPlay<StepsHeroGameScene>(4);
    ASSERT_NE(g, nullptr);
    // Read before the key, as the jump changes it; half a second later the new position is
    // compared with this one.
    const float x = g->getHero()->getPositionX();
    press(r.key);
    EXPECT_EQ(g->getHero()->isFlippedX(), r.left) << "the hero faces the way it jumps";
    step(30);
    // One flag serves both checks: Left expects a flipped hero and a smaller x, Right expects
    // neither.
    EXPECT_EQ(g->getHero()->getPositionX() < x, r.left);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyboardSideTest,
                         testing::Values(SideKey{"Left", eng::Key::Left, true},
                                         SideKey{"Right", eng::Key::Right, false}),
                         RowName());

namespace {
struct Arrow {
    const char* name;
    eng::Key key;
    const char* heroFrame;  // nullptr: not checked
};

class KeyboardArrowTest : public KeyboardTest, public testing::WithParamInterface<Arrow> {};
}  // namespace

TEST_P(KeyboardArrowTest, ArrowsSwipeFromTheHeroInTheSwipingGame) {
    const Arrow& r = GetParam();
    launchApp();
    auto* g = openAndPlay<SwipeFistGameScene>(1);
    ASSERT_NE(g, nullptr);
    std::vector<eng::Vec2> downs;
    // Set only after openAndPlay(), so the tap on Play is not among the recorded touches.
    eng::Director::instance().setTouchObserver([&](eng::TouchPhase p, int, eng::Vec2 at, uint64_t) {
        if (p == eng::TouchPhase::Down) downs.push_back(at);
    });
    // Taken before the key, since a strike may move the hero and the touch has to start where he
    // stood.
    const eng::Vec2 hero = g->getHero()->getPosition();
    press(r.key);
    // Read one frame after the key, so the strike must start at once. SetUp installs a new
    // recording for each test, so the count starts from nothing.
    EXPECT_EQ(audio().effectCount("swipe.wav"), 1) << "an arrow is one strike";
    if (r.heroFrame) {
        EXPECT_EQ(pictureOf(g->getHero()), r.heroFrame);
    }
    // Half a second more lets the swipe run out, so a late second touch would show up in the count
    // below.
    stepSeconds(0.5f);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0], hero) << "from the hero";
}

INSTANTIATE_TEST_SUITE_P(Arrows, KeyboardArrowTest,
                         testing::Values(Arrow{"Up", eng::Key::Up, "sfheroback1.png"},
                                         Arrow{"Left", eng::Key::Left, "sfheroleft1.png"},
                                         Arrow{"Right", eng::Key::Right, "sfheroright1.png"},
                                         Arrow{"Down", eng::Key::Down, nullptr}),
                         RowName());

}  // namespace octotap
