// Every screen from a tall phone to a wide window: the backgrounds cover the whole visible area, and our
// cards, panels and titles, with everything placed on them, stay inside it with a margin.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "app/GameCatalogue.h"
#include "screens/GameOverScene.h"
#include "screens/HomeScene.h"
#include "support/PictureFile.h"
#include "support/RowName.h"
#include "support/ScreenWidthsFixture.h"
#include "support/StandInScreens.h"

namespace octotap {

namespace {

/// The lowest row, counted from the top, that the picture paints (alpha above 16), or -1.
int lowestPaintedRow(const std::string& path) {
    const eng::SurfacePtr rgba = loadRgbaPicture(path);
    if (!rgba) return -1;
    int lowest = -1;
    const auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x)
            if (pixels[y * rgba->pitch + x * 4 + 3] > 16) lowest = y;
    return lowest;
}

const std::vector<std::pair<std::string, int>> kLanguages = {{"English", 0}, {"Chinese", 1}};

}  // namespace

class HomeScreenWidthsTest : public ScreenWidthsFixture, public ::testing::WithParamInterface<WidthRow> {};

TEST_P(HomeScreenWidthsTest, HomeAndReviewPrompt) {
    useWidth(GetParam().width);
    setLanguage(GetParam().value);
    GameCatalogue::setHomeVisits(9);  // this visit is the tenth: the prompt shows
    runScene(HomeScene::createScene());
    expectCovers(findSprite("homebg.png"), "home background");

    // The title, at the peak of its wobble, keeps the margin from the sides and the sound switch.
    eng::Node* title = findByName("title");
    ASSERT_NE(title, nullptr);
    Box t = worldBox(title);
    const float centre = (t.minX + t.maxX) / 2;
    const float peakHalf = (t.maxX - t.minX) / 2 / title->getScaleX() * 1.05f;
    t.minX = centre - peakHalf;
    t.maxX = centre + peakHalf;
    EXPECT_TRUE(inside(t, screenInsideMargin()));
    const Box sound = worldBox(findByName("soundbutton"));
    EXPECT_LE(t.maxX, sound.minX - kScreenSideMargin + 0.5f) << "the title runs into the sound switch";
    // Its letters clear the first row of icons, whichever of the two is at the top of its wobble.
    const std::string titlePicture = pictureOf(title);
    const int lowest = lowestPaintedRow(eng::FileUtils::instance().fullPathForFilename(titlePicture));
    ASSERT_GE(lowest, 0) << titlePicture;
    const float titleScale = title->getParent()->getScale(), titleY = title->getPositionY();
    const float lettersBelowCentre = (static_cast<float>(lowest + 1) - title->getContentSize().height / 2) * titleScale;
    const Box icon = worldBox(layer<HomeScene>()->getPagesLayer()->getChildByTag(2));
    const float iconTopAtPeak = (icon.minY + icon.maxY) / 2 + (icon.maxY - icon.minY) / 2 * 1.05f;
    EXPECT_GT(titleY - lettersBelowCentre * 1.05f, icon.maxY) << titlePicture << " at its peak meets the icons";
    EXPECT_GT(titleY - lettersBelowCentre, iconTopAtPeak) << "the icons at their peak meet " << titlePicture;

    auto* prompt = layer<HomeScene>()->getReviewLayer();
    ASSERT_NE(prompt, nullptr);
    expectCovers(findSprite("shblock.png", prompt), "review shade");
    const eng::Sprite* panel = findSprite("askreviewbg.png", prompt);
    ASSERT_NE(panel, nullptr);
    expectFitsWithAllOnIt(panel, panel->getParent(), "review panel");
}

TEST_P(HomeScreenWidthsTest, IconsOnBothPagesKeepTheMarginAtTheTopOfTheirWobble) {
    useWidth(GetParam().width);
    setLanguage(GetParam().value);
    runScene(HomeScene::createScene());
    eng::Node* pages = layer<HomeScene>()->getPagesLayer();
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->getChildrenCount(), 8u);
    for (eng::Node* icon : pages->getChildren()) {
        SCOPED_TRACE(icon->getTag());
        // Seen on its own page, grown about its centre to the top of the wobble, with its title label.
        const float pageOffset = visibleSize().width * static_cast<float>((icon->getTag() - 1) / 6);
        Box b = worldBox(icon);
        const float cx = (b.minX + b.maxX) / 2 - pageOffset, half = (b.maxX - b.minX) / 2 * 1.05f;
        b.minX = cx - half;
        b.maxX = cx + half;
        EXPECT_TRUE(inside(b, screenInsideMargin())) << "icon reaches the sides: " << b.minX << ".." << b.maxX;
        ASSERT_FALSE(icon->getChildren().empty());
        Box label = worldBox(icon->getChildren()[0]);
        label.minX -= pageOffset;
        label.maxX -= pageOffset;
        EXPECT_TRUE(inside(label, b)) << "its title hangs off the icon: " << label.minX << ".." << label.maxX;
    }
    // The two columns stay apart: the icons of a row do not touch.
    const Box left = worldBox(pages->getChildByTag(1)), right = worldBox(pages->getChildByTag(2));
    EXPECT_GE(right.minX - left.maxX, 40) << "the columns crowd together";
}

INSTANTIATE_TEST_SUITE_P(WidthsAndLanguages, HomeScreenWidthsTest, ::testing::ValuesIn(atEveryWidth(kLanguages)),
                         RowName());

class ReviewPromptTextTest : public ScreenWidthsFixture, public ::testing::WithParamInterface<WidthRow> {};

TEST_P(ReviewPromptTextTest, ClearsTheHeaderBandWithEvenRoomAroundItAndTheButtons) {
    useWidth(GetParam().width);
    setLanguage(GetParam().value);
    GameCatalogue::setHomeVisits(9);
    runScene(HomeScene::createScene());
    eng::Node* prompt = layer<HomeScene>()->getReviewLayer();
    ASSERT_NE(prompt, nullptr);
    const Box panel = worldBox(findSprite("askreviewbg.png", prompt));
    auto labels = findAll([](eng::Node* n) { return dynamic_cast<eng::Label*>(n) != nullptr; }, prompt);
    ASSERT_EQ(labels.size(), 1u);
    const Box text = worldBox(labels[0]);
    const Box button = worldBox(findByName("go", prompt));
    EXPECT_FLOAT_EQ(worldBox(findByName("later", prompt)).minY, button.minY);
    // The header band is the top 46 units of the panel, its rim the bottom 14.
    const float above = panel.maxY - 46 - text.maxY, between = text.minY - button.maxY,
                below = button.minY - (panel.minY + 14);
    EXPECT_GE(above, 40) << "the text is close under the header band";
    EXPECT_NEAR(above, between, 1);
    EXPECT_NEAR(above, below, 1);
}

INSTANTIATE_TEST_SUITE_P(Languages, ReviewPromptTextTest,
                         ::testing::Values(WidthRow{"English", 1536, 0}, WidthRow{"Chinese", 1536, 1}), RowName());

class ResultsScreenWidthsTest : public ScreenWidthsFixture, public ::testing::WithParamInterface<WidthRow> {};

TEST_P(ResultsScreenWidthsTest, PanelWithBadgeAndButtons) {
    useWidth(GetParam().width);
    GameCatalogue::setBestScore(GetParam().value, 0);
    runScene(GameOverScene::createScene(GetParam().value, 12345));  // a new best: the badge shows
    ASSERT_NE(findByName("newbest"), nullptr);
    expectCovers(dynamic_cast<eng::Sprite*>(findByName("background")), "results background");
    const auto* panel = dynamic_cast<eng::Sprite*>(findByName("panel"));
    ASSERT_NE(panel, nullptr);
    expectFitsWithAllOnIt(panel, panel->getParent(), "results panel");
}

INSTANTIATE_TEST_SUITE_P(WidthsAndGames, ResultsScreenWidthsTest,
                         ::testing::ValuesIn(atEveryWidth({{"Game1", 1}, {"Game3", 3}, {"Game7", 7}})), RowName());

namespace {

/// Window shapes one after another, as a player resizes, turns or F11s the window.
struct Shape {
    int w, h;
    float visibleW;
};
const Shape kShapes[] = {{1920, 1080, 3641}, {1080, 2520, 878}, {2560, 1440, 3641}, {1080, 2400, 922}};

}  // namespace

using ScreensFollowTheWindowTest = ScreenWidthsFixture;

TEST_F(ScreensFollowTheWindowTest, HomeKeepsItsPageAndPromptAtEveryNewShape) {
    GameCatalogue::setHomeVisits(9);  // this visit is the tenth: the prompt shows
    runScene(HomeScene::createScene());
    auto* home = layer<HomeScene>();
    ASSERT_NE(home, nullptr);
    drag({1000, 1000}, {600, 1000});  // to page 2
    stepSeconds(0.3f);
    ASSERT_EQ(home->getCurrentPage(), 2);
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(std::to_string(s.w) + " x " + std::to_string(s.h));
        setFrameSize(s.w, s.h);
        step();
        ASSERT_EQ(layer<HomeScene>(), home) << "the same screen, laid out again";
        EXPECT_EQ(scene()->getLayoutSize(), eng::Size(s.visibleW, 2048));
        EXPECT_EQ(eng::Director::instance().viewFor(scene()->getLayoutSize()).offsetX, 0) << "shown with bands";
        EXPECT_EQ(home->getCurrentPage(), 2);
        EXPECT_FLOAT_EQ(home->getPagesLayer()->getPositionX(), -s.visibleW) << "page 2 rests in view";
        const Box icon7 = worldBox(home->getPagesLayer()->getChildByTag(7));
        EXPECT_TRUE(inside(icon7, screenInsideMargin())) << icon7.minX << ".." << icon7.maxX;
        expectCovers(findSprite("homebg.png"), "home background");
        eng::Node* prompt = home->getReviewLayer();
        ASSERT_NE(prompt, nullptr) << "the prompt stays";
        expectCovers(findSprite("shblock.png", prompt), "review shade");
        const eng::Sprite* panel = findSprite("askreviewbg.png", prompt);
        expectFitsWithAllOnIt(panel, panel->getParent(), "review panel");
        EXPECT_NEAR(centreOf(panel).x, s.visibleW / 2, 0.5f);
    }
    EXPECT_EQ(GameCatalogue::homeVisits(), 10) << "a new layout is no new visit";
    // The player goes on at the last shape: Later answers the prompt; a swipe right goes back to page 1.
    tapNode(findByName("later"));
    stepSeconds(0.3f);
    EXPECT_EQ(home->getReviewLayer(), nullptr);
    drag({300, 1000}, {700, 1000});
    stepSeconds(0.3f);
    EXPECT_EQ(home->getCurrentPage(), 1);
    EXPECT_FLOAT_EQ(home->getPagesLayer()->getPositionX(), 0);
}

TEST_F(ScreensFollowTheWindowTest, ResultsKeepTheirScoreAndBadgeAtEveryNewShape) {
    GameCatalogue::setBestScore(1, 0);
    runScene(GameOverScene::createScene(1, 321));  // a new best: the badge shows
    auto* results = layer<GameOverScene>();
    ASSERT_NE(results, nullptr);
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(std::to_string(s.w) + " x " + std::to_string(s.h));
        setFrameSize(s.w, s.h);
        step();
        ASSERT_EQ(layer<GameOverScene>(), results);
        EXPECT_EQ(scene()->getLayoutSize(), eng::Size(s.visibleW, 2048));
        EXPECT_EQ(results->getContentSize(), eng::Size(s.visibleW, 2048)) << "the teal field covers the screen";
        expectCovers(dynamic_cast<eng::Sprite*>(findByName("background")), "results background");
        const auto* panel = dynamic_cast<eng::Sprite*>(findByName("panel"));
        ASSERT_NE(panel, nullptr);
        expectFitsWithAllOnIt(panel, panel->getParent(), "results panel");
        EXPECT_NEAR(centreOf(panel).x, s.visibleW / 2, 0.5f);
        ASSERT_NE(findByName("newbest"), nullptr);
        EXPECT_EQ(static_cast<eng::Label*>(findByName("score"))->getString(), "321");
    }
    EXPECT_EQ(GameCatalogue::finishedGames(), 1) << "a new layout counts no game";
    EXPECT_EQ(audio().effectCount("newrecord.wav"), 1);
    tapNode(findByName("home"));
    finishTransition();
    EXPECT_EQ(StandInScreens::showing(), ScreenRequest::home()) << "Home, tapped where it is now shown";
}

}  // namespace octotap
