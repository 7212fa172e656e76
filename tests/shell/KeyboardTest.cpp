// The keyboard on the real screens: Back (Escape) from each screen, and the keys that stand for touches in
// a held-press game, a left-or-right game and the swiping game.
#include <gtest/gtest.h>

#include "app/GameCatalogue.h"
#include "app/Navigator.h"
#include "engine/Director.h"
#include "games/StepsHeroGameScene.h"
#include "games/StickHeroGameScene.h"
#include "games/SwipeFistGameScene.h"
#include "screens/GameOverScene.h"
#include "screens/HomeScene.h"
#include "support/AppFixture.h"

class KeyboardTest : public AppFixture {
protected:
    void press(eng::Key key) {
        eng::Director::instance().queueKey(key, true);
        eng::Director::instance().queueKey(key, false);
        step();
    }
    template <class Game>
    Game* openAndPlay(int gameNo) {
        Navigator::openGame(gameNo);
        finishTransition();
        tapNode(findByName("play"));
        step();
        return layer<Game>();
    }
};

TEST_F(KeyboardTest, BackLeavesGamesAndResultsForHomeAndQuitsFromHome) {
    launchApp();
    auto& d = eng::Director::instance();
    struct Row {
        const char* name;
        std::function<void()> open;
    } rows[] = {
        {"a game's instructions", [] { Navigator::openGame(6); }},
        {"a game in play", [this] { openAndPlay<StickHeroGameScene>(6); }},
        {"the results", [] { Navigator::openResults(4, 12); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        r.open();
        finishTransition();
        ASSERT_EQ(layer<HomeScene>(), nullptr);
        const int clicks = audio().effectCount("pushbutton.wav");
        press(eng::Key::Back);
        finishTransition();
        EXPECT_NE(layer<HomeScene>(), nullptr);
        EXPECT_EQ(audio().effectCount("pushbutton.wav"), clicks + 1) << "the Home button's sound";
        EXPECT_FALSE(d.isQuitRequested());
    }
    press(eng::Key::Back);
    EXPECT_TRUE(d.isQuitRequested()) << "Back on the home screen quits";
}

TEST_F(KeyboardTest, BackOnTheHomeScreenFirstAnswersTheReviewPromptWithLater) {
    GameCatalogue::setHomeVisits(9);
    launchApp();
    ASSERT_NE(layer<HomeScene>()->getReviewLayer(), nullptr);
    press(eng::Key::Back);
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
    EXPECT_TRUE(g->getIsGrowing());
    EXPECT_FLOAT_EQ(g->getStickLength(), 60) << "the stick grows as long as the key is held";
    d.queueKey(eng::Key::Tap, false);
    step();
    EXPECT_FALSE(g->getIsGrowing());
    EXPECT_FLOAT_EQ(g->getStickLength(), 60);
}

TEST_F(KeyboardTest, LeftAndRightTapTheirHalves) {
    launchApp();
    for (auto [key, left] : {std::pair{eng::Key::Left, true}, std::pair{eng::Key::Right, false}}) {
        SCOPED_TRACE(left ? "left" : "right");
        auto* g = openAndPlay<StepsHeroGameScene>(4);
        ASSERT_NE(g, nullptr);
        const float x = g->getHero()->getPositionX();
        press(key);
        EXPECT_EQ(g->getHero()->isFlippedX(), left) << "the hero faces the way it jumps";
        step(30);
        EXPECT_EQ(g->getHero()->getPositionX() < x, left);
    }
}

TEST_F(KeyboardTest, ArrowsSwipeFromTheHeroInTheSwipingGame) {
    launchApp();
    auto* g = openAndPlay<SwipeFistGameScene>(1);
    ASSERT_NE(g, nullptr);
    std::vector<eng::Vec2> downs;
    eng::Director::instance().setTouchObserver([&](eng::TouchPhase p, int, eng::Vec2 at, uint64_t) {
        if (p == eng::TouchPhase::Down) downs.push_back(at);
    });
    const eng::Vec2 hero = g->getHero()->getPosition();
    const struct { eng::Key key; const char* heroFrame; } rows[] = {
        {eng::Key::Up, "sfheroback1.png"}, {eng::Key::Left, "sfheroleft1.png"},
        {eng::Key::Right, "sfheroright1.png"}, {eng::Key::Down, "sfherofront2.png"}};
    int strikes = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.heroFrame);
        press(r.key);
        EXPECT_EQ(audio().effectCount("swipe.wav"), ++strikes) << "each arrow is one strike";
        if (r.key != eng::Key::Down) {
            EXPECT_EQ(pictureOf(g->getHero()), r.heroFrame);
        }
        stepSeconds(0.5f);
    }
    ASSERT_EQ(downs.size(), 4u);
    for (eng::Vec2 at : downs) EXPECT_EQ(at, hero) << "from the hero";
}
