// "Zuza Red" played headless through the engine's touch queue and clock: the staircase the draws build,
// the camera and the sinking, which half of the screen jumps which way, landings and misses, the sinking
// speed by score, the fire line, pruning, the end of a run with its hand-off, and sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "app/GameCatalogue.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "games/StepsHeroGameScene.h"
#include "support/GameTestFixture.h"
#include "support/RowName.h"
#include "support/SoundRows.h"
#include "support/StandInScreens.h"

namespace octotap {

namespace {

using Game = StepsHeroGameScene;

// Frames of a jump: it takes its first step in the frame of the tap and is judged in its sixth.
constexpr int kJumpFrames = 6;
// Frames from the end of a run to the hand-off: the 0.3 s shake and the 0.8 s wait.
constexpr int kEndFrames = 66;

// Draws that build a staircase climbing only one way (even: up-left, odd: up-right).
const std::vector<int> kAllLeft = {0};
const std::vector<int> kAllRight = {1};

}  // namespace

class StepsHeroTest : public GameTestFixture {
protected:
    /// Opens the game (with scripted draws when given), presses Play and lets the overlay fade away.
    Game* play(const std::vector<int>& draws = {}) {
        if (!draws.empty()) scriptRandom(draws);
        runScene(Game::createScene());
        tapNode(findByName("play"));
        step(15);
        return game();
    }
    Game* restart(const std::vector<int>& draws = {}) {
        eng::Director::instance().reset();
        eng::Random::setSource(nullptr);
        audio().clearEvents();
        logs().clear();
        StandInScreens::clearRequests();
        return play(draws);
    }
    [[nodiscard]] Game* game() const { return layer<Game>(); }

    /// Finger down and up delivered in one frame, at screen x (as the bot taps).
    void tapAt(float x) {
        auto& d = eng::Director::instance();
        d.queueTouch(eng::TouchPhase::Down, 0, {x, 300});
        d.queueTouch(eng::TouchPhase::Up, 0, {x, 300});
        step();
    }
    /// A tap on the left (side < 0) or right half, then the frames until that jump is judged.
    void jump(int side) {
        tapAt(side < 0 ? visibleSize().width / 4 : visibleSize().width * 3 / 4);
        step(kJumpFrames - 1);
    }
    /// Jumps towards the next step `jumps` times, each landing checked.
    void climb(int jumps) {
        for (int i = 0; i < jumps; ++i) {
            const int before = game()->getScore();
            jump(nextSide());
            ASSERT_EQ(game()->getScore(), before + 1) << "jump " << i << " did not land";
        }
    }

    /// The world node's steps in the order they were added.
    [[nodiscard]] std::vector<eng::Node*> steps() const {
        std::vector<eng::Node*> out;
        for (eng::Node* n : game()->getWorldNode()->getChildren())
            if (n->getName() == "step") out.push_back(n);
        return out;
    }
    [[nodiscard]] static eng::Vec2 onScreen(const eng::Node* n) {
        return n->getParent()->convertToWorldSpace(n->getPosition());
    }
    [[nodiscard]] eng::Vec2 heroOnScreen() const { return onScreen(game()->getHero()); }
    /// The step one level above the hero's feet (null when there is none).
    [[nodiscard]] eng::Node* nextStep() const {
        const eng::Size s = game()->getStepSize();
        const float y = game()->getHero()->getPositionY() - (s.height / 2 - Game::kFeetBelowStepTop) + s.height;
        for (eng::Node* n : steps())
            if (std::fabs(n->getPositionY() - y) < s.height / 4) return n;
        return nullptr;
    }
    [[nodiscard]] int nextSide() const {
        eng::Node* n = nextStep();
        EXPECT_NE(n, nullptr) << "no step above the hero";
        return n && n->getPositionX() < game()->getHero()->getPositionX() ? -1 : 1;
    }
    [[nodiscard]] eng::ParticleSystem* fire() const {
        for (eng::Node* n : game()->getChildren())
            if (auto* p = dynamic_cast<eng::ParticleSystem*>(n)) return p;
        return nullptr;
    }
    [[nodiscard]] size_t puffs() const { return findSprites("sfsmoke1.png", game()->getWorldNode()).size(); }
};

TEST_F(StepsHeroTest, PlayBuildsTwentyStepsTheHeroTheScoreAndTheFire) {
    // Draws: left, right, right, left, left, ... (even climbs up-left).
    Game* g = play({0, 1, 1, 0, 0});
    ASSERT_NE(g, nullptr);
    const float w = visibleSize().width, h = visibleSize().height;
    const eng::Size s = g->getStepSize();
    ASSERT_GT(s.height, 2 * Game::kFeetBelowStepTop) << "the step picture is too short to stand on";

    auto all = steps();
    ASSERT_EQ(all.size(), 20u);
    struct Expected {
        float across;  // step widths from the screen's middle
        bool flipped;
    };
    // The first step is never mirrored; each step up-left of the one before is.
    const Expected first[] = {{0, false}, {-1, true}, {0, false}, {1, false}, {0, true}, {-1, true}, {-2, true}};
    for (size_t i = 0; i < std::size(first); ++i) {
        SCOPED_TRACE(i);
        auto* st = static_cast<eng::Sprite*>(all[i]);
        EXPECT_FLOAT_EQ(st->getPositionX(), w / 2 + first[i].across * s.width);
        EXPECT_FLOAT_EQ(st->getPositionY(), h / 4 + static_cast<float>(i) * s.height);
        EXPECT_EQ(st->isFlippedX(), first[i].flipped);
    }
    for (eng::Node* st : all) {
        EXPECT_EQ(pictureOf(st), "shstep.png");
        EXPECT_EQ(st->getLocalZOrder(), 1);
        EXPECT_EQ(st->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    }
    EXPECT_FLOAT_EQ(g->getNextStepPosition().y, h / 4 + 20 * s.height);

    eng::Sprite* hero = g->getHero();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(pictureOf(hero), "shhero.png");
    EXPECT_EQ(hero->getAnchorPoint(), eng::Vec2(0.5f, 0));
    EXPECT_EQ(hero->getPosition(), eng::Vec2(w / 2, h / 4 + s.height / 2 - 10));
    EXPECT_EQ(hero->getLocalZOrder(), 2);
    EXPECT_FALSE(hero->isFlippedX());

    eng::Node* world = g->getWorldNode();
    EXPECT_EQ(world->getParent(), g);
    EXPECT_EQ(world->getLocalZOrder(), 10);
    EXPECT_FLOAT_EQ(world->getPositionX(), 0);

    eng::Label* label = g->getScoreLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "0");
    EXPECT_EQ(label->getPosition(), eng::Vec2(w / 2, h - 400));
    EXPECT_EQ(label->getLocalZOrder(), 100);
    EXPECT_EQ(label->getTextColor(), eng::Color4B::WHITE);

    eng::ParticleSystem* flames = fire();
    ASSERT_NE(flames, nullptr);
    EXPECT_TRUE(flames->isValid());
    EXPECT_GT(flames->getParticleCount(), 0);
    EXPECT_EQ(flames->getPosition(), eng::Vec2(w / 2, 0));
    EXPECT_EQ(flames->getLocalZOrder(), 101);

    EXPECT_EQ(eng::Random::lastSeed(), static_cast<unsigned>(kClockStart));
    EXPECT_FLOAT_EQ(g->getSinkSpeed(), 2);
    EXPECT_FALSE(g->isFallen());
}

namespace {
struct Climb {
    const char* name;
    std::vector<int> draws;
    float restX;  // where the hero ends up on screen, in widths
};

class StepsHeroViewTest : public StepsHeroTest, public testing::WithParamInterface<Climb> {};
}  // namespace

TEST_P(StepsHeroViewTest, ViewFollowsUpToTheMiddleAndSidewaysIntoTheMiddleThird) {
    const Climb& c = GetParam();
    Game* g = restart(c.draws);
    const float w = visibleSize().width, h = visibleSize().height;
    eng::Node* world = g->getWorldNode();
    bool reachedMiddle = false;
    for (int i = 0; i < 24; ++i) {
        tapAt(nextSide() < 0 ? w / 4 : w * 3 / 4);
        for (int f = 0; f < kJumpFrames; ++f) {
            const float worldX = world->getPositionX();
            step();
            const eng::Vec2 p = heroOnScreen();
            // Never above the middle once the frame's update has run.
            EXPECT_LE(p.y, h / 2 + 0.01f);
            reachedMiddle |= std::fabs(p.y - h / 2) < 0.01f;
            // The view moves sideways only to put the hero back on an edge of the middle third.
            EXPECT_GE(p.x, w / 3 - 0.01f);
            EXPECT_LE(p.x, 2 * w / 3 + 0.01f);
            if (world->getPositionX() != worldX) {
                EXPECT_NEAR(p.x, c.restX * w, 0.01f) << "the view followed the hero inside the middle third";
            }
        }
    }
    EXPECT_EQ(g->getScore(), 24);
    EXPECT_TRUE(reachedMiddle);
    EXPECT_NEAR(heroOnScreen().x, c.restX * w, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Climbs, StepsHeroViewTest,
                         testing::Values(Climb{"ClimbingRight", kAllRight, 2.0f / 3},
                                         Climb{"ClimbingLeft", kAllLeft, 1.0f / 3}),
                         RowName());

namespace {
struct TapSide {
    const char* name;
    std::vector<int> draws;
    float tapX;  // in widths; the middle itself counts as the right half
    bool jumpsLeft;
    bool lands;
};

class StepsHeroTapSideTest : public StepsHeroTest, public testing::WithParamInterface<TapSide> {};
}  // namespace

TEST_P(StepsHeroTapSideTest, TapSideChoosesTheJumpAndOnlyTheWayToTheNextStepLands) {
    const TapSide& c = GetParam();
    Game* g = restart(c.draws);
    const eng::Size s = g->getStepSize();
    eng::Sprite* hero = g->getHero();
    const eng::Vec2 start = hero->getPosition();
    const size_t stepsBefore = steps().size();
    tapAt(c.tapX * visibleSize().width);
    // Mirrored at once to face the way it jumps; a puff where it stood; one more step on top.
    EXPECT_EQ(hero->isFlippedX(), c.jumpsLeft);
    EXPECT_EQ(puffs(), 1u);
    EXPECT_EQ(steps().size(), stepsBefore + 1);
    step(kJumpFrames - 1);
    EXPECT_NEAR(hero->getPositionX(), start.x + (c.jumpsLeft ? -s.width : s.width), 0.01f);
    EXPECT_NEAR(hero->getPositionY(), start.y + s.height, 0.01f);
    EXPECT_EQ(g->isFallen(), !c.lands);
    EXPECT_EQ(g->getScore(), c.lands ? 1 : 0);
    EXPECT_EQ(g->getScoreLabel()->getString(), c.lands ? "1" : "0");
}

INSTANTIATE_TEST_SUITE_P(Taps, StepsHeroTapSideTest,
                         testing::Values(TapSide{"ExactlyTheMiddleNextStepRight", kAllRight, 0.5f, false, true},
                                         TapSide{"ExactlyTheMiddleNextStepLeft", kAllLeft, 0.5f, false, false},
                                         TapSide{"JustLeftOfTheMiddleNextStepLeft", kAllLeft, 0.4999f, true, true},
                                         TapSide{"JustLeftOfTheMiddleNextStepRight", kAllRight, 0.4999f, true, false},
                                         TapSide{"LeftEdgeNextStepLeft", kAllLeft, 0.0f, true, true},
                                         TapSide{"RightEdgeNextStepRight", kAllRight, 0.9999f, false, true}),
                         RowName());

namespace {
struct Staircase {
    const char* name;
    int run;
};

class StepsHeroStaircaseTest : public StepsHeroTest, public testing::WithParamInterface<Staircase> {};
}  // namespace

TEST_P(StepsHeroStaircaseTest, JumpsTowardsTheNextStepAlwaysLandAndTheOtherWayAlwaysMisses) {
    // Random staircases from the game's own generator; the wrong jump comes at a different height each time.
    const int run = GetParam().run;
    setClock(kClockStart + 101.0 * run);
    Game* g = restart();
    climb(8 + 7 * run);
    ASSERT_FALSE(g->isFallen());
    const int score = g->getScore();
    jump(-nextSide());
    EXPECT_TRUE(g->isFallen());
    EXPECT_EQ(g->getScore(), score);
}

INSTANTIATE_TEST_SUITE_P(Staircases, StepsHeroStaircaseTest,
                         testing::Values(Staircase{"Run0", 0}, Staircase{"Run1", 1}, Staircase{"Run2", 2},
                                         Staircase{"Run3", 3}),
                         RowName());

TEST_F(StepsHeroTest, AScoreChangePopsTheLabelAndAFallFlashesTheScreen) {
    Game* g = restart(kAllRight);
    eng::Label* label = g->getScoreLabel();
    const eng::Vec2 rest = label->getPosition();
    tapAt(0.75f * visibleSize().width);
    step(kJumpFrames - 1);
    ASSERT_EQ(g->getScore(), 1);
    EXPECT_GT(label->getScale(), 1.1f) << "the new score pops";
    EXPECT_EQ(label->getPosition(), rest) << "about its own centre";
    step(10);
    EXPECT_FLOAT_EQ(label->getScale(), 1.0f) << "and settles within 0.15 s";

    auto flashes = [&] {
        std::vector<eng::Node*> out;
        for (eng::Node* n : g->getChildren())
            if (dynamic_cast<eng::LayerColor*>(n) && n->getLocalZOrder() == 999) out.push_back(n);
        return out;
    };
    EXPECT_TRUE(flashes().empty());
    tapAt(0.25f * visibleSize().width);
    step(kJumpFrames);
    ASSERT_TRUE(g->isFallen());
    ASSERT_EQ(flashes().size(), 1u) << "the fall is answered by a flash over the whole screen";
    const eng::Node* flash = flashes().front();
    EXPECT_EQ(flash->getContentSize(), visibleSize());
    EXPECT_LE(flash->getOpacity(), 150);
    EXPECT_GT(flash->getOpacity(), 0);
    step(20);
    EXPECT_TRUE(flashes().empty()) << "gone after 0.3 s";
    EXPECT_FLOAT_EQ(label->getScale(), 1.0f) << "a fall changes no score";
}

namespace {
struct SecondTap {
    const char* name;
    int gapFrames;
    bool secondTowardsStep;
    bool bothLand;
};

class StepsHeroSecondTapTest : public StepsHeroTest, public testing::WithParamInterface<SecondTap> {};
}  // namespace

TEST_P(StepsHeroSecondTapTest, ASecondTapBeforeTheFirstJumpIsJudgedEndsTheRunWithTheScoreBeforeBoth) {
    // Gaps in frames between the two taps. A jump is judged in its sixth frame (0.1 s): taps one to five
    // frames apart (less than 0.1 s) catch the hero between steps, even the fifth, whose jump is tapped in the
    // frame that judges the first and has not moved yet; six frames (0.1 s) apart are two clean jumps.
    const SecondTap& c = GetParam();
    Game* g = restart({1, 0, 0, 1, 1, 1, 0});
    climb(2);
    ASSERT_EQ(g->getScore(), 2);
    audio().clearEvents();

    const int firstSide = nextSide();
    // The step after the next one, seen from where the first jump lands.
    const int secondSide = steps()[4]->getPositionX() < steps()[3]->getPositionX() ? -1 : 1;
    const float w = visibleSize().width;
    tapAt(firstSide < 0 ? w / 4 : w * 3 / 4);
    step(c.gapFrames - 1);
    const int second = c.secondTowardsStep ? secondSide : -secondSide;
    tapAt(second < 0 ? w / 4 : w * 3 / 4);
    step(2 * kJumpFrames);

    EXPECT_EQ(g->isFallen(), !c.bothLand);
    EXPECT_EQ(g->getScore(), c.bothLand ? 4 : 2);
    if (c.bothLand) return;
    // The later jump's landing test did nothing: one fall, one hand-off with the score before the taps.
    EXPECT_EQ(audio().effectCount("falloff.wav"), 1);
    step(kEndFrames);
    EXPECT_EQ(StandInScreens::requests(), std::vector{ScreenRequest::results(4, 2)});
}

INSTANTIATE_TEST_SUITE_P(
    Gaps, StepsHeroSecondTapTest,
    testing::Values(SecondTap{"OneFrameTowards", 1, true, false}, SecondTap{"TwoFramesAway", 2, false, false},
                    SecondTap{"ThreeFramesTowards", 3, true, false}, SecondTap{"FourFramesTowards", 4, true, false},
                    SecondTap{"FourFramesAway", 4, false, false}, SecondTap{"FiveFramesTowards", 5, true, false},
                    SecondTap{"SixFramesTowards", 6, true, true}),
    RowName());

TEST_F(StepsHeroTest, SinkingSpeedsUpWithTheScore) {
    struct Case {
        int score;
        float speed;
    };
    const Case cases[] = {{0, 2},  {5, 2},  {6, 3},  {17, 3}, {18, 4},  {35, 4},  {36, 5},
                          {59, 5}, {60, 6}, {89, 6}, {90, 7}, {125, 7}, {126, 8}, {140, 8}};
    Game* g = play(kAllRight);
    eng::Node* world = g->getWorldNode();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        climb(c.score - g->getScore());
        ASSERT_EQ(g->getScore(), c.score);
        EXPECT_FLOAT_EQ(g->getSinkSpeed(), c.speed);
        // And the world does sink that far in a frame (the speed set on landing moves it from the next frame).
        step();
        const float y = world->getPositionY();
        step();
        EXPECT_FLOAT_EQ(world->getPositionY(), y - c.speed);
    }
}

TEST_F(StepsHeroTest, FeetAtTheFireLineDoNotBurnBelowItTheyDo) {
    Game* g = play(kAllRight);
    eng::Node* world = g->getWorldNode();
    // Put the feet 6 units above the line; the world then sinks 2 a frame: 354, 352, 350, 348.
    world->setPositionY(Game::kBurnLine + 6 - g->getHero()->getPositionY());
    for (float expected : {354.0f, 352.0f, 350.0f}) {
        step();
        ASSERT_FLOAT_EQ(heroOnScreen().y, expected);
        EXPECT_FALSE(g->isFallen()) << "burnt at " << expected;
    }
    step();
    EXPECT_FLOAT_EQ(heroOnScreen().y, 348);
    EXPECT_TRUE(g->isFallen());
    // A puff where it burns.
    EXPECT_EQ(puffs(), 1u);
    EXPECT_EQ(findSprites("sfsmoke1.png", world)[0]->getPosition(), g->getHero()->getPosition());
}

TEST_F(StepsHeroTest, LeftStandingTheHeroSinksIntoTheFire) {
    // No tap at all: the world sinks 2 a frame until the feet pass the line, and not a frame earlier.
    Game* g = play(kAllRight);
    int frames = 0;
    while (!g->isFallen() && frames < 600) {
        step();
        ++frames;
        if (!g->isFallen()) {
            ASSERT_GE(heroOnScreen().y, Game::kBurnLine);
        }
    }
    ASSERT_TRUE(g->isFallen());
    EXPECT_LT(heroOnScreen().y, Game::kBurnLine);
    EXPECT_GE(heroOnScreen().y, Game::kBurnLine - 2);
}

namespace {
enum class End { Miss, Burn };

struct RunEnd {
    const char* name;
    End end;
};

class StepsHeroEndTest : public StepsHeroTest, public testing::WithParamInterface<RunEnd> {};
}  // namespace

TEST_P(StepsHeroEndTest, RunEndsOnceShakesAndHandsOverOnePointOneSecondsLater) {
    const End end = GetParam().end;
    Game* g = restart(kAllRight);
    climb(3);
    eng::Node* world = g->getWorldNode();
    eng::Sprite* hero = g->getHero();
    if (end == End::Miss) {
        jump(-1);
    } else {
        // Feet 1 unit above the line; the frame's sinking takes them below it.
        world->setPositionY(Game::kBurnLine + 1 - hero->getPositionY());
        step();
    }
    ASSERT_TRUE(g->isFallen());
    audio().clearEvents();
    // A burn comes from the update, which has already started that frame's sinking.
    const eng::Vec2 rest = world->getPosition() - eng::Vec2(0, end == End::Burn ? g->getSinkSpeed() : 0);
    const eng::Vec2 feet = hero->getPosition();
    const bool flipped = hero->isFlippedX();
    const size_t stepCount = steps().size();

    // Taps and frames change nothing of play from here on: no jump, step, puff, sound, score or sinking.
    step(3);
    EXPECT_NE(world->getPosition(), rest) << "no view shake";
    for (int i = 0; i < 4; ++i) {
        tapAt(visibleSize().width * (i % 2 ? 0.2f : 0.8f));
        step(5);
    }
    EXPECT_EQ(steps().size(), stepCount);
    EXPECT_EQ(hero->isFlippedX(), flipped);
    EXPECT_EQ(g->getScore(), 3);
    EXPECT_EQ(audio().effectCount(), 0);
    EXPECT_EQ(puffs(), 0u);
    // The shake is over and the world is back where it stopped; the hero has waited 0.2 s, then dropped h
    // in 0.4 s.
    EXPECT_NEAR(world->getPositionX(), rest.x, 0.01f);
    EXPECT_NEAR(world->getPositionY(), rest.y, 0.01f);
    EXPECT_FLOAT_EQ(hero->getPositionX(), feet.x);
    EXPECT_GT(hero->getPositionY(), feet.y - visibleSize().height);
    step(36 - 3 - 4 * 6);
    EXPECT_NEAR(hero->getPositionY(), feet.y - visibleSize().height, 0.01f);

    step(kEndFrames - 1 - 36);
    EXPECT_TRUE(StandInScreens::requests().empty()) << "handed over before 1.1 s";
    step();
    EXPECT_EQ(StandInScreens::requests(), std::vector{ScreenRequest::results(4, 3)});
    finishTransition();
    EXPECT_EQ(StandInScreens::showing(), ScreenRequest::results(4, 3));
}

INSTANTIATE_TEST_SUITE_P(Ends, StepsHeroEndTest, testing::Values(RunEnd{"Miss", End::Miss}, RunEnd{"Burn", End::Burn}),
                         RowName());

TEST_F(StepsHeroTest, TapPrunesTheNodesSunkAQuarterScreenBelowTheBottom) {
    // A staircase that zig-zags in place, so the camera never moves sideways.
    Game* g = play({0, 1});
    const float limit = -visibleSize().height / 4;
    size_t pruned = 0;
    for (int i = 0; i < 40; ++i) {
        std::vector<eng::Node*> sunk, kept;
        for (eng::Node* n : g->getWorldNode()->getChildren()) (onScreen(n).y < limit ? sunk : kept).push_back(n);
        std::vector<eng::Ref<eng::Node>> sunkRefs(sunk.begin(), sunk.end()), keptRefs(kept.begin(), kept.end());
        tapAt(nextSide() < 0 ? 100 : visibleSize().width - 100);
        for (auto& r : sunkRefs) EXPECT_EQ(r.get(), nullptr) << "a sunk node stayed";
        for (auto& r : keptRefs) EXPECT_NE(r.get(), nullptr) << "a node above the limit went";
        pruned += sunk.size();
        step(kJumpFrames - 1);
    }
    ASSERT_EQ(g->getScore(), 40);
    EXPECT_GT(pruned, 10u);
    EXPECT_EQ(logs().count("node removed"), pruned);
    EXPECT_NE(g->getHero(), nullptr);
    EXPECT_EQ(steps().size(), 20u + 40u - pruned);
}

namespace {
class StepsHeroSoundTest : public StepsHeroTest, public testing::WithParamInterface<SoundSetting> {};
}  // namespace

TEST_P(StepsHeroSoundTest, SoundFollowsTheSetting) {
    const bool on = GetParam().on;
    GameCatalogue::setSoundOn(on);
    restart(kAllRight);
    audio().clearEvents();
    jump(1);
    jump(1);
    jump(-1);
    step(30);
    // A swipe per tap, nothing on landing, one fall.
    const std::vector<std::string> expected =
        on ? std::vector<std::string>{"swipe.wav", "swipe.wav", "swipe.wav", "falloff.wav"}
           : std::vector<std::string>{};
    EXPECT_EQ(audio().effectsPlayed(), expected);
}

INSTANTIATE_TEST_SUITE_P(Sound, StepsHeroSoundTest, bothSoundSettings(), RowName());

}  // namespace octotap
