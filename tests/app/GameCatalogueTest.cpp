// The games by number and the persisted settings.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>

#include "app/GameCatalogue.h"
#include "support/GameTestFixture.h"
#include "support/RowName.h"

namespace octotap {

// Checks the table of eight numbered games and the settings kept beside it, calling GameCatalogue
// and judging the outcome through its getters, the store file or the log. The base fixture
// supplies the store, the log and the data folder that the tests share. Tests about persistence
// write first, then set the store's path to its current value, so that the getters afterwards
// answer from the file and not from what was just set. Lookups by number run once per table row,
// and numbers outside the table have a test of their own.
class GameCatalogueTest : public GameTestFixture {};

TEST_F(GameCatalogueTest, FreshInstallReadsTheDefaults) {
    EXPECT_TRUE(GameCatalogue::isSoundOn());
    EXPECT_EQ(GameCatalogue::finishedGames(), 0);
    EXPECT_FALSE(GameCatalogue::hasReviewed());
    EXPECT_EQ(GameCatalogue::homeVisits(), 0);
    for (int g = 1; g <= GameCatalogue::kGameCount; ++g) EXPECT_EQ(GameCatalogue::bestScore(g), 0) << "game " << g;
    // This has to come after the getters above: a getter that stored its default on first use
    // would leave text in the file.
    EXPECT_EQ(storeFileText(), "") << "reading writes nothing";
    EXPECT_EQ(currentGameNo, 0);
    EXPECT_EQ(currentNumberScore, 0);
}

namespace {
// One expected row. The name is compared with sceneClassName(), so it must match the class name
// exactly and is not a free label.
struct CatalogueEntry {
    const char* name;  // the scene's class
    int no;
    const char* en;
    const char* zh;
    const char* key;
};

class GameCatalogueEntryTest : public GameCatalogueTest, public testing::WithParamInterface<CatalogueEntry> {};
}  // namespace

TEST_P(GameCatalogueEntryTest, GamesByNumber) {
    const CatalogueEntry& r = GetParam();
    EXPECT_TRUE(GameCatalogue::isGameNumber(r.no));
    // The lookups yield C strings, so EXPECT_STREQ compares the characters; EXPECT_EQ would
    // compare addresses.
    EXPECT_STREQ(GameCatalogue::sceneClassName(r.no), r.name);
    EXPECT_STREQ(GameCatalogue::title(r.no, 0), r.en);
    EXPECT_STREQ(GameCatalogue::title(r.no, 2), r.en) << "any language but 1 is English";
    EXPECT_STREQ(GameCatalogue::title(r.no, 1), r.zh);
    EXPECT_STREQ(GameCatalogue::bestScoreKey(r.no), r.key);
    EXPECT_EQ(GameCatalogue::iconPicture(r.no), "gameicon" + std::to_string(r.no) + ".png");
}

// The rows are written out by hand, not derived from kGameCount. A ninth game needs a row here and
// also changes the two tests below that use 9 as a number without a game.
INSTANTIATE_TEST_SUITE_P(
    EveryGame, GameCatalogueEntryTest,
    testing::Values(CatalogueEntry{"SwipeFistGameScene", 1, "Deda Zarer", "duva", "SWIPEFISTBEST"},
                    CatalogueEntry{"BackToBankGameScene", 2, "Devuv Aravaz", "duzo", "BACKTOBANKBEST"},
                    CatalogueEntry{"DragonBallGameScene", 3, "Vovaza Vivu", "zoda", "DRAGONBALLBEST"},
                    CatalogueEntry{"StepsHeroGameScene", 4, "Zuza Red", "reza", "STEPSHEROBEST"},
                    CatalogueEntry{"ComeFlyGameScene", 5, "Zavi Zav", "zozi", "COMEFLYBEST"},
                    CatalogueEntry{"StickHeroGameScene", 6, "Veriz Uviv", "zuzo", "STICKHEROBEST"},
                    CatalogueEntry{"PixelSwordGameScene", 7, "Zodod & Oriv", "zodi", "PIXELSWORDBEST"},
                    CatalogueEntry{"PixelJumpGameScene", 8, "Rar Uziv", "dari", "PIXELJUMPBEST"}),
    RowName());

// 0 and 9 are the direct neighbours of the valid range. EXPECT_STREQ fails on a null pointer, so
// the lookups must return a real string even for a bad number.
TEST_F(GameCatalogueTest, NumbersOutsideOneToEightAreNoGame) {
    for (int bad : {0, 9, -1}) {
        EXPECT_FALSE(GameCatalogue::isGameNumber(bad)) << bad;
        EXPECT_STREQ(GameCatalogue::bestScoreKey(bad), "") << bad;
        EXPECT_STREQ(GameCatalogue::sceneClassName(bad), "") << bad;
        EXPECT_TRUE(GameCatalogue::scenePictures(bad).empty()) << bad;
    }
}

// Each value written differs from its default (sound off, 12, reviewed, 4, 31), so a setting lost
// on the way to the file would show after the reopen.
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
    // Game 7 was never written, so its 0 shows that the 31 of game 6 stayed under its own key.
    EXPECT_EQ(GameCatalogue::bestScore(7), 0);

    GameCatalogue::setBestScore(9, 5);
    EXPECT_TRUE(logs().contains("no game has the number 9"));
}

// Starting one below the limit, the first pass counts up to the maximum and the second must stay
// there. A plain increment in the second pass would be signed overflow, which is undefined.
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
    // The temporary stream closes at the end of this statement, so the file exists before the
    // store is pointed below it.
    std::ofstream(blocker) << "not a folder";
    store().setDataDir(blocker / "data");
    GameCatalogue::setBestScore(6, 31);
    store().waitForWrites();  // the save is the writer thread's
    EXPECT_TRUE(logs().contains("STICKHEROBEST is not saved yet to " + (blocker / "data" / "settings.txt").string()));
    EXPECT_EQ(GameCatalogue::bestScore(6), 31);
}

}  // namespace octotap
