// The physics world as the games use it, driven through the director's frames: which pairs report and
// which push, bodies that follow their nodes (moving parents, actions, scale changes), bodies that carry
// their nodes, fast launches through thin strips, and contact callbacks that change the tree mid-step.

#include "engine/base/LogCapture.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/RowName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace eng;

namespace {

// Runs small scenes with a physics world through the director and checks which contacts are
// reported and where the nodes end up. runPhysicsScene builds the world and attaches a listener
// that records each begun contact by node name and category; addBox fills the scene with named,
// centred boxes; frames steps it at 1/60 s. runPhysicsScene has to come first, because world()
// reads the scene it stores. Expected positions are worked out in design units from the box edges,
// speeds and gravity. The last test looks at bodies alone, with no scene.
constexpr uint32_t kAll = 0xFFFFFFFFu;

// The field order matters, since tests fill it with bare brace lists: {1, 2, 0} is category 1,
// testing 2, colliding with nothing, still dynamic and under gravity. The defaults are those of a
// plain PhysicsBody.
struct BodySpec {
    uint32_t category = kAll, contactTest = 0, collision = kAll;
    bool dynamic = true, gravity = true;
};

// Copies of names and masks, not pointers, because a callback may remove a node before the test
// looks at the record. Which body comes as a or b isn't fixed.
struct Contact {
    std::string a, b;
    uint32_t categoryA, categoryB;
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& d = Director::instance();
        d.reset();
        // Frame and design size are equal, so one design unit is one pixel.
        d.setFrameSize(1536, 2048);
        d.setDesignResolutionSize(1536, 2048);
    }
    // The listener's lambdas capture the fixture, so the director is reset while the fixture still
    // exists.
    void TearDown() override { Director::instance().reset(); }

    /// Runs a new physics scene and listens to its contacts (listener attached to the scene).
    Scene* runPhysicsScene(Vec2 gravity, int substeps = 1) {
        auto s = Scene::createWithPhysics();
        // The plain pointer is taken before ownership moves to the director; scene_ never keeps
        // the scene alive.
        scene_ = s.get();
        world()->setGravity(gravity);
        world()->setSubsteps(substeps);
        Director::instance().runWithScene(std::move(s));
        auto l = PhysicsContactListener::create();
        l->onContactBegin = [this](PhysicsContact& c) {
            begins_.push_back({c.getBodyA()->getNode()->getName(), c.getBodyB()->getNode()->getName(),
                               c.getShapeA()->getCategoryBitmask(), c.getShapeB()->getCategoryBitmask()});
            // The result tells the world whether the pair may push. The member is read at each
            // contact, so a test can still change it after runPhysicsScene.
            return acceptContacts_;
        };
        l->onContactSeparate = [this](PhysicsContact&) { ++separations_; };
        world()->addContactListener(scene_, std::move(l));
        return scene_;
    }
    // Valid only after runPhysicsScene and while that scene lives; before it, scene_ is null.
    PhysicsWorld* world() const { return scene_->getPhysicsWorld(); }

    /// A node whose picture is `size` units, centred on `pos` in `parent`, carrying a box body of that size.
    static Node* addBox(Node* parent, const std::string& name, Vec2 pos, Size size, const BodySpec& setup) {
        auto n = Node::create();
        n->setName(name);
        n->setContentSize(size);
        // With the anchor in the middle, the position is also the body's centre, so an edge lies
        // at the position plus or minus half the size: a box 60 wide at x = 600 ends at 630.
        n->setAnchorPoint({0.5f, 0.5f});
        n->setPosition(pos);
        auto body = PhysicsBody::createBox(size);
        body->setCategoryBitmask(setup.category);
        body->setContactTestBitmask(setup.contactTest);
        body->setCollisionBitmask(setup.collision);
        body->setDynamic(setup.dynamic);
        body->setGravityEnable(setup.gravity);
        // The body is fully configured before it is attached, and the node joins its parent last.
        // The parent then owns the node and the caller gets a plain pointer.
        n->setPhysicsBody(std::move(body));
        return parent->addChild(std::move(n));
    }
    static void frames(int n) {
        // A fixed step independent of the real clock: 60 frames are exactly one second of
        // simulation.
        for (int i = 0; i < n; ++i) Director::instance().drawFrame(1 / 60.f);
    }
    // Counts the pair in either order, since the world may hand over the bodies either way round.
    size_t beginsBetween(const std::string& x, const std::string& y) const {
        return static_cast<size_t>(std::count_if(begins_.begin(), begins_.end(), [&](const Contact& c) {
            return (c.a == x && c.b == y) || (c.a == y && c.b == x);
        }));
    }

    Scene* scene_ = nullptr;
    std::vector<Contact> begins_;
    // Counts the partings of all reported pairs, whatever their names.
    int separations_ = 0;
    bool acceptContacts_ = true;
};

// --- which pairs report, which push ---

struct FilterCase {
    const char* name;
    BodySpec mover, wall;
    bool reported, pushed;
};

// Joins the fixture with WithParamInterface instead of TestWithParam, because PhysicsTest already
// derives from testing::Test and a second copy of that base would be ambiguous.
class PhysicsFilterTest : public PhysicsTest, public ::testing::WithParamInterface<FilterCase> {};

// A pair is reported only if each body's contactTest mask contains the other's category, and
// pushes only if each collision mask does. The two decisions are independent.
TEST_P(PhysicsFilterTest, ReportsAndPushesOnlyWhenBothMasksAgree) {
    const FilterCase& c = GetParam();
    Scene* scene = runPhysicsScene({0, 0});
    BodySpec wallSpec = c.wall;
    // The rows leave both bodies dynamic, so the wall is made immovable here on a copy of the
    // constant parameter.
    wallSpec.dynamic = false;
    addBox(scene, "wall", {800, 1000}, {40, 400}, wallSpec);
    Node* mover = addBox(scene, "mover", {600, 1000}, {60, 60}, c.mover);
    mover->getPhysicsBody()->setVelocity({600, 0});

    frames(60);  // 1 s: 600 units, the wall is 150 units ahead

    EXPECT_EQ(beginsBetween("mover", "wall"), c.reported ? 1u : 0u);
    // Whether it bounces back or passes through, the mover is clear of the wall within the second,
    // so each begin has its one separation.
    EXPECT_EQ(separations_, c.reported ? 1 : 0) << "a reported pair that parts again reports the separation";
    if (c.reported) {
        // The categories must belong to the right bodies, so they are picked by name instead of by
        // position in the record.
        const Contact& k = begins_.front();
        uint32_t moverCat = k.a == "mover" ? k.categoryA : k.categoryB;
        uint32_t wallCat = k.a == "mover" ? k.categoryB : k.categoryA;
        EXPECT_EQ(moverCat, c.mover.category);
        EXPECT_EQ(wallCat, c.wall.category);
    }
    // On touching the wall the mover's centre is at 780 - 30 = 750, so a pushed one stays below
    // 760. An unhindered one covers 600 units and ends near 1200.
    if (c.pushed)
        EXPECT_LT(mover->getPositionX(), 760) << "the mover should bounce off the wall";
    else
        EXPECT_GT(mover->getPositionX(), 1100) << "the mover should pass through the wall at full speed";
}

// In ReportOnly, 2 matches the wall's category and 1 the mover's, so the contact is reported,
// while both collision masks of 0 prevent a push. In the Only rows one side agrees and the other
// has 0, which is not enough. In the last row 4 and 8 match neither category.
INSTANTIATE_TEST_SUITE_P(
    Masks, PhysicsFilterTest,
    ::testing::Values(FilterCase{"DefaultsPushWithoutReporting", {}, {}, false, true},
                      FilterCase{"ReportOnly", {1, 2, 0}, {2, 1, 0}, true, false},
                      FilterCase{"ReportAndPush", {1, 2, 2}, {2, 1, 1}, true, true},
                      FilterCase{"AllBitsEverywhereReportAndPush", {kAll, kAll, kAll}, {kAll, kAll, kAll}, true, true},
                      FilterCase{"OnlyMoverTestsTheWall", {1, 2, 0}, {2, 0, 0}, false, false},
                      FilterCase{"OnlyWallTestsTheMover", {1, 0, 0}, {2, 1, 0}, false, false},
                      FilterCase{"OnlyMoverCollidesWithTheWall", {1, 0, 2}, {2, 0, 0}, false, false},
                      FilterCase{"OnlyWallCollidesWithTheMover", {1, 0, 0}, {2, 0, 1}, false, false},
                      FilterCase{"MoverWithCollisionZeroPassesThrough", {kAll, 0, 0}, {kAll, 0, kAll}, false, false},
                      FilterCase{"MasksMissTheOtherCategory", {1, 4, 4}, {2, 8, 8}, false, false}),
    RowName());

// --- falling onto the ground ---

struct FallCase {
    const char* name;
    uint32_t collision;
    bool rests;
};

class PhysicsFallTest : public PhysicsTest, public ::testing::WithParamInterface<FallCase> {};

// The games that fall under gravity run 5 substeps; at one substep a resting body under 5,000 units/s²
// trembles by about a unit.
TEST_P(PhysicsFallTest, DynamicBodyRestsOnCollidingGroundOrFallsThrough) {
    Scene* scene = runPhysicsScene({0, -5000}, 5);
    addBox(scene, "ground", {768, 200}, {1536, 100}, {.dynamic = false});  // top edge at y = 250
    BodySpec setup;
    setup.collision = GetParam().collision;
    // The bottom edge starts at 740 and has 490 units to fall, which takes about 0.44 s; the 120
    // frames leave some 1.5 s for the bounces to die down.
    Node* box = addBox(scene, "box", {768, 800}, {60, 120}, setup);

    frames(120);

    if (GetParam().rests) {
        EXPECT_NEAR(box->getPositionY(), 310, 3) << "its bottom edge should lie on the ground's top edge";
        EXPECT_NEAR(box->getPositionX(), 768, 1);
        // Height alone could be right by chance in the middle of a bounce, so the speed has to be
        // near zero as well.
        EXPECT_LT(box->getPhysicsBody()->getVelocity().length(), 5);
    } else {
        // Two seconds of free fall cover about 10,000 units, far past the ground and below zero.
        EXPECT_LT(box->getPositionY(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Ground, PhysicsFallTest,
                         ::testing::Values(FallCase{"CollidingBodyRests", kAll, true},
                                           FallCase{"CollisionZeroFallsThrough", 0, false}),
                         RowName());

// --- rotation carried back to the node ---

class PhysicsRotationTest : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PhysicsRotationTest, BoxTippingOffALedgeTurnsItsNodeUnlessLocked) {
    bool rotationEnabled = GetParam();
    Scene* scene = runPhysicsScene({0, -5000});
    addBox(scene, "ledge", {500, 500}, {400, 40}, {.dynamic = false});  // right edge x = 700, top y = 520
    Node* box = addBox(scene, "box", {730, 580}, {100, 100}, {});       // centre 30 units past the edge
    // The box overlaps the ledge by only 20 units and its centre of mass hangs beyond the edge, so
    // it must turn unless rotation is locked.
    box->getPhysicsBody()->setRotationEnable(rotationEnabled);

    frames(30);

    // The locked case is compared exactly: not even a small rotation may reach the node.
    if (rotationEnabled)
        EXPECT_GT(box->getRotation(), 20) << "it should tip clockwise over the edge";
    else
        EXPECT_EQ(box->getRotation(), 0);
}

// The parameter is a plain bool without a name field, so a lambda names the rows.
INSTANTIATE_TEST_SUITE_P(Lock, PhysicsRotationTest, ::testing::Values(true, false),
                         [](const auto& row) { return std::string(row.param ? "Free" : "Locked"); });

// --- bodies follow their nodes ---

class PhysicsFollowTest : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PhysicsFollowTest, BodyFollowsItsNodeWhileAnActionMovesTheParent) {
    Scene* scene = runPhysicsScene({0, 0});
    auto holder = Node::create();
    Node* parent = scene->addChild(std::move(holder));
    // The collision mask is 0, so the contact is reported but moves neither box, and gravity is
    // off. Only the parent's motion can bring the two together.
    Node* rider = addBox(parent, "rider", {300, 1000}, {100, 100}, {1, 2, 0, GetParam(), false});
    // The probe is dynamic in both rows, so the pair has one dynamic body even when the rider
    // isn't.
    addBox(scene, "probe", {900, 1000}, {40, 40}, {2, 1, 0, true, false});
    parent->runAction(MoveBy::create(1.0f, {600, 0}));

    float parentXAtContact = -1;
    // Goes frame by frame and stops at the first contact, so the parent's position is caught
    // within a frame of it. The parent moves 10 units a frame, which the tolerance of 15 covers.
    for (int i = 0; i < 60 && parentXAtContact < 0; ++i) {
        frames(1);
        if (!begins_.empty()) parentXAtContact = parent->getPositionX();
    }

    // Edges meet when the parent has moved 900 - 20 - 50 - 300 = 530 units.
    ASSERT_EQ(beginsBetween("rider", "probe"), 1u) << "the rider's body never reached the probe";
    EXPECT_NEAR(parentXAtContact, 530, 15);
    // {50, 50} is the middle of the 100-unit rider in its own space, and so the place where its
    // body should be.
    Vec2 centre = rider->convertToWorldSpace({50, 50});
    EXPECT_NEAR(rider->getPhysicsBody()->getPosition().x, centre.x, 0.01);
    // Following works from node to body here; the parent's motion must not be written into the
    // rider's own position as well.
    EXPECT_NEAR(rider->getPositionX(), 300, 0.01) << "the rider itself stays put in its parent";
}

INSTANTIATE_TEST_SUITE_P(Kind, PhysicsFollowTest, ::testing::Values(false, true),
                         [](const auto& row) { return std::string(row.param ? "Dynamic" : "NotDynamic"); });

// scaleLater is the absolute scale that ScaleTo ends on, not a factor on top of the first one.
struct ScaleCase {
    const char* name;
    float scaleBeforeAttach, scaleLater;
    bool touches;
};

class PhysicsScaleTest : public PhysicsTest, public ::testing::WithParamInterface<ScaleCase> {};

// The shape's size is its built size times the current scale over the scale at attachment. From
// 2.5 to 3.0 that is 100 x 1.2 = 120 units, reaching 560; from 2.5 to 6.25 it is 250 units,
// reaching 625, past the probe's edge at 610.
TEST_P(PhysicsScaleTest, ShapeKeepsItsBuiltSizeAndGrowsWithLaterScaling) {
    const ScaleCase& c = GetParam();
    Scene* scene = runPhysicsScene({0, 0});
    auto n = Node::create();
    n->setName("box");
    n->setContentSize({100, 100});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition({500, 1000});
    // The scale has to be set before setPhysicsBody, since the scale at that moment is what the
    // rows vary. addBox has no place for it, so the node is built by hand.
    n->setScale(c.scaleBeforeAttach);
    auto body = PhysicsBody::createBox({100, 100});
    body->setDynamic(false);
    body->setCategoryBitmask(1);
    body->setContactTestBitmask(2);
    body->setCollisionBitmask(0);
    n->setPhysicsBody(std::move(body));
    Node* box = scene->addChild(std::move(n));
    addBox(scene, "probe", {620, 1000}, {20, 20}, {2, 1, 0, true, false});  // left edge at x = 610

    // Checks the shape before any later scaling: if a scale of 2.5 were applied on attachment, the
    // box would already reach 625 and touch the probe.
    frames(2);
    ASSERT_TRUE(begins_.empty()) << "a 100-unit box centred at 500 reaches 550";
    box->runAction(ScaleTo::create(0.2f, c.scaleLater));
    // The scaling takes 12 frames; the rest give the contact time to be reported.
    frames(20);

    EXPECT_EQ(beginsBetween("box", "probe"), c.touches ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Scale, PhysicsScaleTest,
                         ::testing::Values(ScaleCase{"LaterScalingGrowsTheShape", 1.0f, 2.5f, true},  // reaches 625
                                           ScaleCase{"ScaleBeforeAttachingIsNotApplied", 2.5f, 2.5f,
                                                     false},  // stays at 550
                                           ScaleCase{"LaterScalingCountsFromTheAttachScale", 2.5f, 3.0f, false},  // 560
                                           ScaleCase{"LaterScalingByTheSameRatioTouches", 2.5f, 6.25f, true}),    // 625
                         RowName());

// --- contact callbacks that change the tree ---

TEST_F(PhysicsTest, CallbackRemovesANodeAndCreatesABodyInTheSameStep) {
    Scene* scene = runPhysicsScene({0, 0});
    // The Ref turns false once the node is gone, which makes it possible to check the release
    // without touching a dead pointer.
    Ref<Node> wall(addBox(scene, "wall", {800, 1000}, {40, 1600}, {2, 1, 0, false, false}));
    // The mask 6 is 2 + 4, so the movers report both the wall and the post that is created later.
    Node* low = addBox(scene, "low", {600, 600}, {60, 60}, {1, 6, 0, true, false});
    Node* high = addBox(scene, "high", {600, 1400}, {60, 60}, {1, 6, 0, true, false});
    low->getPhysicsBody()->setVelocity({600, 0});
    high->getPhysicsBody()->setVelocity({600, 0});

    // Both movers reach the wall in the same step; the first callback takes the wall away, so the second
    // event (and every later listener) must not be handed a body that is gone.
    int wallHits = 0, laterListenerCalls = 0;
    Ref<Node> hitter;
    auto first = PhysicsContactListener::create();
    first->onContactBegin = [&](PhysicsContact& c) {
        PhysicsBody* w = c.getBodyA()->getCategoryBitmask() == 2 ? c.getBodyA() : c.getBodyB();
        PhysicsBody* m = w == c.getBodyA() ? c.getBodyB() : c.getBodyA();
        // This listener also hears the later hit on the post. Neither body is then of category 2,
        // so it leaves before counting or removing anything.
        if (w->getCategoryBitmask() != 2) return true;
        ++wallHits;
        // Which of the two movers is reported first isn't fixed, so the test remembers the one it
        // got.
        hitter = eng::Ref(m->getNode());
        w->getNode()->removeFromParent();
        // The post stands at the height of the mover that hit, 800 units from the other mover's
        // path, so only that one can reach it.
        addBox(scene, "post", {1100, m->getNode()->getPositionY()}, {40, 40}, {4, 1, 0, false, false});
        m->setVelocity({1200, 0});
        return true;
    };
    world()->addContactListener(scene, std::move(first));
    auto later = PhysicsContactListener::create();
    later->onContactBegin = [&](PhysicsContact&) {
        ++laterListenerCalls;
        return true;
    };
    Node* laterOwner = scene->addChild(Node::create());
    // Registered after the two scene listeners, so it would be next in line for the event during
    // which the wall disappears.
    world()->addContactListener(laterOwner, std::move(later));

    frames(20);  // the wall is 150 units ahead at 600 units/s: reached after 15 frames
    EXPECT_EQ(wallHits, 1);
    EXPECT_FALSE(wall) << "the removed wall is released at the end of the frame";
    EXPECT_EQ(world()->getBodyCount(), 3u) << "low, high and the new post";
    EXPECT_EQ(begins_.size(), 1u) << "the scene's listener came first and heard only the event before removal";
    EXPECT_EQ(laterListenerCalls, 0);
    ASSERT_TRUE(hitter);

    float hitterX = hitter->getPositionX();
    // Six frames at 1,200 units/s make 120 units; at the old 600 it would be 60.
    frames(6);
    EXPECT_NEAR(hitter->getPositionX() - hitterX, 120, 2) << "the velocity set in the callback is in force";
    // From the wall, the mover has 300 units to the post's left edge at 1080, about 15 frames at
    // its new speed.
    frames(20);
    EXPECT_EQ(beginsBetween(hitter->getName(), "post"), 1u) << "the body created in the callback takes part";
    // The one call comes from the post, so the later listener was only passed over for the removed
    // wall and is still registered.
    EXPECT_EQ(laterListenerCalls, 1);
    (void)low;
    (void)high;
}

TEST_F(PhysicsTest, ListenerStopsWhenItsOwnerIsRemoved) {
    Scene* scene = runPhysicsScene({0, 0});
    addBox(scene, "wallA", {700, 600}, {40, 200}, {2, 1, 0, false, false});
    addBox(scene, "wallB", {1100, 600}, {40, 200}, {2, 1, 0, false, false});
    Node* mover = addBox(scene, "mover", {500, 600}, {60, 60}, {1, 2, 0, true, false});
    mover->getPhysicsBody()->setVelocity({600, 0});
    Node* owner = scene->addChild(Node::create());
    int calls = 0;
    auto l = PhysicsContactListener::create();
    l->onContactBegin = [&](PhysicsContact&) {
        ++calls;
        // The listener's owner leaves the tree while its callback is still running, so the world
        // has to keep the callback usable until it returns and then stop calling it.
        owner->removeFromParent();  // the owner goes away from inside its own callback
        return true;
    };
    world()->addContactListener(owner, std::move(l));

    // 1.5 s at 600 units/s takes the mover from 500 to 1400, well past the second wall, which ends
    // at 1120.
    frames(90);  // passes both walls
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(beginsBetween("mover", "wallB"), 1u) << "the scene's own listener still hears the second wall";
}

struct AcceptCase {
    const char* name;
    bool accept;
    bool separated;
};

class PhysicsAcceptTest : public PhysicsTest, public ::testing::WithParamInterface<AcceptCase> {};

// Neither box has any velocity or gravity, so only the push that resolves the overlap can move the
// box. A refused contact must withhold that push.
TEST_P(PhysicsAcceptTest, RefusedContactStopsPushingUntilTheBodiesPart) {
    Scene* scene = runPhysicsScene({0, 0});
    acceptContacts_ = GetParam().accept;
    addBox(scene, "wall", {800, 1000}, {40, 400}, {1, 2, kAll, false, false});  // left edge 780
    // Placed 30 units deep into the wall by code, as a game would.
    Node* box = addBox(scene, "box", {780 - 50 + 30, 1000}, {100, 100}, {2, 1, kAll, true, false});

    frames(60);

    // How far the box's right edge reaches into the wall; it starts at 30 units.
    float overlap = box->getPositionX() + 50 - 780;
    ASSERT_EQ(beginsBetween("box", "wall"), 1u);
    if (GetParam().separated)
        EXPECT_LT(overlap, 1.5f);
    else
        EXPECT_GT(overlap, 5.0f) << "after the refusal nothing more pushes the box out";
}

INSTANTIATE_TEST_SUITE_P(Result, PhysicsAcceptTest,
                         ::testing::Values(AcceptCase{"AcceptedContactPushesApart", true, true},
                                           AcceptCase{"RefusedContactStaysOverlapping", false, false}),
                         RowName());

// --- fast launches through thin strips ---

struct LaunchCase {
    const char* name;
    Size box;
    int substeps;
};

class PhysicsLaunchTest : public PhysicsTest, public ::testing::WithParamInterface<LaunchCase> {};

// The strip's collision mask is 0, so it never pushes even though the hero collides with
// everything. The thin box is the hard case: at the strip it still moves about 3,600 units/s, or
// 12 units a substep, while both heights together make 8, so it may overlap the strip at no step
// at all.
TEST_P(PhysicsLaunchTest, FastBoxThroughAThinStripIsReported) {
    const LaunchCase& c = GetParam();
    Scene* scene = runPhysicsScene({0, -5000}, c.substeps);
    // A strip 4 units high and a screen wide that only reports, inside a holder node like a platform's sensor.
    Node* holder = scene->addChild(Node::create());
    holder->setPosition({0, 600});
    addBox(holder, "strip", {768, 600}, {1536, 4}, {64, 1, 0, false, false});  // at y = 1200 in the scene
    Node* hero = addBox(scene, "hero", {768, 900}, c.box, {1, kAll, kAll, true, true});
    hero->getPhysicsBody()->setRotationEnable(false);
    hero->getPhysicsBody()->setVelocity({0, 4000});

    frames(1);
    // The first frame should carry it about 65 units, to roughly 965.
    EXPECT_GT(hero->getPositionY(), 950) << "4,000 units/s must not be capped by the world's step limit";
    float top = hero->getPositionY();
    for (int i = 0; i < 55; ++i) {  // the apex comes 0.8 s after the launch
        frames(1);
        top = std::max(top, hero->getPositionY());
    }

    // The loop ends after about 0.93 s, while the hero is still high above the strip. A much
    // longer loop would let it fall through again, at about 1.5 s, and report a second contact.
    EXPECT_EQ(beginsBetween("hero", "strip"), 1u);
    EXPECT_GT(top, 1200 + c.box.height / 2) << "it passes the strip: nothing pushes it back";
    // The height is v²/2g = 1,600 units above the start, so the apex is at 2500. Changing the
    // velocity only once per 1/60 s can shift that by about 33 units, which the tolerance allows
    // for.
    EXPECT_NEAR(top, 900 + 4000.0 * 4000.0 / (2 * 5000), 40) << "the climb of a 4,000 units/s launch";
}

INSTANTIATE_TEST_SUITE_P(Speed, PhysicsLaunchTest,
                         ::testing::Values(LaunchCase{"HeroBoxFiveSubsteps", {60, 120}, 5},
                                           LaunchCase{"HeroBoxOneSubstep", {60, 120}, 1},
                                           LaunchCase{"ThinBoxFiveSubsteps", {60, 4}, 5}),
                         RowName());

// --- stopping a body ---

struct StopCase {
    const char* name;
    bool gravityOff, zeroVelocity;
    bool staysPut;
};

class PhysicsStopTest : public PhysicsTest, public ::testing::WithParamInterface<StopCase> {};

// Both calls are needed: without gravity a body keeps its speed, and with zero velocity alone
// gravity speeds it up again.
TEST_P(PhysicsStopTest, GravityOffAndZeroVelocityStopTheBodyWhereItIs) {
    const StopCase& c = GetParam();
    Scene* scene = runPhysicsScene({0, -5000});
    Node* box = addBox(scene, "box", {768, 1800}, {60, 120}, {});
    frames(10);
    PhysicsBody* body = box->getPhysicsBody();
    // Ten frames at 5,000 units/s² give about 830 units/s downwards, so there is real motion to
    // stop.
    ASSERT_LT(body->getVelocity().y, -500) << "it should be falling by now";
    if (c.gravityOff) body->setGravityEnable(false);
    if (c.zeroVelocity) body->setVelocity({0, 0});
    Vec2 stoppedAt = box->getPosition();

    frames(30);

    if (c.staysPut) {
        // Compared exactly, since a stopped body may not drift at all.
        EXPECT_EQ(box->getPosition(), stoppedAt);
        EXPECT_EQ(body->getVelocity(), Vec2(0, 0));
    } else {
        // In half a second the body falls about 415 units at its kept speed, or about 625 from
        // rest under gravity, so 100 is clear of both.
        EXPECT_LT(box->getPositionY(), stoppedAt.y - 100);
    }
}

INSTANTIATE_TEST_SUITE_P(Stop, PhysicsStopTest,
                         ::testing::Values(StopCase{"GravityOffAndZeroVelocity", true, true, true},
                                           StopCase{"ZeroVelocityOnlyFallsAgain", false, true, false},
                                           StopCase{"GravityOffOnlyKeepsFalling", true, false, false}),
                         RowName());

// --- lifetime ---

TEST_F(PhysicsTest, ReplacedSceneTakesItsBodiesOutOfTheWorld) {
    Scene* scene = runPhysicsScene({0, -5000});
    addBox(scene, "ground", {768, 200}, {1536, 100}, {kAll, kAll, kAll, false, true});
    // Its bottom edge is at 250, exactly on the ground's top, so the two bodies are together from
    // the start.
    Node* box = addBox(scene, "box", {768, 310}, {60, 120}, {kAll, kAll, kAll, true, true});
    Ref<Node> boxRef(box);
    frames(5);
    ASSERT_EQ(world()->getBodyCount(), 2u);
    size_t contactsBefore = begins_.size();

    // The fade lasts 30 frames: the 10 below fall inside it, and the 30 after them carry it past
    // its end.
    Director::instance().replaceScene(Scene::create(), 0.5f);
    // world() still works here because the old scene lives until the fade ends. It must not be
    // called after that, when scene_ points to a released scene.
    EXPECT_EQ(world()->getBodyCount(), 0u) << "a frozen scene's bodies leave its world at once";
    EXPECT_EQ(box->getPhysicsBody()->getWorld(), nullptr);
    Vec2 frozenAt = box->getPosition();
    frames(10);  // mid-fade: the old scene is drawn but nothing of it moves
    EXPECT_EQ(box->getPosition(), frozenAt);
    EXPECT_EQ(begins_.size(), contactsBefore);
    frames(30);  // the fade ends and the old scene is released with its bodies
    EXPECT_FALSE(boxRef);
}

TEST_F(PhysicsTest, BodyInASceneWithoutAWorldSaysSoAndStaysInert) {
    auto plain = Scene::create();
    Scene* scene = plain.get();
    Director::instance().runWithScene(std::move(plain));
    // Created before the box is added, so the message is caught whether it is logged on attaching
    // or during a frame. This test never calls runPhysicsScene, so world() can't be used in it.
    LogCapture logs;
    Node* box = addBox(scene, "lonely", {100, 100}, {10, 10}, {});
    frames(10);
    EXPECT_TRUE(logs.contains("'lonely'")) << "the log names the node";
    EXPECT_EQ(box->getPhysicsBody()->getWorld(), nullptr);
    EXPECT_EQ(box->getPosition(), Vec2(100, 100));
}

}  // namespace

// --- bodies built from a definition ---

TEST(PhysicsBodyDefTest, AnEmptyDefinitionGivesTheDefaultsAndNamedFieldsApply) {
    const auto plain = PhysicsBody::createCircle(10, PhysicsBodyDef{});
    EXPECT_EQ(plain->getCategoryBitmask(), 0xFFFFFFFFu);
    EXPECT_EQ(plain->getContactTestBitmask(), 0u);
    EXPECT_EQ(plain->getCollisionBitmask(), 0xFFFFFFFFu);
    EXPECT_TRUE(plain->isDynamic());
    EXPECT_TRUE(plain->isGravityEnabled());
    EXPECT_TRUE(plain->isRotationEnabled());
    EXPECT_FLOAT_EQ(plain->getRestitution(), 0.5f);
    EXPECT_FLOAT_EQ(plain->getFriction(), 0.5f);
    // Compared with the overload that takes no definition, so both ways of building a body have to
    // share one default density.
    EXPECT_NEAR(plain->getMass(), PhysicsBody::createCircle(10)->getMass(), 1e-3) << "density 0.1, as a plain body";

    // The material lists density, restitution and friction in that order. Designated initialisers
    // must follow the order in which the struct declares its fields.
    const auto box = PhysicsBody::createBox({100, 100}, {.material = {0.2f, 0, 1},
                                                         .offset = {5, -5},
                                                         .category = 4,
                                                         .contactTest = 3,
                                                         .collision = 0,
                                                         .dynamic = false,
                                                         .gravity = false,
                                                         .rotation = false});
    EXPECT_EQ(box->getCategoryBitmask(), 4u);
    EXPECT_EQ(box->getContactTestBitmask(), 3u);
    EXPECT_EQ(box->getCollisionBitmask(), 0u);
    EXPECT_FALSE(box->isDynamic());
    EXPECT_FALSE(box->isGravityEnabled());
    EXPECT_FALSE(box->isRotationEnabled());
    EXPECT_FLOAT_EQ(box->getRestitution(), 0);
    EXPECT_FLOAT_EQ(box->getFriction(), 1);
    EXPECT_EQ(box->getShape()->getOffset(), Vec2(5, -5));
    EXPECT_NEAR(box->getMass(), 2000, 1e-2) << "density 0.2 over 100 x 100";
    // A given mass wins over the one from density, which for this box would be 0.1 x 10,000 =
    // 1,000.
    EXPECT_NEAR(PhysicsBody::createBox({100, 100}, {.mass = 7})->getMass(), 7, 1e-4);
}
