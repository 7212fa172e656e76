// "Veriz Uviv" played headless through the engine's touch queue and clock: the columns and markers the
// draws place, the growing stick, landings, perfect bonuses, falls, the scroll with its pruning, sound, the
// hand-off to the results screen.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/GameCatalogue.h"
#include "engine/text/Label.h"
#include "games/StickHeroGameScene.h"
#include "support/GameTestFixture.h"
#include "support/RowName.h"
#include "support/SoundRows.h"
#include "support/StandInScreens.h"

namespace octotap {

namespace {

constexpr eng::Color3B kMarkerTint{229, 0, 79};

// Draws for a column 160 wide, m = 0: its near edge 100 and far edge 260 from the hero's centre, marker at 120.
const std::vector<int> kNearColumn = {1, 0, 0, 0};
// Draws for a column 120 wide, m = 10: near edge 566, far edge 686, marker at 626.
const std::vector<int> kFarColumn = {0, 0, 5, 5};

// Frames a stick needs to fall flat (0.2 s), to roll the hero across (0.4 s) and to scroll back (0.2 s),
// each with a frame to spare.
constexpr int kDropFrames = 13;
constexpr int kRollFrames = 25;
constexpr int kScrollFrames = 13;

}  // namespace

class StickHeroTest : public GameTestFixture {
protected:
    /// Opens the game (with scripted draws when given), presses Play and lets the overlay fade away.
    StickHeroGameScene* play(const std::vector<int>& draws = {}) {
        if (!draws.empty()) scriptRandom(draws);
        runScene(StickHeroGameScene::createScene());
        tapNode(findByName("play"));
        step(15);
        return game();
    }
    void restart(const std::vector<int>& draws = {}) {
        eng::Director::instance().reset();
        audio().clearEvents();
        logs().clear();
        StandInScreens::clearRequests();
        play(draws);
    }
    [[nodiscard]] StickHeroGameScene* game() const { return layer<StickHeroGameScene>(); }

    /// Finger down, held so that `frames` frames grow the stick, then lifted; 0 lifts it in the same frame.
    void press(int frames) {
        auto& d = eng::Director::instance();
        d.queueTouch(eng::TouchPhase::Down, 0, finger());
        if (frames == 0) {
            d.queueTouch(eng::TouchPhase::Up, 0, finger());
            step();
            return;
        }
        step(frames);
        touchUp(finger().x, finger().y);
    }
    /// One crossing from Ready to Ready again.
    void cross(int frames) {
        press(frames);
        step(kDropFrames + kRollFrames + kScrollFrames);
    }
    [[nodiscard]] eng::Vec2 finger() const { return {visibleSize().width / 2, 300}; }

    /// The world node's "shblock.png" sprites of one tint, in the order they were added.
    [[nodiscard]] std::vector<eng::Sprite*> blocks(eng::Color3B tint) const {
        std::vector<eng::Sprite*> out;
        if (!game() || !game()->getWorldNode()) return out;
        for (eng::Sprite* s : findSprites("shblock.png", game()->getWorldNode()))
            if (s->getColor() == tint) out.push_back(s);
        return out;
    }
    [[nodiscard]] std::vector<eng::Sprite*> sticks() const { return blocks(eng::Color3B::WHITE); }
    [[nodiscard]] static eng::Size drawnSize(const eng::Sprite* s) {
        const eng::Size c = s->getContentSize();
        return {c.width * s->getScaleX(), c.height * s->getScaleY()};
    }
    [[nodiscard]] eng::Label* labelWithText(const std::string& text) const {
        auto all = findAll([&](eng::Node* n) {
            auto* l = dynamic_cast<eng::Label*>(n);
            return l && l->getString() == text;
        });
        return all.empty() ? nullptr : static_cast<eng::Label*>(all.front());
    }
    [[nodiscard]] float heroScreenX() const {
        eng::Sprite* h = game()->getHero();
        return game()->getWorldNode()->convertToWorldSpace(h->getPosition()).x;
    }
};

TEST_F(StickHeroTest, PlayBuildsTheFirstColumnTheHeroAndScore) {
    StickHeroGameScene* g = play(kNearColumn);
    ASSERT_NE(g, nullptr);
    const float w = visibleSize().width, h = visibleSize().height;

    eng::Sprite* hero = g->getHero();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(pictureOf(hero), "shball.png");
    const eng::Size hs = hero->getContentSize();
    EXPECT_FLOAT_EQ(hero->getPositionX(), w / 4);
    EXPECT_FLOAT_EQ(hero->getPositionY() - hs.height / 2, StickHeroGameScene::kGroundY);
    EXPECT_EQ(hero->getLocalZOrder(), 3);
    EXPECT_EQ(g->getWorldNode()->getLocalZOrder(), 10);
    EXPECT_EQ(g->getWorldNode()->getPosition(), eng::Vec2(0, 0));

    auto columns = blocks(eng::Color3B::BLACK);
    ASSERT_EQ(columns.size(), 2u);
    eng::Sprite* first = columns[0];
    EXPECT_FLOAT_EQ(drawnSize(first).width, 300);
    EXPECT_FLOAT_EQ(drawnSize(first).height, 600);
    EXPECT_EQ(first->getAnchorPoint(), eng::Vec2(0.5f, 0));
    EXPECT_EQ(first->getLocalZOrder(), 2);
    // Right edge flush with the hero's right edge.
    EXPECT_FLOAT_EQ(first->getPositionX() + 150, hero->getPositionX() + hs.width / 2);
    EXPECT_FLOAT_EQ(first->getPositionY(), 0);

    eng::Label* label = g->getScoreLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "0");
    EXPECT_EQ(label->getPosition(), eng::Vec2(w / 2, h - 400));
    EXPECT_EQ(label->getLocalZOrder(), 100);
    EXPECT_EQ(eng::Random::lastSeed(), static_cast<unsigned>(kClockStart));
    EXPECT_TRUE(g->canTap());
}

namespace {
struct ColumnDraw {
    const char* name;
    std::vector<int> draws;
    float width, centre, marker;
};

class StickHeroColumnTest : public StickHeroTest, public testing::WithParamInterface<ColumnDraw> {};
}  // namespace

TEST_P(StickHeroColumnTest, DrawsPlaceTheColumnAndItsMarker) {
    // Hero at x 384 on a 1536-wide screen; expected values worked out by hand in single precision.
    const ColumnDraw& c = GetParam();
    restart(c.draws);
    StickHeroGameScene* g = game();
    auto columns = blocks(eng::Color3B::BLACK);
    auto markers = blocks(kMarkerTint);
    ASSERT_EQ(columns.size(), 2u);
    ASSERT_EQ(markers.size(), 1u);
    eng::Sprite* col = columns[1];
    EXPECT_FLOAT_EQ(drawnSize(col).width, c.width);
    EXPECT_FLOAT_EQ(drawnSize(col).height, 600);
    EXPECT_EQ(col->getAnchorPoint(), eng::Vec2(0.5f, 0));
    EXPECT_FLOAT_EQ(col->getPositionX(), c.centre);
    EXPECT_FLOAT_EQ(col->getPositionY(), 0);

    eng::Sprite* mk = markers[0];
    EXPECT_FLOAT_EQ(drawnSize(mk).width, 40);
    EXPECT_FLOAT_EQ(drawnSize(mk).height, 10);
    EXPECT_EQ(mk->getAnchorPoint(), eng::Vec2(0.5f, 1));
    EXPECT_FLOAT_EQ(mk->getPositionX(), c.marker);
    EXPECT_FLOAT_EQ(mk->getPositionY(), 600);
    EXPECT_EQ(mk->getLocalZOrder(), 4);
    // The marker lies fully on the column's top.
    EXPECT_GE(mk->getPositionX() - 20, col->getPositionX() - c.width / 2);
    EXPECT_LE(mk->getPositionX() + 20, col->getPositionX() + c.width / 2);

    EXPECT_FLOAT_EQ(g->getNextColumnOffset(), c.centre - 384);
    EXPECT_FLOAT_EQ(g->getNextColumnWidth(), c.width);
    EXPECT_FLOAT_EQ(g->getPerfectOffset(), c.marker - 384);
}

INSTANTIATE_TEST_SUITE_P(Draws, StickHeroColumnTest,
                         testing::Values(ColumnDraw{"narrowest, nearest", {0, 0, 0, 0}, 120, 544, 504},
                                         ColumnDraw{"widest, farthest", {3, 3, 9, 9}, 360, 1286.8f, 1414.8f},
                                         ColumnDraw{"middle", {1, 2, 3, 4}, 240, 888.2f, 858.2f},
                                         ColumnDraw{
                                             "draws reduced mod 4 and mod 10", {7, 6, 13, 25}, 320, 936.8f, 908.8f}),
                         RowName());

TEST_F(StickHeroTest, StickGrowsSixUnitsPerFrameFromTheHerosRightEdge) {
    StickHeroGameScene* g = play(kNearColumn);
    touchDown(finger().x, finger().y);
    eng::Sprite* stick = g->getStick();
    ASSERT_NE(stick, nullptr);
    EXPECT_EQ(stick->getColor(), eng::Color3B::WHITE);
    EXPECT_EQ(stick->getAnchorPoint(), eng::Vec2(0, 0));
    EXPECT_EQ(stick->getLocalZOrder(), 3);
    EXPECT_FLOAT_EQ(stick->getPositionX(), g->getHero()->getPositionX() + g->getHeroSize().width / 2);
    EXPECT_FLOAT_EQ(stick->getPositionY(), 600);
    EXPECT_FLOAT_EQ(drawnSize(stick).width, 8);
    EXPECT_FLOAT_EQ(drawnSize(stick).height, 6);

    step(9);
    EXPECT_FLOAT_EQ(drawnSize(stick).height, 60);
    // A slower frame still adds 6 units: growth is per displayed frame.
    eng::Director::instance().drawFrame(1.0f / 20);
    EXPECT_FLOAT_EQ(g->getStickLength(), 66);
    // No cap.
    step(489);
    EXPECT_FLOAT_EQ(drawnSize(stick).height, 3000);
    EXPECT_TRUE(g->isGrowing());
}

namespace {
struct Crossing {
    const char* name;
    std::vector<int> draws;
    int frames;
    bool lands;
    int score;
};

class StickHeroCrossingTest : public StickHeroTest, public testing::WithParamInterface<Crossing> {};
}  // namespace

TEST_P(StickHeroCrossingTest, WhereTheTipLandsDecidesTheCrossing) {
    // Grown length is 6 per frame; the tip lies half a hero (50) further from the hero's centre.
    const Crossing& c = GetParam();
    restart(c.draws);
    StickHeroGameScene* g = game();
    const float heroX = g->getHero()->getPositionX();
    const float offset = g->getNextColumnOffset(), width = g->getNextColumnWidth();
    press(c.frames);
    eng::Sprite* stick = g->getStick();
    ASSERT_NE(stick, nullptr);
    EXPECT_FALSE(g->canTap());
    step(kDropFrames);
    EXPECT_FLOAT_EQ(stick->getRotation(), 90);
    EXPECT_FLOAT_EQ(g->getStickLength(), 6.0f * static_cast<float>(c.frames) + 50);
    EXPECT_EQ(g->isFallen(), !c.lands);
    EXPECT_EQ(g->getScore(), c.score);
    // The label shows the score with this crossing's bonus, and the bonus flashes its label.
    EXPECT_EQ(g->getScoreLabel()->getString(), std::to_string(c.score));
    EXPECT_EQ(labelWithText("Perfect +1") != nullptr, c.score == 2);

    if (c.lands) {
        step(kRollFrames);
        // Rolled one turn onto the new column's right edge, then scrolled back to a quarter of the screen.
        EXPECT_NEAR(g->getHero()->getPositionX(), heroX + offset + width / 2 - 50, 0.01f);
        const float turn = std::fmod(g->getHero()->getRotation(), 360.0f);
        EXPECT_NEAR(std::fmin(turn, 360 - turn), 0, 0.01f);
        EXPECT_TRUE(g->canTap());
        step(kScrollFrames);
        EXPECT_NEAR(heroScreenX(), visibleSize().width / 4, 0.01f);
    } else {
        // The hero walks to the tip, waits, drops out of view; the stick hangs straight down.
        step(12);
        EXPECT_NEAR(g->getHero()->getPositionX(), heroX + g->getStickLength(), 0.01f);
        EXPECT_FLOAT_EQ(g->getHero()->getPositionY(), 600 + g->getHeroSize().height / 2);
        step(17);
        EXPECT_FLOAT_EQ(stick->getRotation(), 180);
        EXPECT_LT(g->getHero()->getPositionY() + g->getHeroSize().height / 2, 0);
        EXPECT_FLOAT_EQ(g->getHero()->getRotation(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Presses, StickHeroCrossingTest,
                         testing::Values(Crossing{"released before any frame", kNearColumn, 0, false, 0},
                                         Crossing{"short of the near edge", kNearColumn, 8, false, 0},
                                         Crossing{"2 from the marker", kNearColumn, 12, true, 2},
                                         Crossing{"14 from the marker", kNearColumn, 14, true, 2},
                                         Crossing{"exactly 20 from the marker", kNearColumn, 15, true, 1},
                                         Crossing{"just inside the far edge", kNearColumn, 34, true, 1},
                                         Crossing{"exactly on the far edge", kNearColumn, 35, false, 0},
                                         Crossing{"held far too long", kNearColumn, 300, false, 0},
                                         Crossing{"exactly on the near edge", kFarColumn, 86, false, 0},
                                         Crossing{"just inside the near edge", kFarColumn, 87, true, 1},
                                         Crossing{"on a far marker", kFarColumn, 96, true, 2}),
                         RowName());

namespace {
struct PerfectText {
    const char* name;
    int language;
    const char* text;
};

class StickHeroPerfectTest : public StickHeroTest, public testing::WithParamInterface<PerfectText> {};
}  // namespace

TEST_P(StickHeroPerfectTest, PerfectLabelPopsAtTheCentreInThePlayersLanguageAndGoes) {
    const PerfectText& c = GetParam();
    setLanguage(c.language);
    restart(kNearColumn);
    press(12);
    step(kDropFrames);
    eng::Label* label = labelWithText(c.text);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getParent(), game());
    EXPECT_EQ(label->getLocalZOrder(), 100);
    EXPECT_EQ(label->getPosition(), eng::Vec2(visibleSize().width / 2, visibleSize().height / 2));
    step(3);
    EXPECT_GT(label->getScale(), 1.0f);
    // Fading out by 0.8 s, gone after 0.9 s.
    stepSeconds(0.75f);
    ASSERT_EQ(labelWithText(c.text), label);
    EXPECT_LT(label->getOpacity(), 255);
    step(8);
    EXPECT_EQ(labelWithText(c.text), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Languages, StickHeroPerfectTest,
                         testing::Values(PerfectText{"English", 0, "Perfect +1"},
                                         PerfectText{"Chinese", 1, "完美一棍 ＋1"},
                                         PerfectText{"AnyOtherLanguage", 44, "Perfect +1"}),
                         RowName());

namespace {
enum class When { BeforePlay, StickFalling, HeroRolling, AfterFall, DuringScroll };

struct TouchMoment {
    const char* name;
    When when;
    bool accepted;
    int finalScore;
    bool fallen;
};

class StickHeroTouchTest : public StickHeroTest, public testing::WithParamInterface<TouchMoment> {};
}  // namespace

TEST_P(StickHeroTouchTest, TouchesStartAStickOnlyWhenTheGameIsReady) {
    // finalScore and fallen: how the move under way ends, whatever the touch did.
    const TouchMoment& c = GetParam();
    eng::Director::instance().reset();
    scriptRandom(kNearColumn);
    runScene(StickHeroGameScene::createScene());
    StickHeroGameScene* g = game();
    if (c.when == When::BeforePlay) {
        step(30);
        touchDown(finger().x, finger().y);
        step(10);
        touchUp(finger().x, finger().y);
        EXPECT_FALSE(g->isGameStarted());
        EXPECT_EQ(g->getWorldNode(), nullptr);
        EXPECT_EQ(findSprites("shblock.png").size(), 0u);
        return;
    }
    tapNode(findByName("play"));
    step(15);
    switch (c.when) {
        case When::StickFalling:
            press(12);
            step(3);
            break;
        case When::HeroRolling:
            press(12);
            step(kDropFrames + 5);
            break;
        case When::AfterFall:
            press(0);
            step(kDropFrames + 5);
            break;
        case When::DuringScroll:
            press(12);
            step(kDropFrames + kRollFrames);
            // Still scrolling back.
            ASSERT_GT(heroScreenX(), visibleSize().width / 4 + 10);
            break;
        default:
            break;
    }
    const size_t sticksBefore = sticks().size();
    const float lengthBefore = g->getStickLength();
    touchDown(finger().x, finger().y);
    step(4);
    EXPECT_EQ(sticks().size(), sticksBefore + (c.accepted ? 1 : 0));
    EXPECT_EQ(g->isGrowing(), c.accepted);
    if (c.accepted) {
        EXPECT_FLOAT_EQ(g->getStickLength(), 30);
    } else {
        EXPECT_FLOAT_EQ(g->getStickLength(), lengthBefore);
    }
    touchUp(finger().x, finger().y);
    step(kDropFrames + kRollFrames);
    EXPECT_EQ(g->getScore(), c.finalScore);
    EXPECT_EQ(g->isFallen(), c.fallen);
}

INSTANTIATE_TEST_SUITE_P(Moments, StickHeroTouchTest,
                         testing::Values(TouchMoment{"before Play", When::BeforePlay, false, 0, false},
                                         TouchMoment{"while the stick falls", When::StickFalling, false, 2, false},
                                         TouchMoment{"while the hero rolls", When::HeroRolling, false, 2, false},
                                         TouchMoment{"after a fall", When::AfterFall, false, 0, true},
                                         // The accepted stick grows 5 frames: 30 + 50 falls short of the next column.
                                         TouchMoment{"during the scroll", When::DuringScroll, true, 2, true}),
                         RowName());

TEST_F(StickHeroTest, SecondFingerStartsAFreshStickAndLeavesTheFirstStanding) {
    StickHeroGameScene* g = play(kNearColumn);
    touchDown(finger().x, finger().y, 0);
    step(9);
    eng::Sprite* first = g->getStick();
    touchDown(finger().x + 200, finger().y, 1);
    step(11);
    ASSERT_EQ(sticks().size(), 2u);
    EXPECT_NE(g->getStick(), first);
    EXPECT_FLOAT_EQ(drawnSize(first).height, 60);
    touchUp(finger().x + 200, finger().y, 1);  // 12 frames on the second stick: the tip on the marker
    touchUp(finger().x, finger().y, 0);        // ignored: the move is under way
    step(kDropFrames);
    EXPECT_FLOAT_EQ(first->getRotation(), 0);
    EXPECT_FLOAT_EQ(g->getStick()->getRotation(), 90);
    EXPECT_EQ(g->getScore(), 2);
}

TEST_F(StickHeroTest, ScrollKeepsTheHeroInPlaceAndPrunesNodesFarOffTheLeft) {
    StickHeroGameScene* g = play(kNearColumn);
    eng::Node* world = g->getWorldNode();
    const float w = visibleSize().width;
    const float roll = 180 + 80 - 50;
    const int crossings = 12;
    for (int i = 1; i <= crossings; ++i) {
        cross(12);
        ASSERT_EQ(g->getScore(), 2 * i);
        EXPECT_NEAR(world->getPositionX(), -roll * static_cast<float>(i), 0.05f);
        EXPECT_NEAR(heroScreenX(), w / 4, 0.05f);
    }
    // Made: the hero, the first column, a column and a marker per spawn, a stick per crossing.
    const size_t made = 1 + 1 + 2 * (crossings + 1) + crossings;
    const size_t left = world->getChildrenCount();
    EXPECT_GT(logs().count("node removed"), 0u);
    EXPECT_EQ(logs().count("node removed"), made - left);
    ASSERT_NE(g->getHero(), nullptr);
    // Pruning happens as the last scroll begins, so nothing older than one roll beyond -w/2 stays.
    for (eng::Node* child : world->getChildren()) {
        if (child == g->getHero()) continue;
        EXPECT_GE(world->convertToWorldSpace(child->getPosition()).x, -w / 2 - roll - 0.05f);
    }
    // And nothing that was still within reach went: the nearest columns, the marker and the last sticks stay.
    EXPECT_GE(blocks(eng::Color3B::BLACK).size(), 3u);
    EXPECT_GE(sticks().size(), 3u);
}

namespace {
class StickHeroSoundTest : public StickHeroTest, public testing::WithParamInterface<SoundSetting> {};
}  // namespace

TEST_P(StickHeroSoundTest, SoundFollowsTheSettingAndTheTickTimerOnlyRunsWithSound) {
    const bool on = GetParam().on;
    GameCatalogue::setSoundOn(on);
    restart(kNearColumn);
    audio().clearEvents();
    StickHeroGameScene* g = game();

    touchDown(finger().x, finger().y);
    step(59);
    const int ticks = audio().effectCount("pushbutton.wav");
    if (on) {
        // One tick each time more than 0.1 s has gathered: 8 or so in a second.
        EXPECT_GE(ticks, 8);
        EXPECT_LE(ticks, 10);
        EXPECT_GT(g->getGrowSoundTimer(), 0);
    } else {
        EXPECT_EQ(ticks, 0);
        EXPECT_EQ(g->getGrowSoundTimer(), 0);
    }
    // A perfect crossing, then a stick far too long.
    restart(kNearColumn);
    audio().clearEvents();
    press(12);
    step(kDropFrames + kRollFrames + kScrollFrames);
    press(60);
    step(kDropFrames);
    const std::vector<std::string> expected =
        on ? std::vector<std::string>{"swipe.wav", "slide.wav", "eat.wav", "swipe.wav", "falloff.wav"}
           : std::vector<std::string>{};
    std::vector<std::string> played;
    for (const auto& e : audio().effectsPlayed())
        if (e != "pushbutton.wav") played.push_back(e);
    EXPECT_EQ(played, expected);
    if (!on) {
        EXPECT_EQ(audio().effectCount(), 0);
        EXPECT_EQ(game()->getGrowSoundTimer(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Sound, StickHeroSoundTest, bothSoundSettings(), RowName());

TEST_F(StickHeroTest, ResultsGetGameSixAndTheScoreOnePointThreeSecondsAfterAFall) {
    StickHeroGameScene* g = play(kNearColumn);
    cross(12);
    ASSERT_EQ(g->getScore(), 2);
    press(0);
    int frames = 0;
    while (!g->isFallen() && frames < 60) {
        step();
        ++frames;
    }
    ASSERT_TRUE(g->isFallen());
    // The view shakes 0.2 s after the fall began, and is back in place when it is over.
    eng::Node* world = g->getWorldNode();
    const eng::Vec2 rest = world->getPosition();
    step(13);
    EXPECT_NE(world->getPosition(), rest);
    step(20);
    EXPECT_NEAR(world->getPositionX(), rest.x, 0.01f);
    EXPECT_NEAR(world->getPositionY(), rest.y, 0.01f);
    step(75 - 33);
    EXPECT_TRUE(StandInScreens::requests().empty()) << "handed over before 1.3 s";
    step(4);
    EXPECT_EQ(StandInScreens::requests(), std::vector{ScreenRequest::results(6, 2)});
    finishTransition();
    EXPECT_EQ(StandInScreens::showing(), ScreenRequest::results(6, 2));
}

}  // namespace octotap
