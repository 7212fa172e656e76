/*
 * Runs actions on nodes of a running scene and checks the state of the node after a chosen number
 * of frames. Time moves only through step(), whose frames last 1/60 s unless a second argument
 * says otherwise, so a 0.5 s action needs 30 of them. Expected values are therefore worked out
 * from frame counts, and a changed duration means a changed count. The later tests remove nodes or
 * stop actions while those actions are being stepped.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"
#include "support/RowName.h"

using namespace eng;

using ActionTest = EngineTest;

namespace {
// Puts a surface of the given size into the texture cache under a name, which is how Animate finds
// its frames later. Different sizes let a test tell from the sprite's content size which picture
// it took.
std::shared_ptr<Texture> picture(int w, int h, const std::string& name) {
    return TextureCache::instance().addSurface(makeRgbaSurface(w, h), name);
}
}  // namespace

TEST_F(ActionTest, StackedMoveBysAddUpAndComposeWithDirectChanges) {
    Node* n = runScene()->addChild(Node::create());
    n->runAction(MoveBy::create(0.5f, {300, 0}));
    n->runAction(MoveBy::create(1.0f, {0, -600}));
    step(30);
    // After 30 frames the first move is over and the second is halfway, at y -300. The second
    // still runs with an x delta of 0, so a MoveBy that wrote its start plus its delta would put x
    // back to 0 and lose both the 300 and this 1000.
    n->setPositionX(n->getPositionX() + 1000);  // the game moves it too, like a following camera
    step(30);
    EXPECT_NEAR(n->getPositionX(), 1300, 0.01);
    EXPECT_NEAR(n->getPositionY(), -600, 0.01);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

namespace {
// A row holds a factory instead of a ready action, because rows are built when the tests are
// registered, before a fixture has set anything up.
struct EndState {
    const char* name;
    std::function<ActionPtr()> make;
    std::function<bool(Node*)> atEnd;
};

class ActionEndTest : public EngineTest, public testing::WithParamInterface<EndState> {};
}  // namespace

TEST_P(ActionEndTest, EachActionReachesItsEndStateOnTime) {
    const EndState& r = GetParam();
    Node* n = runScene()->addChild(Node::create());
    n->runAction(r.make());
    // 29 frames are about 0.483 s, just short of the 0.5 s each row lasts. The next frame must
    // land on the end state and also take the action off the node.
    step(29);
    EXPECT_FALSE(r.atEnd(n)) << "finished early";
    step(1);
    EXPECT_TRUE(r.atEnd(n));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

// Each end state has to differ from that of a fresh node, or the check after 29 frames would fail.
// Apart from RotateBy the comparisons are exact, so the last step must set the end value itself
// and not a sum with rounding left in it.
INSTANTIATE_TEST_SUITE_P(Actions, ActionEndTest,
                         testing::Values(EndState{"MoveTo",
                                                  [] {
                                                      return MoveTo::create(0.5f, {50, 60});
                                                  },
                                                  [](Node* n) { return n->getPosition() == Vec2(50, 60); }},
                                         EndState{"RotateBy", [] { return RotateBy::create(0.5f, 360); },
                                                  [](Node* n) { return std::abs(n->getRotation() - 360) < 1e-3f; }},
                                         EndState{
                                             "ScaleTo", [] { return ScaleTo::create(0.5f, 1.1f); },
                                             [](Node* n) { return n->getScaleX() == 1.1f && n->getScaleY() == 1.1f; }},
                                         EndState{"ScaleToXY", [] { return ScaleTo::create(0.5f, 2, 3); },
                                                  [](Node* n) { return n->getScaleX() == 2 && n->getScaleY() == 3; }},
                                         EndState{"FadeOut", [] { return FadeOut::create(0.5f); },
                                                  [](Node* n) { return n->getOpacity() == 0; }},
                                         EndState{"FadeTo", [] { return FadeTo::create(0.5f, 100); },
                                                  [](Node* n) { return n->getOpacity() == 100; }}),
                         RowName());

TEST_F(ActionTest, SequenceCarriesLeftoverTimeIntoTheNextStep) {
    Node* n = runScene()->addChild(Node::create());
    int calls = 0;
    // 0.25 s + 0.25 s with 0.2 s frames: the second move starts 0.15 s into frame 2.
    n->runAction(Sequence::create(MoveBy::create(0.25f, {100, 0}), MoveBy::create(0.25f, {0, 100}),
                                  CallFunc::create([&] { ++calls; })));
    // 0.2 s of the 0.25 s move is 80 percent, so x is 80.
    step(1, 0.2f);
    EXPECT_NEAR(n->getPositionX(), 80, 1e-3);
    // At 0.4 s the first move has been over for 0.15 s, and the second has used that time: 100 *
    // 0.15 / 0.25 = 60. Dropping the leftover at the boundary would leave y behind.
    step(1, 0.2f);
    EXPECT_NEAR(n->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(n->getPositionY(), 60, 1e-3);
    EXPECT_EQ(calls, 0);
    // 0.6 s is past the 0.5 s total: the move stops at its end instead of overshooting, and the
    // call, which takes no time, runs in the same frame.
    step(1, 0.2f);
    EXPECT_NEAR(n->getPositionY(), 100, 1e-3);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionTest, RepeatRunsNTimesAndForeverKeepsGoing) {
    Scene* scene = runScene();
    Node* shaken = scene->addChild(Node::create());
    int done = 0;
    // The view shake: three times there and back, then a call.
    shaken->runAction(Sequence::create(
        Repeat::create(Sequence::create(MoveBy::create(0.05f, {10, -10}), MoveBy::create(0.05f, {-10, 10})), 3),
        CallFunc::create([&] { ++done; })));
    Node* spinner = scene->addChild(Node::create());
    spinner->runAction(RepeatForever::create(RotateBy::create(1.0f, 90)));
    // Three rounds of 0.1 s take 18 frames, so 17 must not reach the call. The next two pass the
    // end with one frame to spare for rounding in the summed times.
    step(17);
    EXPECT_EQ(done, 0);
    step(2);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(shaken->getPositionX(), 0, 1e-3);
    // 19 frames have already run, so this brings the total to 180, which is 3 s at 90 degrees a
    // second.
    step(60 * 3 - 19);
    EXPECT_NEAR(spinner->getRotation(), 270, 0.05);
    EXPECT_EQ(spinner->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, SpawnEndsWithItsLongestAction) {
    Node* n = runScene()->addChild(Node::create());
    int after = 0;
    n->runAction(Sequence::create(Spawn::create(RotateBy::create(0.4f, 360), MoveBy::create(0.2f, {50, 0})),
                                  CallFunc::create([&] { ++after; })));
    // The move is over after 0.2 s, but the spawn lasts as long as its 0.4 s rotation. The
    // sequence must hold the call back until frame 24, so 23 frames still leave it at 0.
    step(12);
    EXPECT_NEAR(n->getPositionX(), 50, 1e-3);
    step(11);
    EXPECT_EQ(after, 0);
    step(1);
    EXPECT_EQ(after, 1);
    EXPECT_NEAR(n->getRotation(), 360, 1e-3);
}

TEST_F(ActionTest, FrameAnimationStaysOnItsLastFrame) {
    picture(10, 10, "f1.png");
    picture(20, 20, "f2.png");
    picture(30, 30, "f3.png");
    Sprite* s = runScene()->addChild(Sprite::create());
    s->runAction(Animate::create({"f1.png", "f2.png", "f3.png"}, 0.1f));
    step(1);
    EXPECT_EQ(s->getTexture()->name(), "f1.png");
    // Seven frames are about 0.117 s, inside the second picture's span from 0.1 s to 0.2 s.
    step(6);
    EXPECT_EQ(s->getTexture()->name(), "f2.png");
    // 37 frames are well past the 0.3 s of the animation. The last picture stays, and the sprite's
    // content size has followed it.
    step(30);
    EXPECT_EQ(s->getTexture()->name(), "f3.png");
    EXPECT_EQ(s->getContentSize(), Size(30, 30));
}

TEST_F(ActionTest, RemoveSelfReleasesTheNodeAndItsListeners) {
    Scene* scene = runScene();
    // The Ref turns false once the node is destroyed, so it can be tested after the removal, where
    // a plain pointer would dangle.
    Ref<Node> n(scene->addChild(Node::create()));
    auto l = TouchListener::create();
    int began = 0;
    l->onTouchBegan = [&](Touch&) { return ++began, true; };
    n->addTouchListener(std::move(l));
    // RemoveSelf destroys the node that owns this running sequence, so the sequence must stop
    // there and not go on to its third step.
    n->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(),
                                  CallFunc::create([&] { ADD_FAILURE() << "ran after removal"; })));
    step(7);
    EXPECT_FALSE(n);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    Director::instance().queueTouch(TouchPhase::Down, 0, {10, 10});
    step();
    EXPECT_EQ(began, 0);
}

TEST_F(ActionTest, ActionsWaitForTheSceneAndEndQuietlyWhenTheirNodeGoes) {
    Scene* scene = runScene();
    auto owned = Node::create();
    // Ten frames are more than the 0.1 s this move needs, yet x is still 0 when the node joins the
    // scene: the action's time starts only there.
    owned->runAction(MoveBy::create(0.1f, {60, 0}));  // run before the node is in the scene
    step(10);
    Node* n = scene->addChild(std::move(owned));
    EXPECT_EQ(n->getPositionX(), 0);
    step(6);
    EXPECT_NEAR(n->getPositionX(), 60, 1e-3);

    // A callback that removes another node whose action would step later in the same frame.
    Ref<Node> victim(scene->addChild(Node::create()));
    victim->runAction(MoveBy::create(1.0f, {100, 0}));
    n->runAction(CallFunc::create([&] { victim->removeFromParent(); }));
    // The lower z order has this node stepped before the victim, so the callback destroys the
    // victim while the frame's pass over the actions is still under way.
    n->setLocalZOrder(-1);  // steps first
    step(3);
    EXPECT_FALSE(victim);
    // stopAllActions from inside an action of the same node.
    n->runAction(Sequence::create(CallFunc::create([&] { n->stopAllActions(); }), MoveBy::create(0.1f, {1000, 0})));
    // The sequence is dropped while its own first step is running. If its move still ran, x would
    // end at 1060.
    step(10);
    EXPECT_NEAR(n->getPositionX(), 60, 1e-3);
}
