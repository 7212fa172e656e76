// The results screen: bookkeeping of a finished game, best scores, backgrounds, and its buttons.
#include <gtest/gtest.h>

#include "app/AppIdentity.h"
#include "app/GameCatalogue.h"
#include "engine/text/Label.h"
#include "screens/GameOverScene.h"
#include "support/GameRows.h"
#include "support/GameTestFixture.h"
#include "support/RowName.h"
#include "support/StandInScreens.h"

namespace octotap {

class GameOverSceneTest : public GameTestFixture {
protected:
    GameOverScene* showResults(int gameNo, int score) {
        runScene(GameOverScene::createScene(gameNo, score));
        return layer<GameOverScene>();
    }
    // A missing node, or one that is not a label, gives a text naming it rather than a null to
    // dereference, so the comparison fails with a readable message.
    std::string labelText(const std::string& name) {
        auto* l = dynamic_cast<eng::Label*>(findByName(name));
        return l ? l->getString() : "<no label " + name + ">";
    }
};

struct CountRow {
    const char* name;
    int before;  // games finished before this one
    // Expected from the count with this game included: before + 1 must be even and above ten. 9
    // makes 10, which is even but not above ten, so no ad; 11 makes 12, so an ad.
    bool ad;
};

class GameOverCounts : public GameOverSceneTest, public ::testing::WithParamInterface<CountRow> {};

TEST_P(GameOverCounts, CountsTheGameAndShowsAFullScreenAdOnEvenCountsAboveTen) {
    const CountRow& c = GetParam();
    // Must come before the screen is made, since making it adds this game to the stored count.
    GameCatalogue::setFinishedGames(c.before);
    showResults(2, 1);
    EXPECT_EQ(countRequests("full-screen ad shown"), c.ad ? 1 : 0);
    EXPECT_EQ(GameCatalogue::finishedGames(), c.before + 1);
    // Setting the same path again makes the store read its file anew, so the check after it sees
    // what was written and not a value held in memory.
    ASSERT_TRUE(store().setFilePath(store().filePath()));  // it is on disk
    EXPECT_EQ(GameCatalogue::finishedGames(), c.before + 1);
}

INSTANTIATE_TEST_SUITE_P(, GameOverCounts,
                         ::testing::Values(CountRow{"First", 0, false}, CountRow{"Tenth", 9, false},
                                           CountRow{"Eleventh", 10, false}, CountRow{"Twelfth", 11, true},
                                           CountRow{"Thirteenth", 12, false}, CountRow{"Fourteenth", 13, true},
                                           CountRow{"Hundredth", 99, true}),
                         RowName());

struct BestRow {
    const char* name;
    int stored;
    // False leaves the key out of the store, which differs from a stored 0: the test can then see
    // whether the screen wrote it. The value in stored is not used in that case.
    bool storedWritten;
    int score;
    int best;
    // Decides the record effect and the badge together, and the key too where nothing was stored
    // before.
    bool newBest;
};

class GameOverBestScores : public GameOverSceneTest, public ::testing::WithParamInterface<BestRow> {};

TEST_P(GameOverBestScores, BestScoreOnlyWhenStrictlyGreater) {
    const BestRow& c = GetParam();
    if (c.storedWritten) GameCatalogue::setBestScore(4, c.stored);
    showResults(4, c.score);
    EXPECT_EQ(GameCatalogue::bestScore(4), c.best);
    // The key is there if the test wrote it or the screen did. A first score of 0 does not beat
    // the starting best of 0, so that row ends with no key at all.
    EXPECT_EQ(storeFileHasKey("STEPSHEROBEST"), c.storedWritten || c.newBest);
    EXPECT_EQ(audio().effectCount("newrecord.wav"), c.newBest ? 1 : 0);
    EXPECT_EQ(findByName("newbest") != nullptr, c.newBest);
    EXPECT_EQ(labelText("score"), std::to_string(c.score));
    EXPECT_EQ(labelText("best"), std::to_string(c.best));
    // The finished game was game 4, so a key for another game would mean its score was filed under
    // the wrong number.
    for (int other = 1; other <= GameCatalogue::kGameCount; ++other)
        if (other != 4) {
            EXPECT_FALSE(storeFileHasKey(GameCatalogue::bestScoreKey(other)));
        }
}

INSTANTIATE_TEST_SUITE_P(, GameOverBestScores,
                         ::testing::Values(BestRow{"FirstGameOfZeroWritesNothing", 0, false, 0, 0, false},
                                           BestRow{"FirstGameScores", 0, false, 5, 5, true},
                                           BestRow{"EqualWritesNothing", 7, true, 7, 7, false},
                                           BestRow{"Lower", 7, true, 3, 7, false},
                                           BestRow{"Higher", 7, true, 8, 8, true},
                                           BestRow{"Negative", 7, true, -2, 7, false}),
                         RowName());

TEST_F(GameOverSceneTest, NewBestIsSilentWithSoundOffAndTheBadgePulses) {
    GameCatalogue::setSoundOn(false);
    // Nothing is stored for game 6, so 12 is a new best and the badge exists to be watched.
    showResults(6, 12);
    EXPECT_EQ(audio().effectCount(), 0);
    eng::Node* badge = findByName("newbest");
    ASSERT_NE(badge, nullptr);
    // The three looks fall on the turning points of the pulse: 0.8 at 0.2 s, 0.85 at 0.4 s and 0.8
    // again at 0.6 s. The tolerance of 0.01 is well under the 0.05 between them, so a badge
    // standing still fails.
    stepSeconds(0.2f);
    EXPECT_NEAR(badge->getScale(), 0.8f, 0.01f);
    stepSeconds(0.2f);
    EXPECT_NEAR(badge->getScale(), 0.85f, 0.01f);
    stepSeconds(0.2f);
    EXPECT_NEAR(badge->getScale(), 0.8f, 0.01f);
}

TEST_F(GameOverSceneTest, RecordsTheGameAndScoreAndResetsTheScale) {
    // A scale other than 1 is set beforehand, or the reset checked below would pass without having
    // happened.
    eng::Director::instance().setContentScaleFactor(0.5546875f);
    auto scene = GameOverScene::createScene(7, 41);
    // These checks stand before runScene on purpose: creating the scene is enough to record the
    // game and score and to reset the scale.
    EXPECT_EQ(currentGameNo, 7);
    EXPECT_EQ(currentNumberScore, 41);
    EXPECT_FLOAT_EQ(eng::Director::instance().getContentScaleFactor(), 1.0f);
    // Ownership of the scene passes on here, so the local variable must not be used afterwards.
    runScene(std::move(scene));
    EXPECT_EQ(findSprite("gameoverbg.png")->getContentSize(), eng::Size(900, 1520));
}

struct BackgroundRow {
    const char* name;
    int game;
    std::vector<int> draws;  // the random draws, when the game has several backgrounds
    // Empty for a game whose background node carries no picture.
    const char* picture;
};

class GameOverBackgrounds : public GameOverSceneTest, public ::testing::WithParamInterface<BackgroundRow> {};

TEST_P(GameOverBackgrounds, BackgroundOfTheGame) {
    const BackgroundRow& c = GetParam();
    // The draw is made while the screen is built, so the script has to be in place first. Rows
    // without draws leave the random source alone.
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
    // Game 6 still has a node named background at the centre of the screen, but an empty one, so
    // code that looks it up by name finds it.
    if (c.game == 6) {
        EXPECT_EQ(bg->getContentSize(), eng::Size(0, 0));
    }
}

// Game 3's rows fit the draw modulo its four backgrounds, plus one: 6 gives picture 3 and 8 gives
// picture 1.
INSTANTIATE_TEST_SUITE_P(, GameOverBackgrounds,
                         ::testing::Values(BackgroundRow{"Game1", 1, {}, "swipefistbg.png"},
                                           BackgroundRow{"Game2", 2, {}, "backtobankbg.png"},
                                           BackgroundRow{"Game3Draw6", 3, {6}, "dragonballbg3.png"},
                                           BackgroundRow{"Game3Draw8", 3, {8}, "dragonballbg1.png"},
                                           BackgroundRow{"Game4", 4, {}, "stepherobg.png"},
                                           BackgroundRow{"Game5", 5, {}, "comeflybg.png"},
                                           BackgroundRow{"Game6HasNone", 6, {}, ""},
                                           BackgroundRow{"Game7Draw3", 7, {3}, "darkgreen.png"},
                                           BackgroundRow{"Game8Draw9", 8, {9}, "lightgreen.png"},
                                           BackgroundRow{"Game8Draw5", 8, {5}, "red.png"}),
                         RowName());

TEST_F(GameOverSceneTest, LayoutHangsFromThePanelTop) {
    setFrameSize(1080, 1920);
    showResults(1, 3);
    // The panel is centred at height 1024 and is 1520 tall, so its top is at 1784. The score then
    // sits at 1364, the best score at 1064 and the Restart and Home buttons at 524, whatever the
    // width.
    const float w = visibleSize().width, top = 1024 + 1520 / 2.0f;
    EXPECT_EQ(findByName("score")->getPosition(), eng::Vec2(w / 2, top - 420));
    EXPECT_EQ(findByName("best")->getPosition(), eng::Vec2(w / 2, top - 720));
    EXPECT_EQ(findByName("newbest")->getPosition(), eng::Vec2(w / 2 + 250, top - 720));
    EXPECT_EQ(findByName("restart")->getPosition(), eng::Vec2(w / 2 + 200, top - 1260));
    EXPECT_EQ(findByName("home")->getPosition(), eng::Vec2(w / 2 - 200, top - 1260));
    // More and Review inside the panel's rim, 80 units from its sides.
    EXPECT_EQ(findByName("more")->getPosition(), eng::Vec2(w / 2 - 260, top - 1020));
    EXPECT_EQ(findByName("review")->getPosition(), eng::Vec2(w / 2 + 260, top - 1020));
}

class GameOverRestarts : public GameOverSceneTest, public ::testing::WithParamInterface<int> {};

TEST_P(GameOverRestarts, RestartOpensTheSameGameAndWritesNothing) {
    const int g = GetParam();
    showResults(g, 0);
    // Read after the results are up, when the finished game has already been counted, so a later
    // difference could come only from Restart.
    const std::string before = storeFileText();
    audio().clearEvents();
    tapNode(findByName("restart"));
    EXPECT_EQ(audio().effectsPlayed(), std::vector<std::string>{"pushbutton.wav"});
    finishTransition();
    EXPECT_EQ(StandInScreens::showing(), ScreenRequest::game(g));
    // The list of requests tells a single opening from a repeated one, which the screen now
    // showing cannot.
    EXPECT_EQ(StandInScreens::requests(), std::vector{ScreenRequest::game(g)}) << "opened once";
    EXPECT_EQ(storeFileText(), before);
    EXPECT_EQ(currentGameNo, g);
}

INSTANTIATE_TEST_SUITE_P(Games, GameOverRestarts, ::testing::Values(1, 6, 8), GameRowName());

TEST_F(GameOverSceneTest, HomeOpensANewHomeScreenAndMoreAndReviewOnlyClick) {
    showResults(2, 4);
    tapNode(findByName("more"));
    tapNode(findByName("review"));
    EXPECT_EQ(audio().effectCount("pushbutton.wav"), 2);
    EXPECT_FALSE(eng::Director::instance().isInTransition());
    EXPECT_EQ(countRequests("open url: " + std::string(AppIdentity::storePageUrl())), 0);
    tapNode(findByName("home"));
    finishTransition();
    EXPECT_EQ(StandInScreens::showing(), ScreenRequest::home());
    EXPECT_EQ(StandInScreens::requests(), std::vector{ScreenRequest::home()}) << "opened once";
    // The 1 comes from showResults itself.
    EXPECT_EQ(GameCatalogue::finishedGames(), 1) << "pressing buttons counts nothing";
}

}  // namespace octotap
