// Game 3: the ball rolling and jumping up the tower, the dragons, the clouds, the catch, all
// driven through the engine's touches, clock and physics.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/GameCatalogue.h"
#include "engine/TempDir.h"
#include "engine/base/Random.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/TextureCache.h"
#include "games/DragonBallGameScene.h"
#include "support/GameTestFixture.h"
#include "support/RowName.h"
#include "support/StandInScreens.h"

namespace octotap {

namespace {
using Game = DragonBallGameScene;
}

class DragonBallGameSceneTest : public GameTestFixture {
protected:
    /// Opens the game and presses Play; returns the layer.
    Game* play() {
        runScene(Game::createScene());
        tapNode(findByName("play"));
        Game* g = game();
        EXPECT_NE(g, nullptr);
        EXPECT_TRUE(g && g->isGameStarted());
        return g;
    }
    [[nodiscard]] Game* game() const { return layer<Game>(); }
    /// The play column's width, which every measure of play is taken from.
    [[nodiscard]] float w() const { return PlayColumn::of(visibleSize().width).width; }
    [[nodiscard]] float h() const { return visibleSize().height; }
    [[nodiscard]] eng::Sprite* ball() const { return game()->getBall(); }
    [[nodiscard]] float radius() const { return ball()->getContentSize().width / 2; }
    [[nodiscard]] float vy() const { return ball()->getPhysicsBody()->getVelocity().y; }

    /// Takes the bodies off the dragons, so the ball climbs undisturbed (they walk on, harmless).
    void disarmDragons() {
        for (const Game::Floor& f : game()->getFloors())
            if (eng::Sprite* d = f.dragon.get()) d->setPhysicsBody(nullptr);
    }
    /// Steps (running `each` before every frame) until pred holds; false after maxFrames.
    bool stepUntil(const std::function<bool()>& pred, int maxFrames, const std::function<void()>& each = {}) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            if (each) each();
            step();
        }
        return pred();
    }
    /// The ball lies still on the floor it last landed on.
    [[nodiscard]] bool resting() const {
        Game* g = game();
        eng::Node* f = g->getLastFloor();
        return f && !g->isJumping() && std::fabs(vy()) < 5 &&
               std::fabs(ball()->getPositionY() - (f->getPositionY() + radius())) < 3;
    }
    /// Plays until the ball has come to rest on the first floor, dragons disarmed.
    void settle() {
        ASSERT_TRUE(stepUntil([&] { return resting(); }, 180, [&] { disarmDragons(); }));
    }
    /// A new game (for each row of a table) played until the ball rests on the first floor, sounds cleared.
    Game* playToRest() {
        eng::Director::instance().reset();
        audio().clearEvents();
        Game* g = play();
        if (g) settle();
        return HasFatalFailure() ? nullptr : g;
    }
    [[nodiscard]] int smokePuffs() {
        return static_cast<int>(findAll([](eng::Node* n) { return pictureOf(n).rfind("sfsmoke", 0) == 0; }).size());
    }
    [[nodiscard]] std::vector<eng::Node*> clouds() const {
        std::vector<eng::Node*> out;
        for (eng::Node* n : game()->getChildren())
            if (n->getLocalZOrder() == 2) out.push_back(n);
        return out;
    }
    /// The clock follows the game's own time from `start` on.
    void clockFollowsPlay(double start) {
        eng::Clock::setSource([start] { return start + eng::Director::instance().getTotalTime(); });
    }
};

namespace {
struct TowerScreen {
    const char* name;
    int widthPx, heightPx;
};

class DragonBallScreenTest : public DragonBallGameSceneTest, public testing::WithParamInterface<TowerScreen> {};
}  // namespace

TEST_P(DragonBallScreenTest, PlayBuildsTheTowerAcrossEveryScreen) {
    const TowerScreen& c = GetParam();
    eng::Director::instance().reset();
    setFrameSize(c.widthPx, c.heightPx);
    Game* g = play();
    ASSERT_NE(g, nullptr);

    eng::Label* label = g->getScoreLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "0");
    EXPECT_EQ(label->getLocalZOrder(), 100);
    EXPECT_FLOAT_EQ(label->getPositionX(), w() / 2);
    EXPECT_FLOAT_EQ(label->getPositionY(), h() - 400);

    eng::Node* world = g->getWorldNode();
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->getParent(), g);
    EXPECT_EQ(world->getLocalZOrder(), 10);
    EXPECT_EQ(world->getPosition(), eng::Vec2(0, 0));

    // The ball starts half a screen up (it has begun to fall) and spins.
    eng::Sprite* b = ball();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(pictureOf(b), "dbball.png");
    EXPECT_EQ(b->getParent(), world);
    EXPECT_EQ(b->getLocalZOrder(), 10);
    EXPECT_FLOAT_EQ(b->getPositionX(), w() / 2);
    EXPECT_NEAR(b->getPositionY(), h() / 2, 2);
    eng::PhysicsBody* body = b->getPhysicsBody();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->getShape()->getType(), eng::PhysicsShape::Type::Circle);
    EXPECT_FLOAT_EQ(body->getShape()->getRadius(), b->getContentSize().width / 2);
    EXPECT_FLOAT_EQ(body->getMass(), 1);
    EXPECT_EQ(body->getCategoryBitmask(), 1u);
    EXPECT_EQ(body->getContactTestBitmask(), 6u);
    EXPECT_EQ(body->getCollisionBitmask(), 4u);
    EXPECT_TRUE(body->isDynamic());
    EXPECT_TRUE(body->isGravityEnabled());

    // Five floors a quarter screen apart from a third of the way up, reaching across the screen; dragons
    // on the second, fourth and fifth.
    auto floors = g->getFloors();
    ASSERT_EQ(floors.size(), 5u);
    for (size_t i = 0; i < floors.size(); ++i) {
        SCOPED_TRACE("floor " + std::to_string(i + 1));
        eng::Sprite* f = floors[i].node.get();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->getName(), "floor");
        EXPECT_EQ(pictureOf(f), "dbfloor.png");
        EXPECT_EQ(f->getParent(), world);
        EXPECT_EQ(f->getLocalZOrder(), 9);
        EXPECT_FLOAT_EQ(f->getPositionX(), w() / 2);
        EXPECT_NEAR(f->getPositionY(), h() / 3 + static_cast<float>(i) * h() / 4, 1e-3);
        // Across the whole screen, beside the column too.
        const float side = PlayColumn::of(visibleSize().width).left;
        const eng::Rect box = f->getBoundingBox();
        EXPECT_LE(box.getMinX(), -side);
        EXPECT_GE(box.getMaxX(), w() + side);
        // The first update has made the floor below the ball solid; the others wait for the ball.
        EXPECT_EQ(f->getPhysicsBody() != nullptr, i == 0);

        eng::Sprite* d = floors[i].dragon.get();
        const bool hasDragon = i == 1 || i == 3 || i == 4;
        ASSERT_EQ(d != nullptr, hasDragon);
        if (!d) continue;
        const eng::Size ds = d->getContentSize();
        EXPECT_EQ(d->getParent(), world);
        EXPECT_EQ(d->getLocalZOrder(), 10);
        EXPECT_NEAR(d->getPositionY(), f->getPositionY() + ds.height / 2, 1e-3);
        // At an end, one frame's walk on.
        const float x = d->getPositionX(), reach = (w() - ds.width) / 1.5f * kFrame + 1e-2f;
        EXPECT_TRUE(std::fabs(x - ds.width / 2) <= reach || std::fabs(x - (w() - ds.width / 2)) <= reach) << x;
        eng::PhysicsBody* db = d->getPhysicsBody();
        ASSERT_NE(db, nullptr);
        EXPECT_EQ(db->getShape()->getType(), eng::PhysicsShape::Type::Box);
        EXPECT_NEAR(db->getShape()->getSize().width, ds.width * 4 / 5, 1e-3);
        EXPECT_NEAR(db->getShape()->getSize().height, ds.height / 2, 1e-3);
        EXPECT_EQ(db->getShape()->getOffset(), eng::Vec2(0, 0));
        EXPECT_EQ(db->getCategoryBitmask(), 2u);
        EXPECT_EQ(db->getContactTestBitmask(), 1u);
        EXPECT_EQ(db->getCollisionBitmask(), 0u);
        EXPECT_FALSE(db->isDynamic());
        EXPECT_FALSE(db->isGravityEnabled());
    }

    // The solid floor's box has its top edge on the floor's centre line.
    eng::Sprite* first = floors[0].node.get();
    eng::PhysicsBody* fb = first->getPhysicsBody();
    ASSERT_NE(fb, nullptr);
    const eng::Size fs = first->getContentSize();
    EXPECT_EQ(fb->getShape()->getType(), eng::PhysicsShape::Type::Box);
    EXPECT_NEAR(fb->getShape()->getSize().width, fs.width, 1e-3);
    EXPECT_NEAR(fb->getShape()->getSize().height, fs.height, 1e-3);
    EXPECT_NEAR(fb->getShape()->getOffset().y, -fs.height / 2, 1e-3);
    EXPECT_EQ(fb->getCategoryBitmask(), 4u);
    EXPECT_EQ(fb->getContactTestBitmask(), 1u);
    EXPECT_EQ(fb->getCollisionBitmask(), 1u);
    EXPECT_FALSE(fb->isDynamic());

    // It falls onto that floor and comes to rest, rolling along it.
    disarmDragons();
    ASSERT_TRUE(stepUntil([&] { return resting(); }, 180));
    EXPECT_EQ(g->getLastFloor(), first);
    EXPECT_EQ(g->getScore(), 0);
    EXPECT_NEAR(b->getPositionY(), first->getPositionY() + radius(), 3);
}

INSTANTIATE_TEST_SUITE_P(Screens, DragonBallScreenTest,
                         testing::Values(TowerScreen{"design screen", 1536, 2048}, TowerScreen{"tall phone", 900, 1950},
                                         TowerScreen{"wide window", 1920, 1080}),
                         RowName());

TEST_F(DragonBallGameSceneTest, AFloorPictureThatCannotBeReadKeepsItsShippedSizeAndTheBallLandsOnIt) {
    // A damaged "dbfloor.png" found before the game's own; the cache forgets it (and the good one) around
    // this test.
    struct ForgetPictures {
        ForgetPictures() { eng::TextureCache::instance().removeAll(); }
        ~ForgetPictures() { eng::TextureCache::instance().removeAll(); }
    } forget;
    enginetest::TempDir damaged;
    damaged.write("dbfloor.png", "not a picture");
    eng::FileUtils::instance().addSearchPath(damaged.path().string());
    Game* g = play();
    ASSERT_NE(g, nullptr);
    eng::Sprite* floor = static_cast<eng::Sprite*>(findByName("floor"));
    ASSERT_NE(floor, nullptr);
    EXPECT_TRUE(floor->getTexture()->isPlaceholder());
    EXPECT_EQ(floor->getContentSize(), Game::kShippedFloorSize);
    settle();
    EXPECT_EQ(g->getLastFloor(), floor);
}

TEST_F(DragonBallGameSceneTest, FirstLandingOnAFloorBouncesAndTheNextStops) {
    Game* g = play();
    ASSERT_NE(g, nullptr);
    disarmDragons();
    eng::Sprite* first = g->getFloors().front().node.get();
    const float floorY = first->getPositionY();

    ASSERT_TRUE(stepUntil([&] { return g->getLastFloor() != nullptr; }, 60));
    EXPECT_EQ(g->getLastFloor(), first);
    EXPECT_NEAR(vy(), 600, 1e-3) << "a small bounce";
    EXPECT_FALSE(g->isJumping());
    // The floor gives under the ball: 30 units down over 0.1 s and back over the next 0.1 s.
    float lowest = floorY;
    for (int i = 0; i < 13; ++i) {
        step();
        lowest = std::min(lowest, first->getPositionY());
    }
    EXPECT_NEAR(lowest, floorY - 30, 0.5);
    EXPECT_NEAR(first->getPositionY(), floorY, 1e-3);

    // The bounce comes down on the same floor, and there the ball stops.
    ASSERT_TRUE(stepUntil([&] { return vy() == 0; }, 60));
    EXPECT_EQ(g->getLastFloor(), first);
    EXPECT_EQ(first->getNumberOfRunningActions(), 0u) << "no second give";
    step(30);
    EXPECT_TRUE(resting());
    EXPECT_EQ(g->getScore(), 0);
}

namespace {
struct Hold {
    const char* name;
    int holdFrames;
    bool high;
};

class DragonBallHoldTest : public DragonBallGameSceneTest, public testing::WithParamInterface<Hold> {};
}  // namespace

TEST_P(DragonBallHoldTest, HoldLongerThanAFifthOfASecondMakesTheJumpHigh) {
    const Hold& c = GetParam();
    Game* g = playToRest();
    ASSERT_NE(g, nullptr);
    eng::Sprite* first = g->getFloors()[0].node.get();
    eng::Sprite* second = g->getFloors()[1].node.get();
    const float restY = ball()->getPositionY();

    touchDown(w() / 2, h() / 2);
    EXPECT_TRUE(g->isJumping());
    EXPECT_NEAR(vy(), 1800 - 5000 * kFrame, 1) << "the jump starts at 1800 in the frame the finger lands";
    EXPECT_EQ(audio().effectCount("slide.wav"), 1);
    float top = ball()->getPositionY();
    float previousY = top, beforePreviousY = top;
    bool solidSeen = false;
    auto watch = [&] {
        disarmDragons();
        if (!solidSeen && second->getPhysicsBody()) {
            // The update that made it solid saw the ball more than 100 units above it, the one before did not.
            solidSeen = true;
            EXPECT_GT(previousY, second->getPositionY() + 100);
            EXPECT_LE(beforePreviousY, second->getPositionY() + 100);
        }
        beforePreviousY = previousY;
        previousY = ball()->getPositionY();
        top = std::max(top, previousY);
    };
    for (int i = 1; i < c.holdFrames; ++i) {
        step();
        watch();
    }
    touchUp(w() / 2, h() / 2);
    watch();
    eng::Sprite* target = c.high ? second : first;
    ASSERT_TRUE(stepUntil([&] { return g->getLastFloor() == target && !g->isJumping(); }, 120, [&] { watch(); }));
    watch();
    EXPECT_EQ(audio().effectCount("swipe.wav"), c.high ? 1 : 0) << "the push of a high jump";
    EXPECT_EQ(g->getScore(), c.high ? 1 : 0);
    EXPECT_EQ(g->getScoreLabel()->getString(), c.high ? "1" : "0");
    EXPECT_EQ(solidSeen, c.high);
    if (c.high) {
        // Pushed at 2000 after 0.2 s of the rise, stepped 60 times a second: well above the next floor.
        EXPECT_NEAR(top - restY, 635, 10);
        EXPECT_NEAR(vy(), 600, 1e-3) << "a new floor: the small bounce";
        // The tower scrolls down one floor: after 0.4 s, over 0.4 s; a sixth floor is added on top.
        const float worldY = g->getWorldNode()->getPositionY();
        step(24);
        EXPECT_NEAR(g->getWorldNode()->getPositionY(), worldY, 1e-3);
        step(25);
        EXPECT_NEAR(g->getWorldNode()->getPositionY(), -h() / 4, 1e-2);
        auto floors = g->getFloors();
        ASSERT_EQ(floors.size(), 6u);
        EXPECT_NEAR(floors.back().node->getPositionY(), h() / 3 + 5 * h() / 4, 1e-2);
        EXPECT_NEAR(g->getNextFloorY(), h() / 3 + 6 * h() / 4, 1e-2);
    } else {
        EXPECT_NEAR(top - restY, 309, 10) << "1800 against gravity 5000, stepped 60 times a second";
        EXPECT_EQ(vy(), 0) << "back on the floor it left: it stops";
        step(30);
        EXPECT_TRUE(resting());
        EXPECT_EQ(g->getWorldNode()->getPositionY(), 0);
        EXPECT_EQ(g->getFloors().size(), 5u);
    }
}

INSTANTIATE_TEST_SUITE_P(Holds, DragonBallHoldTest,
                         testing::Values(Hold{"short tap", 1, false}, Hold{"held exactly 0.2 s", 12, false},
                                         Hold{"held one frame longer", 13, true}),
                         RowName());

TEST_F(DragonBallGameSceneTest, ASecondFingerNeitherEndsNorRestartsTheHoldOfTheFirst) {
    Game* g = playToRest();
    ASSERT_NE(g, nullptr);
    eng::Sprite* second = g->getFloors()[1].node.get();
    touchDown(w() / 2, h() / 2);  // frame 1 of the hold
    step(2);
    touchDown(w() / 4, h() / 2, 1);
    touchUp(w() / 4, h() / 2, 1);
    EXPECT_TRUE(g->isHolding()) << "the other finger's lift is not this one's";
    EXPECT_TRUE(g->isTouchDown());
    step(8);  // 13 frames held: over 0.2 s
    EXPECT_TRUE(g->isHighJump());
    touchUp(w() / 2, h() / 2);
    ASSERT_TRUE(
        stepUntil([&] { return g->getLastFloor() == second && !g->isJumping(); }, 120, [&] { disarmDragons(); }));
    EXPECT_EQ(g->getScore(), 1);
    // A finger the system cancels (the window lost the focus) holds nothing and leaves the next one free.
    touchDown(w() / 2, h() / 2, 2);
    touchCancel(w() / 2, h() / 2, 2);
    EXPECT_FALSE(g->isTouchDown());
    touchDown(w() / 2, h() / 2, 3);
    EXPECT_TRUE(g->isTouchDown());
}

namespace {
struct PressFrame {
    const char* name;
    int wait;
};

class DragonBallPressTest : public DragonBallGameSceneTest, public testing::WithParamInterface<PressFrame> {};
}  // namespace

TEST_P(DragonBallPressTest, PressFromRestStartsOneJumpOnAnyFrame) {
    // At rest the ball touches its floor anew every other step; a press on either kind of frame jumps once.
    const int wait = GetParam().wait;
    Game* g = playToRest();
    ASSERT_NE(g, nullptr);
    step(30 + wait);
    const float restY = ball()->getPositionY();
    touchDown(w() / 2, h() / 2);
    step(2);
    EXPECT_EQ(audio().effectCount("slide.wav"), 1);
    // 1800 less one frame of gravity per frame, from the frame the finger landed.
    const float g1 = 5000 * kFrame;
    EXPECT_NEAR(ball()->getPositionY() - restY, (3 * 1800 - 6 * g1) * kFrame, 2);
    EXPECT_NEAR(vy(), 1800 - 3 * g1, 1);
    touchUp(w() / 2, h() / 2);
}

INSTANTIATE_TEST_SUITE_P(Frames, DragonBallPressTest,
                         testing::Values(PressFrame{"AtOnce", 0}, PressFrame{"AFrameLater", 1}), RowName());

TEST_F(DragonBallGameSceneTest, HeldFingerClimbsAFloorAtEveryLandingAsTheTowerGrows) {
    Game* g = play();
    ASSERT_NE(g, nullptr);
    settle();
    logs().clear();

    // Every floor that appears, in the order added, with its dragon (if any).
    struct Seen {
        eng::Ref<eng::Sprite> floor, dragon;
        float y;
        bool hasDragon;
    };
    std::vector<Seen> seen;
    auto record = [&] {
        for (const Game::Floor& f : g->getFloors()) {
            eng::Sprite* n = f.node.get();
            if (std::any_of(seen.begin(), seen.end(), [&](const Seen& s) { return s.floor.get() == n; })) continue;
            seen.push_back({eng::Ref<eng::Sprite>(n), f.dragon, n->getPositionY(), f.dragon.get() != nullptr});
        }
    };
    record();
    ASSERT_EQ(seen.size(), 5u);

    touchDown(w() / 2, h() / 2);
    int landings = 0;
    eng::Node* last = g->getLastFloor();
    ASSERT_TRUE(stepUntil([&] { return g->getScore() >= 16; }, 60 * 40,
                          [&] {
                              disarmDragons();
                              record();
                              if (g->getLastFloor() != last) {
                                  // Straight onto the floor above, one point per landing, and at once the next jump.
                                  ++landings;
                                  EXPECT_NEAR(g->getLastFloor()->getPositionY(), last->getPositionY() + h() / 4, 31);
                                  EXPECT_EQ(g->getScore(), landings);
                                  EXPECT_TRUE(g->isJumping());
                                  EXPECT_NEAR(vy(), 1800, 1e-3);
                                  last = g->getLastFloor();
                              }
                          }));
    record();
    touchUp(w() / 2, h() / 2);
    ASSERT_TRUE(stepUntil([&] { return resting(); }, 180, [&] { record(); }));
    stepSeconds(1);
    record();
    ASSERT_FALSE(g->isGameOver());
    const int score = g->getScore();
    EXPECT_GE(score, 16);
    EXPECT_EQ(audio().effectCount("slide.wav"), 1 + score) << "one jump to start, then one at every landing";
    EXPECT_EQ(audio().effectCount("swipe.wav"), score);

    // One new floor per point, a quarter screen above the last; the tower has scrolled down a quarter screen
    // per point.
    ASSERT_EQ(static_cast<int>(seen.size()), 5 + score);
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_NEAR(seen[i].y, h() / 3 + static_cast<float>(i) * h() / 4, 1e-2) << "floor " << i + 1;
    const float worldY = g->getWorldNode()->getPositionY();
    EXPECT_NEAR(worldY, -static_cast<float>(score) * h() / 4, 0.05);

    // Dragons everywhere but on floors 1, 3, 6, 10, 15, 21.
    std::vector<int> free;
    for (size_t i = 0; i < 21; ++i)
        if (!seen[i].hasDragon) free.push_back(static_cast<int>(i) + 1);
    EXPECT_EQ(free, (std::vector<int>{1, 3, 6, 10, 15, 21}));

    // What fell more than a quarter screen below the bottom edge is gone, one log line each; the rest is there.
    int gone = 0;
    auto check = [&](const eng::Ref<eng::Sprite>& node, float localY, const std::string& what) {
        const bool below = localY + worldY < -h() / 4;
        EXPECT_EQ(node.get() == nullptr, below) << what;
        gone += below;
    };
    for (size_t i = 0; i < seen.size(); ++i) {
        check(seen[i].floor, seen[i].y, "floor " + std::to_string(i + 1));
        if (seen[i].hasDragon && seen[i].dragon.get()) {
            EXPECT_GE(seen[i].dragon->getPositionY() + worldY, -h() / 4) << "dragon of floor " << i + 1;
        }
    }
    int dragonsGone = 0;
    for (const Seen& s : seen) dragonsGone += s.hasDragon && !s.dragon.get();
    EXPECT_GE(gone, 12);
    EXPECT_EQ(static_cast<int>(logs().count("node removed")), gone + dragonsGone);
    for (eng::Node* child : g->getWorldNode()->getChildren()) EXPECT_GE(child->getPositionY() + worldY, -h() / 4);
    EXPECT_NE(ball(), nullptr);
}

namespace {
struct AirTouch {
    const char* name;
    bool heldIntoLanding;
};

class DragonBallAirTouchTest : public DragonBallGameSceneTest, public testing::WithParamInterface<AirTouch> {};
}  // namespace

TEST_P(DragonBallAirTouchTest, TouchInTheAirOnlyArmsTheNextLanding) {
    const AirTouch& c = GetParam();
    Game* g = playToRest();
    ASSERT_NE(g, nullptr);
    eng::Node* first = g->getLastFloor();
    tap(w() / 2, h() / 2);
    ASSERT_EQ(audio().effectCount("slide.wav"), 1);
    step(8);
    ASSERT_TRUE(g->isJumping());

    // A finger landing in mid-air starts nothing: gravity alone changes the ball's speed.
    const float before = vy();
    touchDown(w() / 2, h() / 2);
    EXPECT_NEAR(vy(), before - 5000 * kFrame, 1);
    EXPECT_EQ(audio().effectCount("slide.wav"), 1);
    EXPECT_TRUE(g->isTouchDown());
    EXPECT_FALSE(g->isHolding());
    if (!c.heldIntoLanding) touchUp(w() / 2, h() / 2);

    ASSERT_TRUE(stepUntil([&] { return vy() == 0 || std::fabs(vy() - 1800) < 1e-3f; }, 60, [&] { disarmDragons(); }));
    EXPECT_EQ(g->getLastFloor(), first);
    EXPECT_EQ(g->isJumping(), c.heldIntoLanding);
    EXPECT_EQ(audio().effectCount("slide.wav"), c.heldIntoLanding ? 2 : 1);
    if (c.heldIntoLanding) {
        EXPECT_NEAR(vy(), 1800, 1e-3) << "the landing starts the next jump";
        touchUp(w() / 2, h() / 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Touches, DragonBallAirTouchTest,
                         testing::Values(AirTouch{"lifted before the landing", false},
                                         AirTouch{"held into the landing", true}),
                         RowName());

TEST_F(DragonBallGameSceneTest, RollsFourteenUnitsAFrameEightInTheAirAndEachEdgeTurnAddsASpin) {
    Game* g = play();
    ASSERT_NE(g, nullptr);
    settle();
    eng::Sprite* b = ball();
    const float r = radius();

    // Spins started so far, in units of 720 degrees a second, clockwise positive; the start's one spin.
    int spins = 1;
    bool turnedRight = false, turnedLeft = false;
    const int tapDown = 150, tapUp = 156;
    for (int i = 0; i < 60 * 5; ++i) {
        disarmDragons();
        const eng::Vec2 p = b->getPosition();
        const float rot = b->getRotation();
        const float move = g->getLastRollStep();
        const bool jumpingAtUpdate = g->isJumping() || i == tapDown;
        if (i == tapDown)
            touchDown(w() / 2, h() / 2);
        else if (i == tapUp)
            touchUp(w() / 2, h() / 2);
        else
            step();
        // The move the last update started, and the spins running before this frame.
        EXPECT_NEAR(b->getPositionX() - p.x, move, 1e-3) << "frame " << i;
        EXPECT_NEAR(b->getRotation() - rot, 12.0f * static_cast<float>(spins), 0.05) << "frame " << i;
        EXPECT_NEAR(std::fabs(g->getLastRollStep()), jumpingAtUpdate ? 8 : 14, 1e-6) << "frame " << i;
        // This frame's update saw the ball after its move; beyond an edge it started one more spin.
        const float x = b->getPositionX();
        const int added = (x > w() - r ? -1 : 0) + (x < r ? 1 : 0);
        spins += added;
        turnedRight |= added < 0;
        turnedLeft |= added > 0;
        EXPECT_GE(x, r - 14 * 3);
        EXPECT_LE(x, w() - r + 14 * 3);
    }
    EXPECT_TRUE(turnedRight);
    EXPECT_TRUE(turnedLeft);
}

namespace {
struct DragonDraw {
    const char* name;
    std::vector<int> draws;  // r1, r2, r3
    bool tinted;
    eng::Color3B tint;
    float crossingSeconds;
    bool fromLeft;
};

class DragonBallDragonTest : public DragonBallGameSceneTest, public testing::WithParamInterface<DragonDraw> {};
}  // namespace

TEST_P(DragonBallDragonTest, DragonDrawsGiveColourSpeedAndStartingEnd) {
    const DragonDraw& c = GetParam();
    eng::Director::instance().reset();
    runScene(Game::createScene());
    scriptRandom(c.draws);
    tapNode(findByName("play"));
    Game* g = game();
    ASSERT_NE(g, nullptr);
    eng::Sprite* d = g->getFloors()[1].dragon.get();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->getColor(), c.tint);
    const float dw = d->getContentSize().width;
    const float leftX = dw / 2, rightX = w() - dw / 2;
    // Play's frame has already walked it one frame from its end.
    const float frameWalk = (rightX - leftX) / c.crossingSeconds * kFrame;
    EXPECT_NEAR(d->getPositionX(), c.fromLeft ? leftX + frameWalk : rightX - frameWalk, 1e-2);

    // It walks to the far end in T seconds and back in T more, facing the way it goes.
    const int crossing = static_cast<int>(std::lround(c.crossingSeconds * 60));
    std::vector<float> xs{d->getPositionX()};
    std::vector<bool> facingLeft{d->isFlippedX()};
    std::vector<std::string> pictures{pictureOf(d)};
    for (int f = 1; f <= 2 * crossing + 2; ++f) {
        step();
        xs.push_back(d->getPositionX());
        facingLeft.push_back(d->isFlippedX());
        pictures.push_back(pictureOf(d));
    }
    // Meanwhile its legs go round: the four walking pictures in turn, 0.125 s (7 or 8 frames) each.
    std::vector<std::pair<std::string, int>> runs;
    for (const std::string& p : pictures) {
        if (runs.empty() || runs.back().first != p) runs.push_back({p, 0});
        ++runs.back().second;
    }
    ASSERT_GT(runs.size(), 8u);
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].first, "dbdragon" + std::to_string(i % 4 + 1) + ".png") << "run " << i;
        if (i > 0 && i + 1 < runs.size()) {
            EXPECT_GE(runs[i].second, 7) << "run " << i;
            EXPECT_LE(runs[i].second, 8) << "run " << i;
        }
    }
    const float far = c.fromLeft ? rightX : leftX, near = c.fromLeft ? leftX : rightX;
    int arrivedFar = -1, arrivedBack = -1;
    for (size_t f = 1; f < xs.size(); ++f) {
        const bool atAnEnd = std::fabs(xs[f] - leftX) < frameWalk || std::fabs(xs[f] - rightX) < frameWalk;
        if (!atAnEnd) {
            EXPECT_EQ(facingLeft[f], xs[f] < xs[f - 1]) << "frame " << f;
        }
        if (arrivedFar < 0 && std::fabs(xs[f] - far) < 1e-2f) arrivedFar = static_cast<int>(f);
        if (arrivedFar >= 0 && arrivedBack < 0 && std::fabs(xs[f] - near) < 1e-2f) arrivedBack = static_cast<int>(f);
    }
    EXPECT_NEAR(arrivedFar, crossing, 1);
    EXPECT_NEAR(arrivedBack, 2 * crossing, 1);
}

INSTANTIATE_TEST_SUITE_P(Draws, DragonBallDragonTest,
                         testing::Values(DragonDraw{"class 1: red", {1, 10, 4}, true, {255, 0, 0}, 1.5f, true},
                                         DragonDraw{"class 2: yellow", {7, 5, 3}, true, {255, 255, 0}, 2, false},
                                         DragonDraw{"class 5: blue", {3, 2, 0}, true, {0, 0, 255}, 3, true},
                                         DragonDraw{"class 6: green", {4, 7, 9}, true, {0, 255, 0}, 4, false},
                                         DragonDraw{
                                             "class 8: its own colours", {9, 14, 2}, false, {255, 255, 255}, 4, true}),
                         RowName());

TEST_F(DragonBallGameSceneTest, BackgroundIsTheOneSeedingAndPlayDrawsOnFromIt) {
    const double second = kClockStart + 12345;
    setClock(second);
    // The draws the seeding gives, worked out beforehand.
    eng::Random::seed(static_cast<unsigned>(second));
    std::vector<int> draws;
    for (int i = 0; i < 10; ++i) draws.push_back(eng::Random::next());

    runScene(Game::createScene());
    EXPECT_EQ(eng::Random::lastSeed(), static_cast<unsigned>(second));
    const std::string background = "dragonballbg" + std::to_string(draws[0] % 4 + 1) + ".png";
    eng::Sprite* bg = findSprite(background);
    ASSERT_NE(bg, nullptr) << background;
    EXPECT_EQ(bg->getLocalZOrder(), 1);
    EXPECT_EQ(bg->getPosition(), eng::Vec2(w() / 2, h() / 2));

    // The three dragons of the first five floors take the next nine draws, two for the colour, one for the end.
    tapNode(findByName("play"));
    Game* g = game();
    ASSERT_NE(g, nullptr);
    auto floors = g->getFloors();
    size_t next = 1;
    for (size_t i : {1u, 3u, 4u}) {
        SCOPED_TRACE("floor " + std::to_string(i + 1));
        eng::Sprite* d = floors[i].dragon.get();
        ASSERT_NE(d, nullptr);
        const Game::SpeedClass sc = Game::speedClass(draws[next] % 5 + draws[next + 1] % 5);
        EXPECT_EQ(d->getColor(), sc.tinted ? sc.tint : eng::Color3B::WHITE);
        EXPECT_FLOAT_EQ(floors[i].crossingSeconds, sc.crossingSeconds);
        const float dw = d->getContentSize().width;
        const float frameWalk = (w() - dw) / sc.crossingSeconds * kFrame;
        EXPECT_NEAR(d->getPositionX(), draws[next + 2] % 2 == 0 ? dw / 2 + frameWalk : w() - dw / 2 - frameWalk, 1e-2);
        next += 3;
    }
}

namespace {
struct CloudDraw {
    const char* name;
    std::vector<int> draws;  // r1..r6
    float scale;
    int heightStep;
    int speedStep;
    const char* picture;
    bool fromLeft;
};

class DragonBallCloudTest : public DragonBallGameSceneTest, public testing::WithParamInterface<CloudDraw> {};
}  // namespace

TEST_P(DragonBallCloudTest, CloudsDriftAcrossEveryTwoSeconds) {
    const CloudDraw& c = GetParam();
    eng::Director::instance().reset();
    Game* g = play();
    ASSERT_NE(g, nullptr);
    scriptRandom(c.draws);
    // Two seconds of play, then the first cloud; none before.
    step(118);
    EXPECT_TRUE(clouds().empty());
    ASSERT_TRUE(stepUntil([&] { return !clouds().empty(); }, 4));
    eng::Node* cloud = clouds().front();
    auto* sprite = dynamic_cast<eng::Sprite*>(cloud);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(pictureOf(sprite), c.picture);
    EXPECT_FLOAT_EQ(cloud->getScale(), c.scale);
    EXPECT_NEAR(cloud->getPositionY(), static_cast<float>(c.heightStep) * (h() - 600) / 30 + 300, 1e-3);
    EXPECT_NEAR(cloud->getPositionX(), c.fromLeft ? -w() / 4 : 5 * w() / 4, 1e-3);
    EXPECT_EQ(sprite->isFlippedX(), !c.fromLeft);

    // 3w/2 in 20/v seconds, then gone; the next cloud two seconds after the first.
    const float x0 = cloud->getPositionX();
    step();
    const float seconds = 20.0f / static_cast<float>(c.speedStep);
    EXPECT_NEAR(cloud->getPositionX() - x0, (c.fromLeft ? 1 : -1) * 3 * w() / 2 / seconds * kFrame, 1e-2);
    eng::Ref<eng::Node> ref(cloud);
    step(118);
    EXPECT_EQ(clouds().size(), 1u);
    step(2);
    EXPECT_EQ(clouds().size(), 2u);
    stepUntil([&] { return ref.get() == nullptr; }, static_cast<int>(seconds * 60) + 2, [&] { disarmDragons(); });
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_GE(g->getWorldNode()->getChildrenCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Draws, DragonBallCloudTest,
    testing::Values(
        CloudDraw{"smallest, lowest, slowest, from the left", {0, 0, 0, 0, 0, 0}, 0.6f, 1, 1, "dbcloud1.png", true},
        CloudDraw{
            "largest, highest, fastest, from the right", {2, 14, 14, 2, 2, 1}, 1.0f, 29, 3, "dbcloud3.png", false},
        CloudDraw{"middle", {4, 22, 26, 4, 4, 8}, 0.8f, 19, 2, "dbcloud2.png", true}),
    RowName());

TEST_F(DragonBallGameSceneTest, DragonCatchSmokesFadesShakesAndHandsOver) {
    Game* g = play();
    ASSERT_NE(g, nullptr);
    // A held finger climbs until a dragon gets in the way.
    touchDown(w() / 2, h() / 2);
    ASSERT_TRUE(stepUntil([&] { return audio().effectCount("hit.wav") > 0; }, 60 * 60));
    EXPECT_TRUE(g->isGameOver());
    eng::Ref<eng::Sprite> b(ball());
    ASSERT_NE(b.get(), nullptr);
    const int32_t scoreAtCatch = g->getScore();
    eng::PhysicsBody* body = b->getPhysicsBody();
    const eng::Vec2 caughtAt = body->getPosition();

    // The smoke puff where the ball was, in the layer above the tower.
    auto puffs = findAll([](eng::Node* n) { return pictureOf(n) == "sfsmoke1.png"; });
    ASSERT_EQ(puffs.size(), 1u);
    EXPECT_EQ(puffs.front()->getParent(), g);
    EXPECT_EQ(puffs.front()->getLocalZOrder(), 13);
    EXPECT_NEAR(puffs.front()->getPositionX(), caughtAt.x, 1e-2);
    EXPECT_NEAR(puffs.front()->getPositionY(), caughtAt.y, 1e-2);

    // The ball stops where it is and only fades: no roll, no spin, no gravity.
    EXPECT_EQ(b->getNumberOfRunningActions(), 1u);
    EXPECT_FALSE(body->isGravityEnabled());
    EXPECT_EQ(body->getVelocity(), eng::Vec2(0, 0));
    const eng::Vec2 at = b->getPosition();
    const float rotation = b->getRotation();
    int frames = 0;
    touchUp(w() / 2, h() / 2);
    ++frames;

    // Touches do nothing now.
    const int slides = audio().effectCount("slide.wav");
    tap(w() / 2, h() / 2);
    frames += 2;
    EXPECT_EQ(audio().effectCount("slide.wav"), slides);
    EXPECT_EQ(body->getVelocity(), eng::Vec2(0, 0));
    EXPECT_EQ(b->getPosition(), at);
    EXPECT_EQ(b->getRotation(), rotation);
    EXPECT_LT(b->getOpacity(), 255);

    // Nor do further contacts: the ball put onto another dragon, then onto a solid floor it has not landed on.
    eng::Sprite* other = nullptr;
    eng::Sprite* floor = nullptr;
    for (const Game::Floor& f : g->getFloors()) {
        if (eng::Sprite* d = f.dragon.get(); d && std::fabs(d->getPositionY() - at.y) > 200) other = d;
        if (f.node->getPhysicsBody() && f.node.get() != g->getLastFloor() && !floor) floor = f.node.get();
    }
    ASSERT_NE(other, nullptr);
    b->setPosition(other->getPosition());
    step();
    ++frames;
    EXPECT_EQ(audio().effectCount("hit.wav"), 1);
    EXPECT_EQ(smokePuffs(), 1);
    if (floor) {
        b->setPosition(floor->getPositionX(), floor->getPositionY() + radius() / 2);
        step();
        ++frames;
        EXPECT_EQ(floor->getNumberOfRunningActions(), 0u) << "no give";
        EXPECT_EQ(g->getScore(), scoreAtCatch);
        EXPECT_EQ(body->getVelocity(), eng::Vec2(0, 0));
    }
    // A second shake would push the tower further than 10 units to the side.
    float furthest = 0;
    while (frames < 30) {
        step();
        ++frames;
        furthest = std::max(furthest, std::fabs(g->getWorldNode()->getPositionX()));
    }
    EXPECT_EQ(b.get(), nullptr) << "faded out and removed after 0.2 s";
    EXPECT_EQ(smokePuffs(), 0) << "four frames of 0.1 s";
    EXPECT_LE(furthest, 10 + 1e-3);
    EXPECT_NEAR(g->getWorldNode()->getPositionX(), 0, 1e-3) << "the shake is over after 0.3 s";

    // The results screen comes 1.1 s (66 frames) after the catch, with game 3 and the score.
    step(64 - frames);
    EXPECT_FALSE(eng::Director::instance().isInTransition());
    step(4);
    EXPECT_TRUE(eng::Director::instance().isInTransition());
    finishTransition();
    EXPECT_EQ(StandInScreens::showing(), ScreenRequest::results(3, scoreAtCatch));
    EXPECT_EQ(StandInScreens::requests().size(), 1u) << "the results screen is requested once";
}

}  // namespace octotap
