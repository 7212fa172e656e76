// What all the game scenes share before play: the world they run in, the instruction overlay with its
// picture, text and two buttons, the banner, Play and Home.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "app/GameCatalogue.h"
#include "app/GameFrame.h"
#include "app/GameList.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Menu.h"
#include "engine/text/Label.h"
#include "games/BackToBankGameScene.h"
#include "games/ComeFlyGameScene.h"
#include "games/DragonBallGameScene.h"
#include "games/MiniGameScene.h"
#include "games/PixelJumpGameScene.h"
#include "games/PixelSwordGameScene.h"
#include "games/StepsHeroGameScene.h"
#include "games/StickHeroGameScene.h"
#include "games/SwipeFistGameScene.h"
#include "support/GameRows.h"
#include "support/GameTestFixture.h"
#include "support/StandInScreens.h"

namespace octotap {

namespace {

// One game's expected frame. The values are written out by hand so that they check the game code
// instead of repeating it. gravityY and substeps are compared only where physics is true, so games
// 4 and 6 carry zeros there.
struct FrameCase {
    int game;
    bool physics;
    float gravityY;
    int substeps;
    const char* tips;
    const char* english;
    const char* chinese;
    bool pixel;
};

// These rows feed both parameterised suites below. A row's game number picks the scene, so the
// rows would work in another order, but each number has to be from 1 to 8.
const FrameCase kFrames[] = {
    {1, true, -98, 1, "tips1.png", "Swipe to defeat enemies", "划动屏幕攻击，打败来自四个方向的敌人", false},
    {2, true, -98, 1, "tips2.png", "Tap turn pig, avoid crow", "点击让小猪掉头，躲避乌鸦", false},
    {3, true, -5000, 1, "tips3.png", "Tap for low jump, hold for high jump", "点击屏幕龙珠小跳，按住屏幕龙珠大跳",
     false},
    {4, false, 0, 0, "tips4.png", "Tap left screen jump left, Tap right jump right",
     "点击屏幕左边往左跳，点击屏幕右边往右跳", false},
    {5, true, -5000, 1, "tips5.png", "Tap left screen jump left, Tap right jump right",
     "点击屏幕左边往左跳，点击屏幕右边往右跳", false},
    {6, false, 0, 0, "tips6.png", "Hold to make stick longer, bridge to next column",
     "按住屏幕棍子变长，架桥到下一柱子", false},
    {7, true, -5000, 5, "pixeltips7.png", "Tap to jump kill, avoid top spikes", "点击跳起杀敌，不要碰到顶部尖刺", true},
    {8, true, -5000, 5, "pixeltips8.png", "Hold to power up, release to jump up", "按住积攒能量，松开跳起", true},
};

// Only the number of rows is checked here, so a repeated game number would still compile.
static_assert(std::size(kFrames) == kGameCount, "a row for every game of the list");

/// The scene of game N, as the home screen opens it.
std::unique_ptr<eng::Scene> createGame(int game) {
    using Factory = std::unique_ptr<eng::Scene> (*)();
// Each entry of the list becomes the address of one scene's createScene: the name StickHero gives
// &StickHeroGameScene::createScene. The number is dropped, so the order of the list alone decides
// which index a game gets.
#define OCTOTAP_SCENE_ROW(number, name) &name##GameScene::createScene,
    constexpr Factory kScenes[] = {OCTOTAP_GAMES(OCTOTAP_SCENE_ROW)};
#undef OCTOTAP_SCENE_ROW
    // Game 1 is index 0. The range is not checked, so a number outside the list would read past
    // the table.
    return kScenes[game - 1]();
}

}  // namespace

class MiniGameFrameTest : public GameTestFixture {
protected:
    // Opens a game afresh and returns its layer, or null if the running scene has none of that
    // type, which is why callers assert on it. Language, sound and finished games have to be set
    // before this call, because the overlay text and the banner request are checked as they stand
    // after opening.
    MiniGameScene* openGame(int game) {
        eng::Director::instance().reset();
        eng::FileUtils::instance().clearSearchPaths();
        eng::FileUtils::instance().addSearchPath("sound");
        // Requests and audio events are cleared before the scene runs, so counts taken later cover
        // this opening alone, including what the scene asks for while it is built.
        eng::Services::clearRequests();
        audio().clearEvents();
        runScene(createGame(game));
        return layer<MiniGameScene>();
    }
    // Finds the instruction text as the first label beneath the overlay, or null when there is
    // none. A game layer must be running, since it is used unchecked.
    eng::Label* overlayText() {
        auto labels = findAll([](eng::Node* n) { return dynamic_cast<eng::Label*>(n) != nullptr; },
                              layer<MiniGameScene>()->getInstructionOverlay());
        // The search kept only nodes that passed the dynamic_cast, so the static_cast cannot meet
        // another type.
        return labels.empty() ? nullptr : static_cast<eng::Label*>(labels.front());
    }
};

// The row is mixed in here and not in MiniGameFrameTest, so that the plain TEST_F at the end can
// use the base without a parameter.
class EveryGameFrameTest : public MiniGameFrameTest, public testing::WithParamInterface<FrameCase> {};

TEST_P(EveryGameFrameTest, EachGameBuildsItsWorldAndOverlay) {
    const FrameCase& c = GetParam();
    setLanguage(0);
    MiniGameScene* game = openGame(c.game);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getGameNumber(), c.game);
    EXPECT_FALSE(game->isGameStarted());

    eng::PhysicsWorld* world = scene()->getPhysicsWorld();
    // Checks both directions: a game marked as having physics must have a world, and games 4 and 6
    // must have none.
    ASSERT_EQ(world != nullptr, c.physics);
    if (world) {
        EXPECT_EQ(world->getGravity(), eng::Vec2(0, c.gravityY));
        EXPECT_EQ(world->getSubsteps(), c.substeps);
    }
    EXPECT_FLOAT_EQ(eng::Director::instance().getContentScaleFactor(), c.pixel ? 0.5546875f : 1.0f);
    // Every picture the scene shows was decoded ahead (what play shows later, PlayDecodesTest covers): a
    // background drawn among several once drawn, the rest as the game opens.
    const GameFrame& frame = *gameFrame(c.game);
    std::vector<std::string> ahead = GameCatalogue::scenePictures(c.game);
    // All the backgrounds are allowed because the scene shows one of several and the test does not
    // know which.
    ahead.insert(ahead.end(), frame.backgrounds.begin(), frame.backgrounds.end());
    auto isAhead = [&](const std::string& picture) { return std::count(ahead.begin(), ahead.end(), picture) > 0; };
    for (eng::Node* sprite : findAll([](eng::Node* n) { return !pictureOf(n).empty(); })) {
        const std::string picture = pictureOf(sprite);
        // Labels are drawn by the game itself, not decoded.
        if (!picture.starts_with("label:")) {
            // EXPECT lets the loop go on, so one run names every picture that was missed.
            EXPECT_TRUE(isAhead(picture)) << picture;
        }
    }

    eng::Sprite* overlay = game->getInstructionOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getLocalZOrder(), 1000);
    eng::Sprite* tips = findSprite(c.tips, overlay);
    ASSERT_NE(tips, nullptr) << c.tips;
    EXPECT_EQ(tips->getPosition(), eng::Vec2(768, 1024));
    // Measured from the loaded card, so the expected places below follow the picture's size.
    const float tipsH = tips->getContentSize().height;

    eng::Label* text = overlayText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), c.english);
    // The text sits 380 units below the card's top edge. For a card 1000 high the edge is at 1524
    // and the text at 1144.
    EXPECT_EQ(text->getPosition(), eng::Vec2(768, 1024 + tipsH / 2 - 380));

    eng::Node* play = findByName("play", overlay);
    eng::Node* home = findByName("home", overlay);
    ASSERT_NE(play, nullptr);
    ASSERT_NE(home, nullptr);
    // In the card's lower corners, 70 units from its sides and its bottom edge.
    const eng::Size button = play->getContentSize();
    // Distance of each button's centre from the middle. A card 1000 wide with a button 200 wide
    // gives 500 - 70 - 100 = 330, so Play is at 1098 and Home at 438. Home is placed by Play's
    // size, so the two must be equally large.
    const float buttonX = tips->getContentSize().width / 2 - 70 - button.width / 2;
    EXPECT_EQ(play->getPosition(), eng::Vec2(768 + buttonX, 1024 - tipsH / 2 + 70 + button.height / 2));
    EXPECT_EQ(home->getPosition(), eng::Vec2(768 - buttonX, 1024 - tipsH / 2 + 70 + button.height / 2));
    auto pictures = [](eng::Node* n) {
        auto* item = dynamic_cast<eng::MenuItemImage*>(n);
        // A node that is not an image item yields an empty string, which fails the comparison
        // below instead of dereferencing null.
        return item ? pictureOf(item->getNormalImage()) + " " + pictureOf(item->getSelectedImage()) : "";
    };
    EXPECT_EQ(pictures(play), c.pixel ? "pixelplay.png pixelplay2.png" : "play.png play2.png");
    EXPECT_EQ(pictures(home), c.pixel ? "pixelhome.png pixelhome2.png" : "home.png home2.png");

    // Any language but Chinese reads English.
    for (int language : {1, 7}) {
        setLanguage(language);
        // The text is chosen as the game opens, so each language needs a new opening. The pointers
        // taken above belong to the earlier scene and must not be used after this.
        openGame(c.game);
        ASSERT_NE(overlayText(), nullptr);
        EXPECT_EQ(overlayText()->getString(), language == 1 ? c.chinese : c.english);
    }
}

namespace {
// A count of finished games with the label that stands for it in the test's name.
struct FinishedGames {
    const char* name;
    int finished;
};
}  // namespace

class MiniGameBannerTest : public MiniGameFrameTest,
                           public testing::WithParamInterface<std::tuple<FinishedGames, FrameCase>> {};

// Ten is the last count without a banner and eleven the first with one. The comparison is exact,
// so a banner requested twice in one opening fails as well.
TEST_P(MiniGameBannerTest, BannerOnlyAfterMoreThanTenFinishedGames) {
    const int finished = std::get<0>(GetParam()).finished;
    GameCatalogue::setFinishedGames(finished);
    openGame(std::get<1>(GetParam()).game);
    EXPECT_EQ(countRequests("banner shown"), finished > 10 ? 1 : 0);
}

// Three counts combined with eight games make 24 cases.
INSTANTIATE_TEST_SUITE_P(EveryGame, MiniGameBannerTest,
                         testing::Combine(testing::Values(FinishedGames{"TenFinished", 10},
                                                          FinishedGames{"ElevenFinished", 11},
                                                          FinishedGames{"FortyFinished", 40}),
                                          testing::ValuesIn(kFrames)),
                         [](const testing::TestParamInfo<MiniGameBannerTest::ParamType>& row) {
                             // GoogleTest needs these names to be unique and made of letters,
                             // digits and underscores, hence the count's label joined to the
                             // scene's class name.
                             return std::string(std::get<0>(row.param).name) + "_" +
                                    GameCatalogue::sceneClassName(std::get<1>(row.param).game);
                         });

TEST_P(EveryGameFrameTest, PlayTappedTwiceStartsOnceAndTheOverlayGoes) {
    const FrameCase& c = GetParam();
    MiniGameScene* game = openGame(c.game);
    ASSERT_NE(game, nullptr);
    // The point is kept because the second tap must land on the same spot while the overlay is on
    // its way out.
    eng::Vec2 play = centreOf(findByName("play"));
    tap(play);
    EXPECT_TRUE(game->isGameStarted());
    tap(play);  // the overlay is still fading
    // Two taps but one click sound: the second tap must not reach the button again.
    EXPECT_EQ(audio().effectCount("pushbutton.wav"), 1);
    stepSeconds(0.3f);
    EXPECT_EQ(game->getInstructionOverlay(), nullptr) << "the overlay removes itself after its fade";
    EXPECT_EQ(layer<MiniGameScene>(), game) << "still the same game";
}

TEST_P(EveryGameFrameTest, HomeFromTheOverlayGoesHomeAndWritesNothing) {
    const FrameCase& c = GetParam();
    // Starting from 3 makes either change visible, a reset to 0 or a step up to 4.
    GameCatalogue::setFinishedGames(3);
    openGame(c.game);
    tapNode(findByName("home"));
    finishTransition();
    EXPECT_EQ(StandInScreens::showing(), ScreenRequest::home());
    // The games played and the best score stay as they were.
    EXPECT_EQ(GameCatalogue::finishedGames(), 3);
    EXPECT_EQ(GameCatalogue::bestScore(c.game), 0);
    // A stored 0 would read the same as no score at all, so the file itself is checked for the
    // key.
    EXPECT_FALSE(storeFileHasKey(GameCatalogue::bestScoreKey(c.game)));
}

TEST_P(EveryGameFrameTest, TheOverlayFollowsTheWindowUntilPlayThenPlayKeepsItsShape) {
    const FrameCase& c = GetParam();
    ASSERT_NE(openGame(c.game), nullptr);
    auto& d = eng::Director::instance();
    // The background the game drew (of several, one), by its picture.
    auto shownBackground = [&] {
        // Returns the first of the game's backgrounds found in the current layer, which is looked
        // up on each call because a resize replaces it.
        for (const char* name : gameFrame(c.game)->backgrounds)
            if (findSprite(name, layer<MiniGameScene>())) return std::string(name);
        return std::string();
    };
    const std::string background = shownBackground();
    for (const eng::Size window : {eng::Size(1920, 1080), eng::Size(1080, 2520)}) {
        setFrameSize(static_cast<int>(window.width), static_cast<int>(window.height));
        // The new window size is taken up on the next frame, not inside setFrameSize.
        step();
        // Fetched again for each window, since before Play the game is built anew for the new
        // shape and an older pointer would be stale.
        MiniGameScene* game = layer<MiniGameScene>();
        ASSERT_NE(game, nullptr);
        EXPECT_FALSE(game->isGameStarted());
        EXPECT_EQ(scene()->getLayoutSize(), d.getVisibleSize());
        EXPECT_EQ(d.viewFor(scene()->getLayoutSize()).offsetX, 0) << "shown with bands";
        EXPECT_EQ(shownBackground(), background) << "the same background, drawn for the new shape";
        const eng::Sprite* tips = findSprite(c.tips, game->getInstructionOverlay());
        ASSERT_NE(tips, nullptr);
        EXPECT_NEAR(centreOf(tips).x, d.getVisibleSize().width / 2, 0.5f);
    }
    // The shape of the last window, 1080 by 2520. The tall window has to come last, because the
    // bands expected at the end depend on it.
    const eng::Size played = d.getVisibleSize();
    tapNode(findByName("play"));
    MiniGameScene* game = layer<MiniGameScene>();
    ASSERT_TRUE(game->isGameStarted()) << "Play, tapped where it is now shown";
    // This window is wider in proportion than the one played in. A 1080 by 2520 shape shown at the
    // full height of 2048 takes about 878 of the 1536 across, which leaves bands at the sides.
    setFrameSize(1536, 2048);
    // Thirty frames give a rebuild, if one were wrongly due, time to happen before the checks.
    step(30);
    EXPECT_EQ(layer<MiniGameScene>(), game) << "a game in play is not built again";
    EXPECT_EQ(scene()->getLayoutSize(), played) << "it keeps its shape until it ends";
    EXPECT_GT(d.viewFor(played).offsetX, 0) << "shown whole, with bands beside it";
}

TEST_P(EveryGameFrameTest, HomeWhileTheOverlayFadesAfterPlayGoesHome) {
    const FrameCase& c = GetParam();
    openGame(c.game);
    // Home's place is read before Play is tapped, so the later tap goes to the point where the
    // button stood. Unlike a second tap on Play, this one must still work during the fade.
    const eng::Vec2 home = centreOf(findByName("home"));
    tapNode(findByName("play"));
    tap(home);  // the overlay is still fading
    finishTransition();
    EXPECT_EQ(StandInScreens::showing(), ScreenRequest::home());
}

// Runs the five tests of this suite once for each game, 40 cases in all.
INSTANTIATE_TEST_SUITE_P(EveryGame, EveryGameFrameTest, testing::ValuesIn(kFrames), RowGameName());

TEST_F(MiniGameFrameTest, SilentGamesPressButtonsWithoutAClick) {
    GameCatalogue::setSoundOn(false);
    openGame(6);
    tapNode(findByName("play"));
    // Shows that the tap did reach Play, so the zero below means silence and not a missed button.
    EXPECT_TRUE(layer<MiniGameScene>()->isGameStarted());
    EXPECT_EQ(audio().effectCount("pushbutton.wav"), 0);
}

}  // namespace octotap
