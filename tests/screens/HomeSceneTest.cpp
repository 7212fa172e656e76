// The home screen: layout, paging, icon taps, the sound switch and the review prompt, all driven by touches.
#include <gtest/gtest.h>

#include "app/AppIdentity.h"
#include "app/GameCatalogue.h"
#include "app/SoundHelper.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Menu.h"
#include "engine/text/Label.h"
#include "screens/HomeScene.h"
#include "support/GameRows.h"
#include "support/GameTestFixture.h"
#include "support/RowName.h"
#include "support/StandInScreens.h"

namespace octotap {

namespace {
constexpr eng::Vec2 kEmptySpot{768, 620};  // between the icon columns and rows of page 1
}

class HomeSceneTest : public GameTestFixture {
protected:
    // Each call makes a new screen and so adds one to the stored visits. Tests that need the
    // review prompt therefore store one visit less than the one they want.
    HomeScene* openHome() {
        runScene(HomeScene::createScene());
        return layer<HomeScene>();
    }
    // An icon's tag is its game number. The search starts at the pages layer, so an equal tag
    // elsewhere on the screen is not picked up. The home screen must be showing, as home() is
    // dereferenced.
    eng::Node* icon(int gameNo) { return findByTag(gameNo, home()->getPagesLayer()); }
    // Looked up anew at each call and not kept, so it follows a change of scene; it is null once
    // another screen has taken over.
    HomeScene* home() { return layer<HomeScene>(); }
    /// Number of the game the navigator opened and shows now (0 for other scenes).
    int runningGame() {
        auto shown = StandInScreens::showing();
        return shown && shown->screen == ScreenRequest::Screen::Game ? shown->gameNo : 0;
    }
    // In the order of the layer's children, so index 0 is the dot of page 1.
    std::vector<std::string> dotPictures() {
        std::vector<std::string> out;
        for (eng::Node* d : home()->getPageDotsLayer()->getChildren()) out.push_back(pictureOf(d));
        return out;
    }
};

struct FrameRow {
    const char* name;
    int width, height;  // pixels
};

class HomeScreenFrames : public HomeSceneTest, public ::testing::WithParamInterface<FrameRow> {};

TEST_P(HomeScreenFrames, EachPageIsOneVisibleWideWithTwoColumns) {
    setFrameSize(GetParam().width, GetParam().height);
    openHome();
    // The visible height is 2048 units for each of these frames and only the width differs: a 1080
    // by 1920 frame, shown undistorted at that height, is 1152 units wide.
    const float w = visibleSize().width, h = 2048;
    for (int g = 1; g <= GameCatalogue::kGameCount; ++g) {
        SCOPED_TRACE(g);
        eng::Node* n = icon(g);
        ASSERT_NE(n, nullptr);
        // Six icons fill a page, in two columns and three rows. Game 8 gives page 1 and slot 1:
        // second page, right column, top row.
        const int page = (g - 1) / 6, slot = (g - 1) % 6;
        const float x = w * static_cast<float>(page) + w / 2 + (slot % 2 == 0 ? -260 : 260);
        // The integer division turns slots into rows before the multiplication, so both icons of a
        // row share a height. Slots 4 and 5 give row 2 and a y of 2048 - 650 - 1040 = 358.
        const float y = h - 650 - static_cast<float>((slot / 2) * 520);
        EXPECT_FLOAT_EQ(n->getPositionX(), x);
        EXPECT_FLOAT_EQ(n->getPositionY(), y);
        EXPECT_EQ(pictureOf(n), GameCatalogue::iconPicture(g));
    }
    EXPECT_EQ(home()->getPagesLayer()->getChildrenCount(), static_cast<size_t>(GameCatalogue::kGameCount))
        << "one icon a game; page 2 holds only the games past the first six";
    // Page dots centred under the pages.
    auto dots = home()->getPageDotsLayer()->getChildren();
    ASSERT_EQ(dots.size(), 2u);
    // The dots are children of their own layer, so their positions are converted to the screen
    // before being compared with it.
    EXPECT_FLOAT_EQ(dots[0]->convertToWorldSpaceAR({0, 0}).x, w / 2 - 30);
    EXPECT_FLOAT_EQ(dots[1]->convertToWorldSpaceAR({0, 0}).x, w / 2 + 30);
    EXPECT_FLOAT_EQ(dots[0]->convertToWorldSpaceAR({0, 0}).y, 80);
    EXPECT_EQ(dotPictures(), (std::vector<std::string>{"currentpagedot.png", "pagedot.png"}));
    // Sound switch in the top-right corner, title centred.
    eng::Node* sound = findByName("soundbutton");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->getPosition(), eng::Vec2(w - 90, h - 90));
    EXPECT_EQ(findByName("title")->getPosition(), eng::Vec2(w / 2, h - 250));
}

INSTANTIATE_TEST_SUITE_P(, HomeScreenFrames,
                         ::testing::Values(FrameRow{"Tablet", 1536, 2048}, FrameRow{"Phone", 1080, 1920},
                                           FrameRow{"Landscape", 2048, 1536}),
                         RowName());

struct LanguageRow {
    const char* name;
    // Passed on as it is, so 7 reaches the code that picks texts and pictures, and its fallback to
    // English is what that row checks.
    int code;
};

/// English, Chinese, and a language the game has no texts in (it reads English).
const LanguageRow kLanguages[] = {{"English", 0}, {"Chinese", 1}, {"Other", 7}};

class HomeScreenLanguages : public HomeSceneTest, public ::testing::WithParamInterface<LanguageRow> {};

TEST_P(HomeScreenLanguages, TitlesAndTitlePictureFollowTheLanguage) {
    const int lang = GetParam().code;
    setLanguage(lang);
    openHome();
    EXPECT_EQ(pictureOf(findByName("title")), lang == 1 ? "hometitlechs.png" : "hometitleen.png");
    for (int g = 1; g <= GameCatalogue::kGameCount; ++g) {
        // The title label has to stay the icon's first child, because it is found by index and not
        // by name.
        auto* label = dynamic_cast<eng::Label*>(icon(g)->getChildren().at(0));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), GameCatalogue::title(g, lang));
        // Measured in the icon's own coordinates: on an icon 440 wide the title is centred at 220.
        EXPECT_FLOAT_EQ(label->getPositionX(), icon(g)->getContentSize().width / 2);
        EXPECT_FLOAT_EQ(label->getPositionY(), 80);
    }
}

INSTANTIATE_TEST_SUITE_P(, HomeScreenLanguages, ::testing::ValuesIn(kLanguages), RowName());

TEST_F(HomeSceneTest, CreationResetsTheScaleHidesTheBannerAndMakesSnow) {
    // Set to something other than 1, so that both the reset and the size of the icons built after
    // it can be seen.
    eng::Director::instance().setContentScaleFactor(0.5546875f);
    openHome();
    EXPECT_FLOAT_EQ(eng::Director::instance().getContentScaleFactor(), 1.0f);
    EXPECT_EQ(icon(1)->getContentSize(), eng::Size(440, 440)) << "icons are built at scale 1.0";
    EXPECT_EQ(countRequests("banner hidden"), 1);
    auto* snow = dynamic_cast<eng::ParticleSystem*>(findByName("snow"));
    ASSERT_NE(snow, nullptr);
    EXPECT_TRUE(snow->isValid()) << "snow_particle.plist should be found through the search paths";
    EXPECT_EQ(snow->getPosition(), eng::Vec2(768, 2048));
    EXPECT_EQ(snow->getLocalZOrder(), 2);
}

TEST_F(HomeSceneTest, IconsWobbleOneSecondApart) {
    openHome();
    // Slot 0 starts its wobble 1 s after creation, slot 1 at 2 s.
    stepSeconds(1.05f);
    EXPECT_GT(icon(1)->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(icon(2)->getScale(), 1.0f);
    stepSeconds(1.0f);
    EXPECT_GT(icon(2)->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(icon(1)->getScale(), 1.0f);
}

struct SwipeRow {
    const char* name;
    // The inner lists are separate touches, the numbers in them moves of one touch. Negative is to
    // the left, towards page 2.
    std::vector<std::vector<float>> drags;  // each drag a list of moves (dx per move) of one touch
    int page;
};

class HomeScreenSwipes : public HomeSceneTest, public ::testing::WithParamInterface<SwipeRow> {};

TEST_P(HomeScreenSwipes, SnapByTheLargerTravel) {
    const SwipeRow& c = GetParam();
    openHome();
    const float w = visibleSize().width;
    for (const auto& moves : c.drags) {
        // Each drag starts again from the empty spot, so no icon is pressed and the moves of the
        // drag before do not add up with these.
        eng::Vec2 p = kEmptySpot;
        touchDown(p.x, p.y);
        for (float dx : moves) {
            p.x += dx;
            touchMove(p.x, p.y);
        }
        touchUp(p.x, p.y);
        // Lets the pages finish snapping before the next drag starts or the position is read.
        stepSeconds(0.25f);
    }
    EXPECT_EQ(home()->getCurrentPage(), c.page);
    // The layer slides the opposite way to the pages: at 0 page 1 shows, and one screen width to
    // the left page 2 does.
    EXPECT_FLOAT_EQ(home()->getPagesLayer()->getPositionX(), w * static_cast<float>(1 - c.page));
    EXPECT_EQ(home()->getPageDotsLayer()->getChildrenCount(), 2u);
    // Page numbers start at 1 and dot indexes at 0. For page 2 the current dot is index 1 and the
    // other is 2 - 2 = 0; the second formula holds only while there are two pages.
    EXPECT_EQ(dotPictures()[static_cast<size_t>(c.page - 1)], "currentpagedot.png");
    EXPECT_EQ(dotPictures()[static_cast<size_t>(2 - c.page)], "pagedot.png");
    EXPECT_EQ(runningGame(), 0);
}

// Travel to the left and to the right is summed over one touch and the larger sum wins. 300 left
// against 299 right goes on, 300 against 300 stays, and one unit is enough. At the first and last
// page a further swipe outward changes nothing.
INSTANTIATE_TEST_SUITE_P(, HomeScreenSwipes,
                         ::testing::Values(SwipeRow{"OneUnitLeftGoesToPage2", {{-1}}, 2},
                                           SwipeRow{"LeftAgainOnPage2StaysOnPage2", {{-1}, {-400}}, 2},
                                           SwipeRow{"Left300ThenRight300Stays", {{-150, -150, 150, 150}}, 1},
                                           SwipeRow{"RightOnPage1Stays", {{200}}, 1},
                                           SwipeRow{"LeftThenRightComesBack", {{-200}, {5}}, 1},
                                           SwipeRow{"MoreLeftThanRightGoesOn", {{-300, 299}}, 2}),
                         RowName());

TEST_F(HomeSceneTest, PagesFollowTheFingerWhileDragging) {
    openHome();
    touchDown(kEmptySpot.x, kEmptySpot.y);
    // The finger also moves 40 units upwards here, so that the check on the vertical position
    // means something.
    touchMove(kEmptySpot.x - 120, kEmptySpot.y + 40);
    EXPECT_FLOAT_EQ(home()->getPagesLayer()->getPositionX(), -120);
    EXPECT_FLOAT_EQ(home()->getPagesLayer()->getPositionY(), 0) << "only horizontally";
    touchMove(kEmptySpot.x - 100, kEmptySpot.y);
    // The offset is taken from where the touch began: 20 units back from -120 gives -100.
    EXPECT_FLOAT_EQ(home()->getPagesLayer()->getPositionX(), -100);
    touchUp(kEmptySpot.x - 100, kEmptySpot.y);
}

TEST_F(HomeSceneTest, DragStartingOnAnIconPagesAndDoesNotOpenIt) {
    openHome();
    eng::Node* first = icon(1);
    eng::Vec2 c = centreOf(first);
    touchDown(c.x, c.y);
    // The pressed look is read after a short hold, before the finger moves.
    stepSeconds(0.1f);
    EXPECT_FLOAT_EQ(first->getScale(), 1.02f) << "pressed look";
    EXPECT_EQ(first->getOpacity(), 200);
    // 50 units to the left turns the press into a drag. It must then page and give the icon its
    // normal look back, but neither click nor open the game.
    touchMove(c.x - 50, c.y);
    touchUp(c.x - 50, c.y);
    stepSeconds(0.5f);
    EXPECT_EQ(home()->getCurrentPage(), 2);
    EXPECT_EQ(runningGame(), 0);
    EXPECT_FALSE(eng::Director::instance().isInTransition());
    EXPECT_FLOAT_EQ(first->getScale(), 1.0f);
    EXPECT_EQ(first->getOpacity(), 255);
    EXPECT_EQ(audio().effectCount(), 0) << "a drag makes no click";
}

class HomeSceneIconTest : public HomeSceneTest, public ::testing::WithParamInterface<int> {};

TEST_P(HomeSceneIconTest, TappingAnIconClicksAndOpensItsGameAfterTheRelease) {
    const int g = GetParam();
    openHome();
    if (g > 6) {  // games 7 and 8 are on page 2
        // The swipe starts on the empty spot and makes no click, so the list of effects below
        // holds the tap's click alone.
        drag(kEmptySpot, kEmptySpot + eng::Vec2(-300, 0));
        stepSeconds(0.25f);
    }
    tapNode(icon(g));
    // Checked before any further stepping: the click goes with the tap and does not wait for the
    // fade that follows.
    EXPECT_EQ(audio().effectsPlayed(), std::vector<std::string>{"pushbutton.wav"});
    stepSeconds(0.1f);
    EXPECT_TRUE(eng::Director::instance().isInTransition()) << "0.1 s after the release the fade starts";
    finishTransition();
    // Read after the transition, once the new screen has replaced the home screen.
    EXPECT_EQ(runningGame(), g);
    EXPECT_EQ(StandInScreens::requests(), std::vector{ScreenRequest::game(g)}) << "opened once";
}

INSTANTIATE_TEST_SUITE_P(Games, HomeSceneIconTest, allGames(), GameRowName());

TEST_F(HomeSceneTest, TapOnEmptyScreenDoesNothing) {
    openHome();
    tap(kEmptySpot);
    stepSeconds(0.5f);
    EXPECT_EQ(audio().effectCount(), 0);
    EXPECT_EQ(home()->getCurrentPage(), 1);
    EXPECT_FALSE(eng::Director::instance().isInTransition());
}

TEST_F(HomeSceneTest, SilentHomeScreenOpensGamesWithoutAClick) {
    // Stored before the screen is made, so it opens already silent. Opening the game must not
    // depend on the click being played.
    GameCatalogue::setSoundOn(false);
    openHome();
    tapNode(icon(3));
    stepSeconds(0.1f);
    finishTransition();
    EXPECT_EQ(runningGame(), 3);
    EXPECT_EQ(audio().effectCount(), 0);
}

TEST_F(HomeSceneTest, SoundSwitchClicksOnlyWhenSwitchingOffAndDrivesTheMusic) {
    SoundHelper::playBackgroundMusic();  // as the launch does
    openHome();
    eng::Node* button = findByName("soundbutton");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(pictureOf(button), "soundon.png");

    tapNode(button);
    // The switch clicks while sound is still on; the picture, the music and the stored value are
    // checked after the step.
    EXPECT_EQ(audio().effectsPlayed(), std::vector<std::string>{"pushbutton.wav"});
    stepSeconds(0.1f);
    EXPECT_EQ(pictureOf(button), "soundoff.png");
    EXPECT_TRUE(audio().isMusicPaused());
    EXPECT_FALSE(home()->isSoundOn());
    ASSERT_TRUE(storeFileHasKey("SOUNDKEY"));
    ASSERT_TRUE(store().setFilePath(store().filePath()));  // read back from disk
    EXPECT_FALSE(GameCatalogue::isSoundOn());

    // Forgets the first click, so the count of 0 below speaks of the second press alone.
    audio().clearEvents();
    tapNode(button);
    stepSeconds(0.1f);
    EXPECT_EQ(audio().effectCount(), 0) << "no click when switching sound on";
    EXPECT_EQ(pictureOf(button), "soundon.png");
    EXPECT_TRUE(audio().isMusicPlaying());
    EXPECT_TRUE(GameCatalogue::isSoundOn());

    // Effects now follow the switch: an icon tap clicks again.
    tapNode(icon(1));
    EXPECT_EQ(audio().effectCount("pushbutton.wav"), 1);
}

struct VisitRow {
    const char* name;
    // The visit under test is this number plus one, since opening the screen counts it. 9 makes
    // visit 10, which asks; 13 makes 14, which does not; 14 makes 15, which does.
    int visitsBefore;
    // A review already given silences the prompt, even on visits 10 and 15.
    bool reviewed;
    bool shown;
};

class HomeScreenVisits : public HomeSceneTest, public ::testing::WithParamInterface<VisitRow> {};

TEST_P(HomeScreenVisits, ReviewPromptOnEveryFifthVisitFromTheTenthUntilReviewed) {
    const VisitRow& c = GetParam();
    GameCatalogue::setHomeVisits(c.visitsBefore);
    GameCatalogue::setReviewed(c.reviewed);
    openHome();
    // The layer and its Later button are checked separately, so a prompt without its button fails
    // too, as does a button left over without a prompt.
    EXPECT_EQ(home()->getReviewLayer() != nullptr, c.shown);
    EXPECT_EQ(findByName("later") != nullptr, c.shown);
    EXPECT_EQ(GameCatalogue::homeVisits(), c.visitsBefore + 1) << "every creation counts";
}

INSTANTIATE_TEST_SUITE_P(, HomeScreenVisits,
                         ::testing::Values(VisitRow{"Visit1", 0, false, false}, VisitRow{"Visit9", 8, false, false},
                                           VisitRow{"Visit10", 9, false, true}, VisitRow{"Visit11", 10, false, false},
                                           VisitRow{"Visit14", 13, false, false}, VisitRow{"Visit15", 14, false, true},
                                           VisitRow{"Visit20", 19, false, true},
                                           VisitRow{"Visit10Reviewed", 9, true, false},
                                           VisitRow{"Visit15Reviewed", 14, true, false}),
                         RowName());

TEST_P(HomeScreenLanguages, ReviewPromptLayoutAndText) {
    const int lang = GetParam().code;
    setLanguage(lang);
    // Opening the screen makes this the tenth visit, the first in these tests to bring up the
    // prompt.
    GameCatalogue::setHomeVisits(9);
    openHome();
    eng::Node* prompt = home()->getReviewLayer();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->getLocalZOrder(), 200);
    eng::Node* later = findByName("later");
    eng::Node* go = findByName("go");
    ASSERT_TRUE(later && go);
    // The button node itself carries no picture to compare; its first child does.
    EXPECT_EQ(pictureOf(later->getChildren()[0]), lang == 1 ? "laterchs.png" : "lateren.png");
    EXPECT_EQ(pictureOf(go->getChildren()[0]), lang == 1 ? "goreviewchs.png" : "goreviewen.png");
    // Right edge of Later 40 left of the centre, left edge of Go 40 right of it.
    EXPECT_FLOAT_EQ(later->getBoundingBox().getMaxX(), 768 - 40);
    EXPECT_FLOAT_EQ(go->getBoundingBox().getMinX(), 768 + 40);
    EXPECT_FLOAT_EQ(go->getPositionY(), later->getPositionY());
    // Restricted to the prompt, because the icons behind it have title labels of their own.
    auto labels = findAll([](eng::Node* n) { return dynamic_cast<eng::Label*>(n) != nullptr; }, prompt);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(static_cast<eng::Label*>(labels[0])->getString(),
              lang == 1 ? "玩的爽吗,打赏个五星评论鼓励下奋斗中的开发者吧?"
                        : "Have fun, go review at Google Play to encourage the developer?");
    // The text is wrapped at 800 units; the extra one allows for rounding.
    EXPECT_LE(labels[0]->getContentSize().width, 800 + 1);
    auto* shade = findSprite("shblock.png", prompt);
    ASSERT_NE(shade, nullptr);
    // The bounding box includes the scaling, so it gives the size the shade covers on screen,
    // unlike the content size of its picture.
    EXPECT_EQ(shade->getBoundingBox().size, eng::Size(1536, 2048)) << "the shade covers the screen";
    EXPECT_EQ(shade->getOpacity(), 220);
    EXPECT_EQ(shade->getColor(), eng::Color3B::BLACK);
}

TEST_F(HomeSceneTest, LaterDismissesThePromptAndWritesNothing) {
    GameCatalogue::setHomeVisits(9);
    openHome();
    // Taken after opening, because opening writes the visit count. What is compared is the effect
    // of Later alone.
    const std::string before = storeFileText();
    tapNode(findByName("later"));
    EXPECT_EQ(audio().effectCount("pushbutton.wav"), 1);
    // The prompt is gone only after a short while, so it is looked for again after this step.
    stepSeconds(0.25f);
    EXPECT_EQ(home()->getReviewLayer(), nullptr);
    EXPECT_EQ(storeFileText(), before);
    EXPECT_EQ(countRequests("open url: " + std::string(AppIdentity::storePageUrl())), 0);
}

TEST_F(HomeSceneTest, GoOpensTheStorePageOnceAndNeverAsksAgain) {
    GameCatalogue::setHomeVisits(9);
    openHome();
    // Kept for both presses, which come before the step that sees the prompt removed. Looking the
    // button up after that would find nothing.
    eng::Node* go = findByName("go");
    tapNode(go);
    tapNode(go);  // a second press while the prompt fades
    EXPECT_EQ(countRequests("open url: " + std::string(AppIdentity::storePageUrl())), 1);
    // The answer is stored at the press, not when the prompt has faded.
    EXPECT_TRUE(GameCatalogue::hasReviewed());
    EXPECT_TRUE(storeFileHasKey("REVIEWKEY"));
    stepSeconds(0.25f);
    EXPECT_EQ(home()->getReviewLayer(), nullptr);

    // Visits 15 and 20 would ask; now they do not, though the count goes on.
    for (int visit = 11; visit <= 20; ++visit) {
        // Clears the running scene, so that each round opens a home screen from scratch. The first
        // opening was visit 10 and the ten rounds bring the count to 20.
        eng::Director::instance().reset();
        openHome();
        EXPECT_EQ(home()->getReviewLayer(), nullptr) << "visit " << visit;
    }
    EXPECT_EQ(GameCatalogue::homeVisits(), 20);
}

TEST_F(HomeSceneTest, ThePromptDoesNotBlockTheScreenBehindIt) {
    GameCatalogue::setHomeVisits(9);
    openHome();
    // Without the prompt on screen the touches below would prove nothing.
    ASSERT_NE(home()->getReviewLayer(), nullptr);
    // The sound switch, paging and the icons still answer.
    tapNode(findByName("soundbutton"));
    stepSeconds(0.1f);
    EXPECT_FALSE(home()->isSoundOn());
    // The tap lands on an icon while the prompt is still up, as neither Later nor Go has been
    // pressed.
    tapNode(icon(5));
    stepSeconds(0.1f);
    finishTransition();
    EXPECT_EQ(runningGame(), 5);
}

TEST_F(HomeSceneTest, CancelledTouchKeepsThePressedLook) {
    openHome();
    eng::Node* first = icon(1);
    eng::Vec2 c = centreOf(first);
    touchDown(c.x, c.y);
    // A cancelled touch is not a release: the icon neither opens its game nor fades back.
    touchCancel(c.x, c.y);
    // Longer than the 0.1 s after which a tapped icon starts its game, so an opening that was
    // merely late would show up here.
    stepSeconds(0.3f);
    EXPECT_EQ(first->getOpacity(), 200);
    EXPECT_EQ(runningGame(), 0);
}

}  // namespace octotap
