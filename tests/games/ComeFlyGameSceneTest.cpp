// "Zavi Zav" played headless through the engine's touches, clock and physics: the hover and the first tap,
// launches, energy and its gauge, the wrap-around, the camera, the course with its coins, pill bottles,
// trigger lines and enemies, the three endings and the hand-off to the results screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include "app/GameCatalogue.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/TextureCache.h"
#include "games/ComeFlyGameScene.h"
#include "support/GameTestFixture.h"
#include "support/RowName.h"
#include "support/StandInScreens.h"

namespace octotap {

namespace {

using Game = ComeFlyGameScene;
// Gravity as a positive number of units per second squared. The tests subtract kG * kFrame from an
// upward speed to get the speed one frame later.
constexpr float kG = Game::kGravity;

}  // namespace

// The helpers look the game, the creature and its body up afresh on each call, so they stay right
// after restart() has built a new scene, and they give null or an empty list before Play. Course
// objects are found by the category of their body and not by name or picture. Raw node pointers
// dangle once a node is destroyed, so a test that wants to know whether a node is gone holds an
// eng::Ref, which then reads as null.
class ComeFlyGameSceneTest : public GameTestFixture {
protected:
    /// Opens the game (every random draw from `draws` when given) and presses Play.
    Game* play(const std::vector<int>& draws = {}) {
        // The script has to be in place before Play is pressed, because the first three patterns
        // are drawn as the game starts.
        if (!draws.empty()) scriptRandom(draws);
        runScene(Game::createScene());
        tapNode(findByName("play"));
        Game* g = game();
        // An EXPECT and not an ASSERT, since GoogleTest's ASSERT macros work only in functions
        // returning void. The result may therefore be null, and callers that use it check it
        // first.
        EXPECT_TRUE(g && g->isGameStarted());
        return g;
    }
    // Starts a second game within one test, or a fresh one for a parameter row. Sounds and log
    // lines are cleared so that exact counts such as "one falloff.wav" begin at zero again. The
    // random source is cleared too, because play() leaves it alone when draws is empty and an
    // earlier script would stay in force.
    void restart(const std::vector<int>& draws = {}) {
        eng::Director::instance().reset();
        audio().clearEvents();
        logs().clear();
        eng::Random::setSource(nullptr);
        play(draws);
    }
    [[nodiscard]] Game* game() const { return layer<Game>(); }
    [[nodiscard]] float w() const { return visibleSize().width; }
    [[nodiscard]] float h() const { return visibleSize().height; }
    [[nodiscard]] eng::Sprite* hero() const { return game() ? game()->getHero() : nullptr; }
    [[nodiscard]] eng::PhysicsBody* heroBody() const { return hero() ? hero()->getPhysicsBody() : nullptr; }

    /// The world node's children whose body has `category`, in the order they were added.
    [[nodiscard]] std::vector<eng::Node*> course(uint32_t category) const {
        // The result is a copy of the pointers, so callers may remove nodes while looping over it.
        // Removing them while looping over the world node's own children would change the list
        // being walked.
        std::vector<eng::Node*> out;
        eng::Node* world = game() ? game()->getWorldNode() : nullptr;
        if (!world) return out;
        // Smoke puffs and coin ghosts have no body and are passed over here. The creature is a
        // child of the same node but has category 1, so it stays out of the course lists.
        for (eng::Node* n : world->getChildren())
            if (n->getPhysicsBody() && n->getPhysicsBody()->getCategoryBitmask() == category) out.push_back(n);
        return out;
    }
    /// Takes every coin, pill bottle, trigger line and enemy away: the creature flies through empty sky.
    void clearCourse() {
        // With the trigger lines gone no further pattern is laid out either, so the sky stays
        // empty however high the creature climbs.
        for (uint32_t c : {Game::kCoinCategory, Game::kPillCategory, Game::kTriggerCategory, Game::kEnemyCategory})
            for (eng::Node* n : course(c)) n->removeFromParent();
    }
    /// A tap on the left or right half of the screen (finger down, up a frame later).
    void tapSide(bool left) { tap(left ? w() / 4 : 3 * w() / 4, h() / 2); }
    /// `count` taps, alternating sides from the left, `frames` frames apart: a steady climb up the middle.
    void climb(int count, int frames = 15) {
        // The alternation starts again from the left on each call, so a loop of climb(1) taps left
        // each time and the creature drifts that way, about 125 units per 15 frames at 500 units a
        // second.
        for (int i = 0; i < count; ++i) {
            tapSide(i % 2 == 0);
            // The tap itself has used two frames, one for the finger down and one for up, so the
            // taps land exactly `frames` apart. `frames` must be at least 2.
            step(frames - 2);
        }
    }
    /// Puts a course object where the creature is, so they touch in the next physics step.
    void moveOntoHero(eng::Node* n) {
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_NE(n, nullptr);
        ASSERT_NE(hero(), nullptr);
        // Both nodes are children of the world node, so the position can be copied as it is,
        // however far the view has scrolled. An object with a running move action may shift again
        // before the contact is found.
        n->setPosition(hero()->getPosition());
    }
    [[nodiscard]] float screenY(const eng::Node* n) const {
        // Positions are kept in the world node's space, which slides down as the creature climbs.
        // Checks against the screen's edges or middle need this conversion.
        return n->getParent()->convertToWorldSpace(n->getPosition()).y;
    }
    /// Checks an ending `elapsed` frames after the frame that raised it: its log line and sound, the world
    /// node's shake (when called in that frame), taps doing nothing from then on, and the results screen
    /// 1.1 s after the ending with game 5 and the score.
    void expectEnding(const char* logLine, int32_t score, int elapsed = 0) {
        Game* g = game();
        ASSERT_NE(g, nullptr);
        EXPECT_TRUE(g->isGameOver());
        EXPECT_EQ(logs().count(logLine), 1u);
        EXPECT_EQ(audio().effectCount("falloff.wav"), 1);
        eng::Node* world = g->getWorldNode();
        const eng::Vec2 at = world->getPosition();
        // The rest position and the full swing can be judged only when `at` was read before the
        // shake moved anything. Called later, `at` is a point somewhere within the shake, and only
        // the direction is checked.
        const bool wholeShake = elapsed == 0;
        float furthest = 0;
        for (; elapsed < 30; ++elapsed) {
            step();
            furthest = std::max(furthest, world->getPositionX() - at.x);
            // This holds from any starting point of the shake: between offsets (4, -4) and (7, -7)
            // the differences are 3 and -3, still opposite and equal.
            EXPECT_NEAR(world->getPositionX() - at.x, -(world->getPositionY() - at.y), 1e-3)
                << "shakes along (10, -10)";
        }
        if (wholeShake) {
            EXPECT_NEAR(furthest, 10, 1e-3);
            EXPECT_NEAR(world->getPositionX(), at.x, 1e-3) << "the shake ends where it started";
            EXPECT_NEAR(world->getPositionY(), at.y, 1e-3);
        }
        // Sound count, energy and score are taken before the tap, so the comparison also works for
        // endings where the gauge is not empty.
        const int swipes = audio().effectCount("swipe.wav");
        const float energy = g->getEnergy();
        const int32_t scored = g->getScore();
        tapSide(true);
        elapsed += 2;
        EXPECT_EQ(audio().effectCount("swipe.wav"), swipes) << "taps after an ending do nothing";
        EXPECT_FLOAT_EQ(g->getEnergy(), energy);
        EXPECT_EQ(g->getScore(), scored);
        // 1.1 s is 66 frames. The check at frame 63 and the one at frame 69 leave three frames on
        // either side for rounding and for the frame in which the delay began.
        for (; elapsed < 63; ++elapsed) step();
        EXPECT_FALSE(eng::Director::instance().isInTransition()) << "not before 1.1 s";
        step(6);
        EXPECT_TRUE(eng::Director::instance().isInTransition()) << "1.1 s after the ending";
        finishTransition();
        EXPECT_EQ(StandInScreens::showing(), ScreenRequest::results(5, score));
        // The log lines of the three endings all contain "gameover", so a total of one shows that
        // no other ending followed. That matters because the dead creature drops a whole screen
        // height and could otherwise also count as fallen below the edge.
        EXPECT_EQ(logs().count("gameover"), 1u) << "one ending only";
    }
};

TEST_F(ComeFlyGameSceneTest, PlayBuildsCreatureGaugeAndThreePatternsWithoutEnemies) {
    // The clock is set before Play because the seed is taken from its whole seconds when the game
    // starts.
    setClock(1'700'000'123.0);
    Game* g = play();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(eng::Random::lastSeed(), 1'700'000'123u);
    EXPECT_FLOAT_EQ(g->getEnergy(), 100);
    EXPECT_FLOAT_EQ(g->getMaxEnergy(), 100);
    EXPECT_FALSE(g->isFlying());

    ASSERT_NE(g->getScoreLabel(), nullptr);
    EXPECT_EQ(g->getScoreLabel()->getString(), "0");
    EXPECT_EQ(g->getScoreLabel()->getPosition(), eng::Vec2(w() / 2, h() - 400));
    EXPECT_EQ(g->getScoreLabel()->getLocalZOrder(), 100);

    eng::Node* world = g->getWorldNode();
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->getParent(), g);
    EXPECT_EQ(world->getLocalZOrder(), 10);
    EXPECT_EQ(world->getPosition(), eng::Vec2(0, 0));

    eng::Sprite* body = hero();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->getParent(), world);
    EXPECT_EQ(body->getLocalZOrder(), 10);
    const eng::Size size = body->getContentSize();
    eng::PhysicsBody* physics = heroBody();
    ASSERT_NE(physics, nullptr);
    EXPECT_TRUE(physics->isDynamic());
    EXPECT_FALSE(physics->isGravityEnabled());
    EXPECT_EQ(physics->getCategoryBitmask(), 1u);
    // A collision mask of 0 with a contact mask of 30 means that touches are reported but nothing
    // is pushed aside. 30 is 2 + 4 + 8 + 16, so it leaves out the creature's own category 1; the
    // coins and pill bottles in turn test for contact with 1.
    EXPECT_EQ(physics->getCollisionBitmask(), 0u);
    EXPECT_EQ(physics->getContactTestBitmask(), 30u);
    EXPECT_EQ(physics->getShape()->getType(), eng::PhysicsShape::Type::Box);
    EXPECT_EQ(physics->getShape()->getSize(), size);

    auto* left = dynamic_cast<eng::Sprite*>(body->getChildByName("leftwing"));
    auto* right = dynamic_cast<eng::Sprite*>(body->getChildByName("rightwing"));
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->getLocalZOrder(), -1);
    EXPECT_EQ(right->getLocalZOrder(), -1);
    // Each wing turns about the middle of its inner edge, where it meets the body. The two are
    // mirror images: 10 units in from either side, with the right one flipped.
    EXPECT_EQ(left->getAnchorPoint(), eng::Vec2(1, 0.5f));
    EXPECT_EQ(right->getAnchorPoint(), eng::Vec2(0, 0.5f));
    EXPECT_EQ(left->getPosition(), eng::Vec2(10, 80));
    EXPECT_EQ(right->getPosition(), eng::Vec2(size.width - 10, 80));
    EXPECT_FALSE(left->isFlippedX());
    EXPECT_TRUE(right->isFlippedX());

    eng::Sprite* board = g->getEnergyBoard();
    eng::Sprite* bar = g->getEnergyBar();
    ASSERT_TRUE(board && bar);
    EXPECT_EQ(board->getParent(), g);
    EXPECT_EQ(board->getLocalZOrder(), 100);
    EXPECT_EQ(board->getPosition(), eng::Vec2(board->getContentSize().width / 2 + 50, h() - 100));
    EXPECT_EQ(bar->getParent(), board);
    EXPECT_EQ(bar->getLocalZOrder(), 2);
    // Anchored at its left end, the bar keeps that end in place and shortens from the right when
    // its x scale follows the energy.
    EXPECT_EQ(bar->getAnchorPoint(), eng::Vec2(0, 0.5f));
    EXPECT_EQ(bar->getPosition(), eng::Vec2(78, board->getContentSize().height / 2));
    EXPECT_FLOAT_EQ(bar->getScaleX(), 1);

    // Three trigger lines across the screen at h, 5h/3 and 7h/3, one pill bottle each, no enemy yet.
    const auto lines = course(Game::kTriggerCategory);
    ASSERT_EQ(lines.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[static_cast<size_t>(i)]->getPosition(),
                  eng::Vec2(w() / 2, h() + static_cast<float>(i) * 2 * h() / 3));
        EXPECT_EQ(lines[static_cast<size_t>(i)]->getOpacity(), 0);
        EXPECT_EQ(lines[static_cast<size_t>(i)]->getLocalZOrder(), 1);
        EXPECT_EQ(lines[static_cast<size_t>(i)]->getPhysicsBody()->getShape()->getSize(), eng::Size(w(), 5));
    }
    // The place for the next pattern is one spacing above the last line: h + 3 * 2h/3 = 3h.
    EXPECT_FLOAT_EQ(g->getNextSpawnY(), 3 * h());
    EXPECT_EQ(course(Game::kPillCategory).size(), 3u);
    EXPECT_TRUE(course(Game::kEnemyCategory).empty());
    for (uint32_t c : {Game::kCoinCategory, Game::kPillCategory}) {
        for (eng::Node* n : course(c)) {
            const eng::PhysicsBody* b = n->getPhysicsBody();
            EXPECT_EQ(n->getLocalZOrder(), 5);
            EXPECT_EQ(b->getShape()->getType(), eng::PhysicsShape::Type::Circle);
            EXPECT_FLOAT_EQ(b->getShape()->getRadius(), 40);
            EXPECT_FALSE(b->isDynamic());
            EXPECT_FALSE(b->isGravityEnabled());
            EXPECT_EQ(b->getCollisionBitmask(), 0u);
            EXPECT_EQ(b->getContactTestBitmask(), 1u);
        }
    }
    eng::Node* coinPicture = course(Game::kCoinCategory).front();
    EXPECT_EQ(static_cast<eng::Sprite*>(coinPicture)->getTexture(),
              eng::TextureCache::instance().addImage("cfcoin.png").get());

    // It rises a third of the screen in 0.4 s, then hovers 30 units up and down without falling, flapping.
    step(23);
    EXPECT_NEAR(body->getPositionY(), h() / 3 + 30, 1e-2);
    EXPECT_NEAR(left->getRotation(), -30, 1e-2);
    EXPECT_NEAR(right->getRotation(), 30, 1e-2);
    float low = 1e9f, high = -1e9f;
    // 120 frames are 2 s of hovering, and the extremes over them must meet both ends of the range,
    // so a creature that stood still or sank would fail.
    for (int i = 0; i < 120; ++i) {
        step();
        low = std::min(low, body->getPositionY());
        high = std::max(high, body->getPositionY());
        EXPECT_GE(left->getRotation(), -30.01f);
        EXPECT_LE(left->getRotation(), 0.01f);
    }
    EXPECT_NEAR(low, h() / 3, 1e-2);
    EXPECT_NEAR(high, h() / 3 + 30, 1e-2);
    EXPECT_FLOAT_EQ(g->getEnergy(), 100) << "hovering costs nothing";
    EXPECT_EQ(world->getPosition(), eng::Vec2(0, 0));
}

namespace {
// The rows of a parameterised test are built without a fixture, so w() can't be called there and
// the width of 1536 is written out. The test compares it with the real width before relying on it.
constexpr float kMiddle = 1536.0f / 2;

// One touch position and what it must produce: `side` is -1 for left and 1 for right and gives the
// sign of the sideways speed; the other three are rotations in degrees that the launch sets at
// once.
struct LaunchTap {
    const char* name;
    float x;
    float side;
    float bodyTurn, leftWing, rightWing;
};

class ComeFlyLaunchTest : public ComeFlyGameSceneTest, public testing::WithParamInterface<LaunchTap> {};
}  // namespace

TEST_P(ComeFlyLaunchTest, EveryTapLaunchesTheSameWayTowardsItsSide) {
    const LaunchTap& c = GetParam();
    restart();
    Game* g = game();
    ASSERT_NE(g, nullptr);
    ASSERT_FLOAT_EQ(w(), 2 * kMiddle);
    step(30);
    eng::Sprite* body = hero();
    auto* left = body->getChildByName("leftwing");
    auto* right = body->getChildByName("rightwing");
    // Two taps, the second after the first has turned into a fall: each replaces the velocity.
    for (int t = 0; t < 2; ++t) {
        touchDown(c.x, 300);
        // touchDown has already run a frame, so the 1500 of the launch is short by one frame's
        // gravity when it is read here.
        const eng::Vec2 v = heroBody()->getVelocity();
        EXPECT_NEAR(v.x, c.side * 500, 1e-2);
        EXPECT_NEAR(v.y, 1500 - kG * kFrame, 0.5) << "one frame of gravity after the launch";
        EXPECT_FLOAT_EQ(body->getRotation(), c.bodyTurn);
        EXPECT_FLOAT_EQ(left->getRotation(), c.leftWing);
        EXPECT_FLOAT_EQ(right->getRotation(), c.rightWing);
        touchUp(c.x, 300);
        // The climb takes about 0.3 s, or 18 frames, so after 30 the creature is falling. If the
        // second tap added to the velocity instead of replacing it, the upward speed would then
        // come out well below 1500.
        step(30);
        EXPECT_LT(heroBody()->getVelocity().y, 0);
    }
    EXPECT_TRUE(g->isFlying());
    EXPECT_TRUE(heroBody()->isGravityEnabled());
    EXPECT_EQ(audio().effectCount("swipe.wav"), 2);
    EXPECT_FLOAT_EQ(g->getEnergy(), 90);
    EXPECT_FLOAT_EQ(g->getEnergyBar()->getScaleX(), 0.9f);
    // The wings stopped flapping with the first tap: they stay as the last launch set them.
    step(10);
    EXPECT_FLOAT_EQ(left->getRotation(), c.leftWing);
}

// The rows either side of the middle fix the boundary: 767.5 goes left and 768 itself goes right.
INSTANTIATE_TEST_SUITE_P(Taps, ComeFlyLaunchTest,
                         testing::Values(LaunchTap{"left edge", 0, -1, -10, 10, 60},
                                         LaunchTap{"just left of the middle", kMiddle - 0.5f, -1, -10, 10, 60},
                                         LaunchTap{"exactly the middle", kMiddle, 1, 10, -60, -10},
                                         LaunchTap{"right edge", 1535, 1, 10, -60, -10}),
                         RowName());

TEST_F(ComeFlyGameSceneTest, LaunchRisesAbout225UnitsAndLeavesASmokePuff) {
    play();
    clearCourse();
    step(30);
    eng::Sprite* body = hero();
    const eng::Vec2 start = body->getPosition();
    touchDown(3 * w() / 4, 300);
    // The puff sits where the creature was when the finger landed, behind it, and is gone after 0.2 s.
    auto puffs = findAll([](eng::Node* n) { return n->getLocalZOrder() == 3; }, game()->getWorldNode());
    ASSERT_EQ(puffs.size(), 1u);
    EXPECT_EQ(puffs.front()->getPosition(), start);
    float top = start.y;
    int topFrame = 0;
    // When pass i begins, i frames have run since the tap, because touchDown ran the first.
    // topFrame is therefore the number of frames from the launch to the highest point.
    for (int i = 1; i <= 40; ++i) {
        if (body->getPositionY() > top) {
            top = body->getPositionY();
            topFrame = i;
        }
        step();
    }
    // These two figures belong together: a launch at 1500 that peaks after 0.3 s rises 1500 * 0.3
    // / 2 = 225 units. A change to the launch speed or to gravity moves both.
    EXPECT_NEAR(top - start.y, 225, 15);
    EXPECT_NEAR(static_cast<float>(topFrame) * kFrame, 0.3, 0.04);
    // 41 frames are the one in touchDown and the 40 of the loop, about 342 units. From the middle
    // of the screen that stays clear of the right edge, so no wrap upsets the figure.
    EXPECT_NEAR(body->getPositionX() - start.x, 500 * 41 * kFrame, 10) << "500 units a second sideways";
    EXPECT_TRUE(findAll([](eng::Node* n) { return n->getLocalZOrder() == 3; }, game()->getWorldNode()).empty());
}

TEST_F(ComeFlyGameSceneTest, TwentiethTapWithoutPillsEmptiesTheGaugeAndEndsTheGame) {
    Game* g = play();
    clearCourse();
    eng::Sprite* board = g->getEnergyBoard();
    for (int tapNo = 1; tapNo <= 19; ++tapNo) {
        SCOPED_TRACE("tap " + std::to_string(tapNo));
        climb(1);
        EXPECT_FLOAT_EQ(g->getEnergy(), 100 - 5.0f * static_cast<float>(tapNo));
        EXPECT_FLOAT_EQ(g->getEnergyBar()->getScaleX(), g->getEnergy() / 100);
        // The warning starts with the 15th tap (25 %), not at 30 %.
        EXPECT_EQ(board->hasActions(), tapNo >= 15);
        EXPECT_FALSE(g->isGameOver());
    }
    // The board pulses: up to 1.1 in 0.1 s and back.
    float biggest = 1;
    // 12 frames cover one whole pulse of 0.1 s up and 0.1 s back, so the peak falls within them
    // wherever in the pulse the loop begins.
    for (int i = 0; i < 12; ++i) {
        step();
        biggest = std::max(biggest, board->getScale());
    }
    EXPECT_NEAR(biggest, 1.1f, 1e-3);

    const float vyBefore = heroBody()->getVelocity().y;
    ASSERT_GT(hero()->getPositionY(), 0);
    touchDown(w() / 4, 300);  // the 20th
    EXPECT_FLOAT_EQ(g->getEnergy(), 0);
    EXPECT_FLOAT_EQ(g->getEnergyBar()->getScaleX(), 0);
    EXPECT_TRUE(board->hasActions()) << "the empty gauge still pulses";
    EXPECT_NE(heroBody()->getVelocity().y, vyBefore) << "the last tap still launches";
    EXPECT_EQ(audio().effectCount("swipe.wav"), 20);
    touchUp(w() / 4, 300);

    // The creature waits 0.4 s, then drops a screen's height in 0.6 s, spinning at 720 degrees a second.
    const float turn0 = hero()->getRotation();
    step(6);
    EXPECT_NEAR(hero()->getRotation() - turn0, 720 * 6 * kFrame, 0.5);
    // The game ended in the touchDown frame; touchUp and step(6) make seven frames since. The
    // shake is already under way, so expectEnding leaves out its checks of the full swing.
    expectEnding("gameover energy<0", 0, 7);
}

namespace {
// The energy expected is 100 less 5 for each tap, plus 50 for the pill bottle, and at most 100.
struct PillTaken {
    const char* name;
    int taps;
    float energyAfter;
};

class ComeFlyPillTest : public ComeFlyGameSceneTest, public testing::WithParamInterface<PillTaken> {};
}  // namespace

TEST_P(ComeFlyPillTest, PillBottleRefillsUpToFullAndStopsThePulse) {
    const PillTaken& c = GetParam();
    restart();
    Game* g = game();
    const auto pills = course(Game::kPillCategory);
    ASSERT_FALSE(pills.empty());
    // One pill bottle kept out of the way of the climb; the rest of the course taken away.
    eng::Ref<eng::Node> pill(pills.front());
    // x = -500 is far outside the screen, and the creature is wrapped round about 80 units beyond
    // the edge, so it can't meet the bottle by accident.
    pill->setPosition(-500, 0);
    // The trigger lines must go as well as the coins: touching one would lay out a new pattern
    // with another pill bottle and an enemy.
    for (uint32_t k : {Game::kCoinCategory, Game::kTriggerCategory})
        for (eng::Node* n : course(k)) n->removeFromParent();
    for (eng::Node* n : course(Game::kPillCategory))
        if (n != pill.get()) n->removeFromParent();
    climb(c.taps);
    const bool pulsing = g->getEnergyBoard()->hasActions();
    EXPECT_EQ(pulsing, c.taps >= 15);
    moveOntoHero(pill.get());
    step(2);
    EXPECT_FALSE(pill) << "the pill bottle is taken away";
    EXPECT_FLOAT_EQ(g->getEnergy(), c.energyAfter);
    EXPECT_FLOAT_EQ(g->getEnergyBar()->getScaleX(), c.energyAfter / 100);
    EXPECT_FALSE(g->getEnergyBoard()->hasActions());
    // Stopping an action leaves a node at whatever scale it had reached, so the game has to put
    // the scale back itself; this line fails if that step is lost.
    EXPECT_FLOAT_EQ(g->getEnergyBoard()->getScale(), 1) << "a stopped pulse leaves the board at its size";
    EXPECT_EQ(audio().effectCount("eat.wav"), 1);
    EXPECT_EQ(g->getScore(), 0);
}

INSTANTIATE_TEST_SUITE_P(Pills, ComeFlyPillTest,
                         testing::Values(PillTaken{"while hovering, full", 0, 100},
                                         PillTaken{"80 + 50 is capped at 100", 4, 100},
                                         PillTaken{"25 + 50 gives 75 and ends the pulse", 15, 75}),
                         RowName());

TEST_F(ComeFlyGameSceneTest, EnergyNeverExceedsTheFullGauge) {
    Game* g = play();
    // Without this a line crossed in the climb would add a fourth pill bottle, and the count of
    // three sounds below would no longer hold.
    for (eng::Node* n : course(Game::kTriggerCategory)) n->removeFromParent();
    // Every pill bottle of the three patterns at once, on a full gauge and after one tap.
    climb(1);
    // The tap left 95, so three bottles of 50 would give 245 without a limit. Handling them in one
    // physics step shows that the cap holds for each of them.
    for (eng::Node* p : course(Game::kPillCategory)) moveOntoHero(p);
    step(2);
    EXPECT_TRUE(course(Game::kPillCategory).empty());
    EXPECT_EQ(audio().effectCount("eat.wav"), 3);
    EXPECT_FLOAT_EQ(g->getEnergy(), 100);
    EXPECT_LE(g->getEnergyBar()->getScaleX(), 1);
}

TEST_F(ComeFlyGameSceneTest, CoinScoresOnceAndLeavesAFallingGhost) {
    Game* g = play();
    step(30);
    const auto coins = course(Game::kCoinCategory);
    ASSERT_GE(coins.size(), 3u);
    eng::Ref<eng::Node> coin(coins.front());
    moveOntoHero(coin.get());
    // The position is read before the step, because the coin is destroyed in it.
    const eng::Vec2 at = coin->getPosition();
    step();
    EXPECT_FALSE(coin);
    EXPECT_EQ(g->getScore(), 1);
    EXPECT_EQ(g->getScoreLabel()->getString(), "1");
    EXPECT_EQ(audio().effectCount("coinget.wav"), 1);
    // The ghost: a coin picture without a body, where the coin was.
    std::vector<eng::Node*> ghosts;
    for (eng::Node* n : g->getWorldNode()->getChildren())
        if (!n->getPhysicsBody() && n->getLocalZOrder() == 5) ghosts.push_back(n);
    ASSERT_EQ(ghosts.size(), 1u);
    eng::Ref<eng::Node> ghost(ghosts.front());
    EXPECT_EQ(static_cast<eng::Sprite*>(ghost.get())->getTexture(),
              eng::TextureCache::instance().addImage("cfcoin.png").get());
    // After 6 frames, half of its 0.2 s, the ghost is 100 units down. The 7 frames that follow
    // make 13, one more than its 12 frames of life.
    step(6);
    EXPECT_NEAR(ghost->getPositionY(), at.y - 100, 1e-2);
    step(7);
    EXPECT_FALSE(ghost) << "faded out and removed 0.2 s later";

    // Two coins in the same step both count; none counts twice.
    moveOntoHero(coins[1]);
    moveOntoHero(coins[2]);
    // Three steps and not one, so that a coin reported again in a later step would show as a score
    // above 1 + 2 = 3.
    step(3);
    EXPECT_EQ(g->getScore(), 3);
}

TEST_F(ComeFlyGameSceneTest, CoinTouchedAfterTheEndingDoesNotScore) {
    Game* g = play();
    // One coin kept well away from the climb (the creature wraps long before x = -500); the rest taken away.
    eng::Ref<eng::Node> coin(course(Game::kCoinCategory).front());
    coin->setPosition(-500, 0);
    for (uint32_t c : {Game::kPillCategory, Game::kTriggerCategory})
        for (eng::Node* n : course(c)) n->removeFromParent();
    for (eng::Node* n : course(Game::kCoinCategory))
        if (n != coin.get()) n->removeFromParent();
    // 20 taps at 5 each use up the 100. Tapping every 6 frames, well within the rise of a launch,
    // keeps the creature climbing, so the gauge ends the game and not a fall.
    for (int i = 0; i < 20; ++i) climb(1, 6);  // the gauge runs empty
    ASSERT_TRUE(g->isGameOver());
    moveOntoHero(coin.get());
    // Three steps stay far inside the 1.1 s before the results screen, so the scene and its coin
    // still exist when they are checked.
    step(3);
    EXPECT_TRUE(coin) << "the coin stays";
    EXPECT_EQ(g->getScore(), 0);
    EXPECT_EQ(g->getScoreLabel()->getString(), "0");
    EXPECT_EQ(audio().effectCount("coinget.wav"), 0);
}

namespace {
struct WrapSide {
    const char* name;
    bool left;
};

class ComeFlyWrapTest : public ComeFlyGameSceneTest, public testing::WithParamInterface<WrapSide> {};
}  // namespace

TEST_P(ComeFlyWrapTest, CreatureWrapsAroundBothWaysKeepingItsVerticalMotion) {
    const bool left = GetParam().left;
    restart();
    clearCourse();
    eng::Sprite* body = hero();
    const float side = left ? -1.0f : 1.0f;
    // Taps to that side every quarter second until it has passed the edge; then it drifts out.
    bool wrapped = false;
    float lastX = body->getPositionX(), lastVy = 0;
    // Each pass runs exactly one frame, whichever branch it takes. That lets lastX and lastVy be
    // compared with the new values as one frame's change.
    for (int i = 0; i < 300 && !wrapped; ++i) {
        const bool inside = left ? body->getPositionX() > 0 : body->getPositionX() < w();
        const bool tapFrame = inside && i % 15 == 0;
        if (tapFrame)
            touchDown(left ? w() / 4 : 3 * w() / 4, 300);
        else if (i % 15 == 1)
            touchUp(0, 300);
        else
            step();
        const float x = body->getPositionX();
        const float vy = heroBody()->getVelocity().y;
        // Ordinary flight moves about 8 units a frame, while a wrap jumps more than the whole
        // width, so half the width tells them apart.
        if (std::fabs(x - lastX) > w() / 2) {
            wrapped = true;
            EXPECT_GT(side * lastX, left ? 80 : w() + 80) << "it was beyond the margin";
            // The update put it 80 beyond the other edge; this frame's physics step carried it on.
            EXPECT_NEAR(x, (left ? w() + 80 : -80.0f) + side * 500 * kFrame, 0.5);
            EXPECT_NEAR(heroBody()->getVelocity().x, side * 500, 1e-2);
            // A launch in the same frame would set the vertical speed anew and make the comparison
            // with gravity below meaningless. Taps stop once the centre is past the edge, before
            // the wrap is due.
            ASSERT_FALSE(tapFrame);
            EXPECT_NEAR(vy - lastVy, -kG * kFrame, 0.5) << "the vertical motion goes on";
        }
        lastX = x;
        lastVy = vy;
    }
    EXPECT_TRUE(wrapped);
    EXPECT_FALSE(game()->isGameOver());
}

INSTANTIATE_TEST_SUITE_P(Sides, ComeFlyWrapTest,
                         testing::Values(WrapSide{"OutOnTheLeftInOnTheRight", true},
                                         WrapSide{"OutOnTheRightInOnTheLeft", false}),
                         RowName());

TEST_F(ComeFlyGameSceneTest, ViewFollowsUpNeverDownAndAFallBelowTheScreenEnds) {
    Game* g = play();
    clearCourse();
    eng::Node* world = g->getWorldNode();
    float lowest = 0;
    // 16 taps cost 80 and leave 20 in the gauge, so the energy ending can't come before the fall
    // that this test is about.
    for (int i = 0; i < 16; ++i) {
        tapSide(i % 2 == 0);
        for (int f = 0; f < 13; ++f) {
            step();
            EXPECT_LE(world->getPositionY(), lowest + 1e-3f) << "the world node never moves back up";
            lowest = std::min(lowest, world->getPositionY());
            // The view is moved before the physics step, so the creature may be ahead of it by one
            // frame at launch speed, 1500/60 = 25 units.
            EXPECT_LE(screenY(hero()), h() / 2 + 1500 * kFrame) << "at most a frame's climb above the middle";
        }
    }
    ASSERT_LT(world->getPositionY(), -h()) << "a long climb scrolled the view";
    // No more taps: it falls through the middle and the bottom edge; on the way down the view stays put.
    int fallFrames = 0;
    // The limit of 200 frames turns a fall that never ends the game into a failed assertion
    // instead of an endless loop.
    while (!g->isGameOver() && fallFrames < 200) {
        const float before = world->getPositionY();
        step();
        ++fallFrames;
        // The creature may still be rising from its last tap when the loop starts, and then the
        // view may rightly scroll; it has to stand still only on the way down.
        if (heroBody()->getVelocity().y < 0) {
            ASSERT_FLOAT_EQ(world->getPositionY(), before);
        }
    }
    ASSERT_TRUE(g->isGameOver());
    EXPECT_FALSE(logs().contains("gameover energy"));
    EXPECT_LT(screenY(hero()), 0);
    EXPECT_GT(screenY(hero()), -200) << "it ends as soon as its centre is below the edge";
    const float y = hero()->getPositionY();
    step();
    EXPECT_LT(hero()->getPositionY(), y) << "it keeps falling";
    expectEnding("gameover pos<0", 0, 1);
}

TEST_F(ComeFlyGameSceneTest, EnemyHitStopsTheCreatureAndEndsTheGame) {
    Game* g = play();
    step(30);
    // The climb gives the creature speed and switches its gravity on. From the hover the checks
    // for zero velocity and no gravity after the hit would pass without proving anything.
    climb(3);
    // A trigger line brought onto the creature lays out the next pattern with its enemy.
    moveOntoHero(course(Game::kTriggerCategory).front());
    step();
    const auto enemies = course(Game::kEnemyCategory);
    ASSERT_EQ(enemies.size(), 1u);
    eng::Ref<eng::Node> enemy(enemies.front());
    // The patrol would otherwise carry the enemy on from the place it is about to be given.
    enemy->stopAllActions();
    moveOntoHero(enemy.get());
    step();
    EXPECT_TRUE(g->isGameOver());
    EXPECT_EQ(heroBody()->getVelocity(), eng::Vec2(0, 0));
    EXPECT_FALSE(heroBody()->isGravityEnabled());
    EXPECT_TRUE(enemy) << "the enemy stays";
    // Still for 0.4 s (spinning), then a screen's height down in 0.6 s.
    const float y0 = hero()->getPositionY();
    const float turn0 = hero()->getRotation();
    step(23);
    EXPECT_NEAR(hero()->getPositionY(), y0, 1e-2);
    EXPECT_NEAR(hero()->getRotation() - turn0, 720 * 23 * kFrame, 0.5);
    // 23 + 37 frames make 1 s since the hit, which is the wait of 0.4 s and the drop of 0.6 s
    // together.
    step(37);
    EXPECT_NEAR(hero()->getPositionY(), y0 - h(), 1);
    eng::Director::instance().reset();

    // The first game is already 60 frames past its hit, too late for the checks of the whole
    // shake. A second one is played so that expectEnding can be called in the very frame of the
    // hit, this time straight from the hover.
    restart();
    g = game();
    moveOntoHero(course(Game::kTriggerCategory).front());
    step();
    moveOntoHero(course(Game::kEnemyCategory).front());
    step();
    expectEnding("gameover enemy", 0);
}

TEST_F(ComeFlyGameSceneTest, TriggerLineLaysOutTheNextPatternWithAnEnemyOnce) {
    Game* g = play({7});
    // Read before the line is touched, since laying out a pattern moves this value on by 2h/3.
    const float nextY = g->getNextSpawnY();
    eng::Ref<eng::Node> line(course(Game::kTriggerCategory).front());
    moveOntoHero(line.get());
    // Two steps more than the touch needs, so a line that fired twice would leave two enemies and
    // a fifth pill bottle.
    step(3);
    EXPECT_FALSE(line);
    const auto enemies = course(Game::kEnemyCategory);
    ASSERT_EQ(enemies.size(), 1u);
    EXPECT_EQ(enemies.front()->getLocalZOrder(), 10);
    EXPECT_EQ(enemies.front()->getPhysicsBody()->getShape()->getSize(), eng::Size(100, 100));
    EXPECT_FALSE(enemies.front()->getPhysicsBody()->isDynamic());
    const auto lines = course(Game::kTriggerCategory);
    // Still three: the touched line is gone and the new pattern brought one. course() keeps the
    // order of adding, so the new one is at the back.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines.back()->getPosition(), eng::Vec2(w() / 2, nextY));
    EXPECT_FLOAT_EQ(g->getNextSpawnY(), nextY + 2 * h() / 3);
    EXPECT_EQ(course(Game::kPillCategory).size(), 4u);
    EXPECT_FALSE(logs().contains("node removed")) << "nothing was far enough below the screen";
}

TEST_F(ComeFlyGameSceneTest, ObjectsFarBelowTheScreenGoOnlyWhenATriggerLineIsTouched) {
    Game* g = play();
    step(30);
    const auto coins = course(Game::kCoinCategory);
    ASSERT_GE(coins.size(), 2u);
    // In screen space: one coin just below -h/4, one just above it.
    eng::Ref<eng::Node> below(coins[0]), above(coins[1]);
    below->setPosition(100, -h() / 4 - 1);
    above->setPosition(100, -h() / 4 + 1);
    step(120);
    EXPECT_TRUE(below && above) << "nothing is pruned without a trigger line";
    moveOntoHero(course(Game::kTriggerCategory).front());
    step();
    EXPECT_FALSE(below);
    EXPECT_TRUE(above);
    EXPECT_EQ(logs().count("node removed"), 1u);
    EXPECT_TRUE(hero());
    EXPECT_EQ(g->getScore(), 0);
}

namespace {
// One pattern as offsets from its centre, with x to the right and y up. The coins are compared as
// a list, so their order must be the order in which the game adds them.
struct PatternDraw {
    const char* name;
    int b;
    std::vector<eng::Vec2> coins;
    eng::Vec2 pill;
};

class ComeFlyPatternTest : public ComeFlyGameSceneTest, public testing::WithParamInterface<PatternDraw> {};
}  // namespace

TEST_P(ComeFlyPatternTest, EachDrawLaysOutItsPattern) {
    const PatternDraw& c = GetParam();
    // For row 3 the draw is 73, which gives pattern 3 only if the game takes the remainder by 10.
    // All three starting patterns get the same draw.
    restart({c.b + 10 * 7});  // the draw is reduced mod 10
    const eng::Vec2 centre(w() / 2, h());
    std::vector<eng::Vec2> coins;
    // The patterns lie 2h/3 apart and reach 250 units from their centres, so a band of 300 round
    // the first centre takes in all of that pattern and nothing of the one above.
    for (eng::Node* n : course(Game::kCoinCategory))
        if (std::fabs(n->getPositionY() - centre.y) <= 300) coins.push_back(n->getPosition() - centre);
    std::vector<eng::Vec2> pills;
    for (eng::Node* n : course(Game::kPillCategory))
        if (std::fabs(n->getPositionY() - centre.y) <= 300) pills.push_back(n->getPosition() - centre);
    EXPECT_EQ(coins, c.coins);
    ASSERT_EQ(pills.size(), 1u);
    EXPECT_EQ(pills.front(), c.pill);
}

INSTANTIATE_TEST_SUITE_P(
    Draws, ComeFlyPatternTest,
    testing::Values(
        PatternDraw{"Pattern0", 0, {{-250, 250}, {250, 250}, {250, -250}, {-250, -250}}, {0, 0}},
        PatternDraw{"Pattern1", 1, {{0, 250}, {-250, -250}, {250, -250}}, {0, 0}},
        PatternDraw{"Pattern2", 2, {{-250, 0}, {250, 0}, {-125, 250}, {125, 250}, {-125, -250}, {125, -250}}, {0, 0}},
        PatternDraw{"Pattern3", 3, {{0, 250}, {-125, 0}, {125, 0}, {-250, -250}, {250, -250}}, {0, 0}},
        PatternDraw{"Pattern4", 4, {{-250, 250}, {250, 250}, {0, -125}, {0, -250}}, {0, 125}},
        PatternDraw{"Pattern5", 5, {{0, 250}, {-250, 125}, {250, 125}, {0, -125}, {0, -250}}, {0, 125}},
        PatternDraw{"Pattern6", 6, {{0, 250}, {-250, -125}, {250, -125}, {0, -125}, {0, -250}}, {0, 125}},
        PatternDraw{"Pattern7", 7, {{0, 250}, {0, 125}, {0, -125}, {0, -250}}, {0, 0}},
        PatternDraw{"Pattern8",
                    8,
                    {{0, 250}, {-125, 125}, {125, 125}, {0, -125}, {0, -250}, {-250, -250}, {250, -250}},
                    {0, 125}},
        PatternDraw{"Pattern9", 9, {{-250, 250}, {250, 250}, {0, 125}, {-125, 0}, {125, 0}, {0, -250}}, {0, 0}}),
    RowName());

namespace {
// One straight stretch of a patrol: the distance covered and the frames it takes at an even pace.
struct Leg {
    eng::Vec2 by;
    int frames;
};
// The screen's width written out, as the rows below are built where w() isn't available.
constexpr float W = 1536;

// `kind` is fed in as the random draw. The legs must add up to zero, since the enemy has to be
// back at its start after each round: in Patrol3 x runs -500 + 1000 - 500 and y runs -250 + 0 +
// 250.
struct Patrol {
    const char* name;
    int kind;
    std::vector<Leg> legs;
};

class ComeFlyPatrolTest : public ComeFlyGameSceneTest, public testing::WithParamInterface<Patrol> {};
}  // namespace

TEST_P(ComeFlyPatrolTest, EachEnemyPatrolLoopsBackToItsStart) {
    const Patrol& c = GetParam();
    restart({c.kind});
    Game* g = game();
    // Taken before the line is touched: the new pattern, and its enemy, are centred on the old
    // value, and the value then moves up.
    const eng::Vec2 start(w() / 2, g->getNextSpawnY());
    moveOntoHero(course(Game::kTriggerCategory).front());
    step();  // the enemy is laid out in this frame's physics step; it moves from the next frame on
    const auto enemies = course(Game::kEnemyCategory);
    ASSERT_EQ(enemies.size(), 1u);
    eng::Node* enemy = enemies.front();
    EXPECT_EQ(enemy->getPosition(), start);
    // Twice round the loop: every corner where it should be.
    eng::Vec2 expected = start;
    // The second round shows that the loop closes without a pause. One frame lost between rounds
    // would put the enemy at least 2 units off (250 units in 120 frames), ten times the tolerance.
    for (int round = 0; round < 2; ++round) {
        for (const Leg& leg : c.legs) {
            step(leg.frames);
            expected = expected + leg.by;
            EXPECT_NEAR(enemy->getPositionX(), expected.x, 0.2);
            EXPECT_NEAR(enemy->getPositionY(), expected.y, 0.2);
        }
    }
    EXPECT_NEAR(enemy->getPositionX(), start.x, 0.2);
    EXPECT_NEAR(enemy->getPositionY(), start.y, 0.2);
}

INSTANTIATE_TEST_SUITE_P(
    Patrols, ComeFlyPatrolTest,
    testing::Values(
        Patrol{"Patrol0", 0, {{{-W / 2, 0}, 180}, {{W, 0}, 360}, {{-W / 2, 0}, 180}}},
        Patrol{"Patrol1", 1, {{{0, -500}, 180}, {{0, 1000}, 360}, {{0, -500}, 180}}},
        Patrol{"Patrol2", 2, {{{-250, 0}, 120}, {{0, -500}, 240}, {{500, 0}, 240}, {{0, 500}, 240}, {{-250, 0}, 120}}},
        Patrol{"Patrol3", 3, {{{-500, -250}, 120}, {{1000, 0}, 240}, {{-500, 250}, 120}}},
        Patrol{"Patrol4",
               4,
               {{{-250, 0}, 120}, {{0, -500}, 240}, {{500, 500}, 240}, {{0, -500}, 240}, {{-250, 500}, 120}}}),
    RowName());

TEST_F(ComeFlyGameSceneTest, TapsBeforePlayDoNothing) {
    runScene(Game::createScene());
    Game* g = game();
    ASSERT_NE(g, nullptr);
    tap(w() / 4, 200);
    tap(3 * w() / 4, 1800);
    step(30);
    EXPECT_FALSE(g->isGameStarted());
    // The creature and the world node are made when Play is pressed. Code that handles touches or
    // updates must cope with both being null until then.
    EXPECT_EQ(g->getHero(), nullptr);
    EXPECT_EQ(g->getWorldNode(), nullptr);
    EXPECT_EQ(audio().effectCount("swipe.wav"), 0);
    EXPECT_NE(g->getInstructionOverlay(), nullptr);
}

}  // namespace octotap
