// The results screen: bookkeeping of a finished game, best scores, backgrounds, and its buttons.
#include <gtest/gtest.h>

#include "app/GameCatalogue.h"
#include "engine/Label.h"
#include "games/MiniGameScene.h"
#include "app/AppIdentity.h"
#include "screens/GameOverScene.h"
#include "screens/HomeScene.h"
#include "support/GameTestFixture.h"

class GameOverSceneTest : public GameTestFixture {
protected:
    GameOverScene* showResults(int gameNo, int score) {
        runScene(GameOverScene::createScene(gameNo, score));
        return layer<GameOverScene>();
    }
    std::string labelText(const std::string& name) {
        auto* l = dynamic_cast<eng::Label*>(findByName(name));
        return l ? l->getString() : "<no label " + name + ">";
    }
};

TEST_F(GameOverSceneTest, CountsTheGameAndShowsAFullScreenAdOnEvenCountsAboveTen) {
    struct Case { int before; bool ad; };
    for (Case c : {Case{0, false}, Case{9, false}, Case{10, false}, Case{11, true}, Case{12, false}, Case{13, true},
                   Case{99, true}}) {
        SCOPED_TRACE(c.before);
        eng::Director::instance().reset();
        eng::Services::clearRequests();
        GameCatalogue::setFinishedGames(c.before);
        showResults(2, 1);
        EXPECT_EQ(countRequests("full-screen ad shown"), c.ad ? 1 : 0);
        EXPECT_EQ(GameCatalogue::finishedGames(), c.before + 1);
        ASSERT_TRUE(store().setFilePath(store().filePath()));  // it is on disk
        EXPECT_EQ(GameCatalogue::finishedGames(), c.before + 1);
    }
}

TEST_F(GameOverSceneTest, BestScoreOnlyWhenStrictlyGreater) {
    struct Case { int stored; bool storedWritten; int score; int best; bool newBest; };
    const Case cases[] = {
        {0, false, 0, 0, false},  // a first game with 0 leaves the key unwritten
        {0, false, 5, 5, true},
        {7, true, 7, 7, false},   // equal: no write, no sound, no badge
        {7, true, 3, 7, false},
        {7, true, 8, 8, true},
        {7, true, -2, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored) + " score " + std::to_string(c.score));
        eng::Director::instance().reset();
        audio().clearEvents();
        std::filesystem::remove(store().filePath());
        ASSERT_TRUE(store().setFilePath(store().filePath()));
        if (c.storedWritten) GameCatalogue::setBestScore(4, c.stored);
        showResults(4, c.score);
        EXPECT_EQ(GameCatalogue::bestScore(4), c.best);
        EXPECT_EQ(storeFileHasKey("STEPSHEROBEST"), c.storedWritten || c.newBest);
        EXPECT_EQ(audio().effectCount("newrecord.wav"), c.newBest ? 1 : 0);
        EXPECT_EQ(findByName("newbest") != nullptr, c.newBest);
        EXPECT_EQ(labelText("score"), std::to_string(c.score));
        EXPECT_EQ(labelText("best"), std::to_string(c.best));
        for (int other = 1; other <= 8; ++other)
            if (other != 4) {
                EXPECT_FALSE(storeFileHasKey(GameCatalogue::bestScoreKey(other)));
            }
    }
}

TEST_F(GameOverSceneTest, NewBestIsSilentWithSoundOffAndTheBadgePulses) {
    GameCatalogue::setSoundOn(false);
    showResults(6, 12);
    EXPECT_EQ(audio().effectCount(), 0);
    eng::Node* badge = findByName("newbest");
    ASSERT_NE(badge, nullptr);
    stepSeconds(0.2f);
    EXPECT_NEAR(badge->getScale(), 0.8f, 0.01f);
    stepSeconds(0.2f);
    EXPECT_NEAR(badge->getScale(), 0.85f, 0.01f);
    stepSeconds(0.2f);
    EXPECT_NEAR(badge->getScale(), 0.8f, 0.01f);
}

TEST_F(GameOverSceneTest, RecordsTheGameAndScoreAndResetsTheScale) {
    eng::Director::instance().setContentScaleFactor(0.5546875f);
    auto scene = GameOverScene::createScene(7, 41);
    EXPECT_EQ(currentGameNo, 7);
    EXPECT_EQ(currentNumberScore, 41);
    EXPECT_FLOAT_EQ(eng::Director::instance().getContentScaleFactor(), 1.0f);
    runScene(std::move(scene));
    EXPECT_EQ(findSprite("gameoverbg.png")->getContentSize(), eng::Size(900, 1520));
}

TEST_F(GameOverSceneTest, BackgroundByGame) {
    struct Case { int game; std::vector<int> draws; const char* picture; };
    const Case cases[] = {
        {1, {}, "swipefistbg.png"},   {2, {}, "backtobankbg.png"},   {3, {6}, "dragonballbg3.png"},
        {3, {8}, "dragonballbg1.png"}, {4, {}, "stepherobg.png"},    {5, {}, "comeflybg.png"},
        {6, {}, ""},                   {7, {3}, "darkgreen.png"},    {8, {9}, "lightgreen.png"},
        {8, {5}, "red.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.game) + " " + c.picture);
        eng::Director::instance().reset();
        if (!c.draws.empty()) scriptRandom(c.draws);
        // The pixel games leave their folder in the search paths when they hand over to the results.
        if (c.game >= 7) eng::FileUtils::instance().addSearchPath("pixelgames");
        showResults(c.game, 0);
        eng::Node* bg = findByName("background");
        ASSERT_NE(bg, nullptr);
        EXPECT_EQ(pictureOf(bg), c.picture);
        EXPECT_EQ(bg->getPosition(), eng::Vec2(768, 1024));
        if (c.game >= 7) {
            // Stretched one pixel field over the whole screen, 10 units wider.
            EXPECT_NEAR(bg->getBoundingBox().size.width, 1546, 0.01);
            EXPECT_NEAR(bg->getBoundingBox().size.height, 2048, 0.01);
        }
        if (c.game == 6) {
            EXPECT_EQ(bg->getContentSize(), eng::Size(0, 0));
        }
    }
}

TEST_F(GameOverSceneTest, LayoutHangsFromThePanelTop) {
    setFrameSize(1080, 1920);
    showResults(1, 3);
    const float w = visibleSize().width, top = 1024 + 1520 / 2.0f;
    EXPECT_EQ(findByName("score")->getPosition(), eng::Vec2(w / 2, top - 420));
    EXPECT_EQ(findByName("best")->getPosition(), eng::Vec2(w / 2, top - 720));
    EXPECT_EQ(findByName("newbest")->getPosition(), eng::Vec2(w / 2 + 250, top - 720));
    EXPECT_EQ(findByName("restart")->getPosition(), eng::Vec2(w / 2 + 200, top - 1260));
    EXPECT_EQ(findByName("home")->getPosition(), eng::Vec2(w / 2 - 200, top - 1260));
    EXPECT_EQ(findByName("more")->getPosition(), eng::Vec2(w / 2 - 330, top - 1020));
    EXPECT_EQ(findByName("review")->getPosition(), eng::Vec2(w / 2 + 330, top - 1020));
}

TEST_F(GameOverSceneTest, RestartOpensTheSameGameAndWritesNothing) {
    for (int g : {1, 6, 8}) {
        SCOPED_TRACE(g);
        eng::Director::instance().reset();
        showResults(g, 0);
        const std::string before = storeFileText();
        audio().clearEvents();
        tapNode(findByName("restart"));
        EXPECT_EQ(audio().effectsPlayed(), std::vector<std::string>{"pushbutton.wav"});
        finishTransition();
        auto* game = layer<MiniGameScene>();
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->getGameNumber(), g);
        EXPECT_NE(game->getInstructionOverlay(), nullptr) << "a restarted game begins at its overlay";
        EXPECT_EQ(storeFileText(), before);
        EXPECT_EQ(currentGameNo, g);
    }
}

TEST_F(GameOverSceneTest, HomeOpensANewHomeScreenAndMoreAndReviewOnlyClick) {
    showResults(2, 4);
    tapNode(findByName("more"));
    tapNode(findByName("review"));
    EXPECT_EQ(audio().effectCount("pushbutton.wav"), 2);
    EXPECT_FALSE(eng::Director::instance().isInTransition());
    EXPECT_EQ(countRequests("open url: " + std::string(AppIdentity::storePageUrl())), 0);
    tapNode(findByName("home"));
    finishTransition();
    EXPECT_NE(layer<HomeScene>(), nullptr);
    EXPECT_EQ(GameCatalogue::finishedGames(), 1) << "pressing buttons counts nothing";
}
