// The games by number and the persisted settings.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>

#include "app/GameCatalogue.h"
#include "support/GameTestFixture.h"

class GameCatalogueTest : public GameTestFixture {};

TEST_F(GameCatalogueTest, FreshInstallReadsTheDefaults) {
    EXPECT_TRUE(GameCatalogue::isSoundOn());
    EXPECT_EQ(GameCatalogue::finishedGames(), 0);
    EXPECT_FALSE(GameCatalogue::hasReviewed());
    EXPECT_EQ(GameCatalogue::homeVisits(), 0);
    for (int g = 1; g <= 8; ++g) EXPECT_EQ(GameCatalogue::bestScore(g), 0) << "game " << g;
    EXPECT_EQ(storeFileText(), "") << "reading writes nothing";
    EXPECT_EQ(currentGameNo, 0);
    EXPECT_EQ(currentNumberScore, 0);
}

TEST_F(GameCatalogueTest, GamesByNumber) {
    struct Row { int no; const char* cls; const char* en; const char* zh; const char* key; };
    const Row rows[] = {
        {1, "SwipeFistGameScene", "Deda Zarer", "duva", "SWIPEFISTBEST"},
        {2, "BackToBankGameScene", "Devuv Aravaz", "duzo", "BACKTOBANKBEST"},
        {3, "DragonBallGameScene", "Vovaza Vivu", "zoda", "DRAGONBALLBEST"},
        {4, "StepsHeroGameScene", "Zuza Red", "reza", "STEPSHEROBEST"},
        {5, "ComeFlyGameScene", "Zavi Zav", "zozi", "COMEFLYBEST"},
        {6, "StickHeroGameScene", "Veriz Uviv", "zuzo", "STICKHEROBEST"},
        {7, "PixelSwordGameScene", "Zodod & Oriv", "zodi", "PIXELSWORDBEST"},
        {8, "PixelJumpGameScene", "Rar Uziv", "dari", "PIXELJUMPBEST"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.no);
        EXPECT_TRUE(GameCatalogue::isGameNumber(r.no));
        EXPECT_STREQ(GameCatalogue::sceneClassName(r.no), r.cls);
        EXPECT_STREQ(GameCatalogue::title(r.no, 0), r.en);
        EXPECT_STREQ(GameCatalogue::title(r.no, 2), r.en) << "any language but 1 is English";
        EXPECT_STREQ(GameCatalogue::title(r.no, 1), r.zh);
        EXPECT_STREQ(GameCatalogue::bestScoreKey(r.no), r.key);
        EXPECT_EQ(GameCatalogue::iconPicture(r.no), "gameicon" + std::to_string(r.no) + ".png");
    }
    for (int bad : {0, 9, -1}) {
        EXPECT_FALSE(GameCatalogue::isGameNumber(bad));
        EXPECT_STREQ(GameCatalogue::bestScoreKey(bad), "");
        EXPECT_STREQ(GameCatalogue::sceneClassName(bad), "");
        EXPECT_TRUE(GameCatalogue::scenePictures(bad).empty());
    }
}

TEST_F(GameCatalogueTest, EveryWriteIsOnDiskAtOnce) {
    GameCatalogue::setSoundOn(false);
    EXPECT_TRUE(storeFileHasKey("SOUNDKEY"));
    GameCatalogue::setFinishedGames(12);
    EXPECT_TRUE(storeFileHasKey("GAMETIMESKEY"));
    GameCatalogue::setReviewed(true);
    EXPECT_TRUE(storeFileHasKey("REVIEWKEY"));
    GameCatalogue::setHomeVisits(4);
    EXPECT_TRUE(storeFileHasKey("ASKREVIEWKEY"));
    GameCatalogue::setBestScore(6, 31);
    EXPECT_TRUE(storeFileHasKey("STICKHEROBEST"));

    // A second process would read the same values: reopen the store from its file.
    ASSERT_TRUE(store().setFilePath(store().filePath()));
    EXPECT_FALSE(GameCatalogue::isSoundOn());
    EXPECT_EQ(GameCatalogue::finishedGames(), 12);
    EXPECT_TRUE(GameCatalogue::hasReviewed());
    EXPECT_EQ(GameCatalogue::homeVisits(), 4);
    EXPECT_EQ(GameCatalogue::bestScore(6), 31);
    EXPECT_EQ(GameCatalogue::bestScore(7), 0);

    GameCatalogue::setBestScore(9, 5);
    EXPECT_TRUE(logs().contains("no game has the number 9"));
}

TEST_F(GameCatalogueTest, CountersStopAtTheLargestIntInsteadOfWrapping) {
    GameCatalogue::setFinishedGames(std::numeric_limits<int>::max() - 1);
    GameCatalogue::setHomeVisits(std::numeric_limits<int>::max() - 1);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(GameCatalogue::countFinishedGame(), std::numeric_limits<int>::max());
        EXPECT_EQ(GameCatalogue::countHomeVisit(), std::numeric_limits<int>::max());
    }
    ASSERT_TRUE(store().setFilePath(store().filePath()));
    EXPECT_EQ(GameCatalogue::finishedGames(), std::numeric_limits<int>::max());
    EXPECT_EQ(GameCatalogue::homeVisits(), std::numeric_limits<int>::max());
}

TEST_F(GameCatalogueTest, AValueTheStoreCannotSaveIsNamedWithTheFileAndKeptForThisRun) {
    // A plain file where the data folder should be: nothing can be saved under it.
    const auto blocker = dataDir() / "blocker";
    std::ofstream(blocker) << "not a folder";
    store().setDataDir(blocker / "data");
    GameCatalogue::setBestScore(6, 31);
    store().waitForWrites();  // the save is the writer thread's
    EXPECT_TRUE(logs().contains("STICKHEROBEST is not saved yet to " + (blocker / "data" / "settings.txt").string()));
    EXPECT_EQ(GameCatalogue::bestScore(6), 31);
}
