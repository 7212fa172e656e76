/*
 * Drives the shared Director frame by frame with queued touches and scene changes, then compares
 * what happened with what was expected. Nodes and listeners write into a journal of strings, so
 * one comparison checks the order of calls as well as their number. Frames last 1/60 s, so a 0.2 s
 * fade takes 12 of them with its middle at the sixth. Tests that give the Director a renderer must
 * take it away and release the device textures before that renderer is destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "EngineFixture.h"
#include "engine/base/SdlHandles.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"
#include "support/RowName.h"

using namespace eng;

using DirectorTest = EngineTest;

namespace {
/// A node that writes what happens to it into a shared journal.
class JournalNode : public Node {
public:
    // The journal is held by reference and belongs to the test, so it must outlive the frames in
    // which the node is updated.
    explicit JournalNode(std::vector<std::string>& j) : journal(j) {}
    void update(float) override { journal.push_back("update"); }
    std::vector<std::string>& journal;
};

// Makes a listener that notes its calls under the given name. The claims flag is what onTouchBegan
// returns: with false, the listener hears nothing more of that touch. No cancel handler is set, so
// a test that wants cancellations noted adds its own.
std::unique_ptr<TouchListener> listener(std::vector<std::string>& journal, const std::string& who, bool claims) {
    auto l = TouchListener::create();
    l->onTouchBegan = [&journal, who, claims](Touch&) {
        journal.push_back(who + " began");
        return claims;
    };
    l->onTouchMoved = [&journal, who](Touch&) { journal.push_back(who + " moved"); };
    l->onTouchEnded = [&journal, who](Touch&) { journal.push_back(who + " ended"); };
    return l;
}
}  // namespace

TEST_F(DirectorTest, OneFrameRunsInputActionsUpdatesInThatOrder) {
    std::vector<std::string> journal;
    Scene* scene = runScene();
    auto n = std::make_unique<JournalNode>(journal);
    n->scheduleUpdate();
    n->addTouchListener(listener(journal, "touch", true));
    n->runAction(CallFunc::create([&] { journal.push_back("action"); }));
    scene->addChild(std::move(n));
    // The touch is queued last and still comes first in the journal, so the order is that of the
    // frame and not of the set-up.
    Director::instance().queueTouch(TouchPhase::Down, 0, {5, 5});
    step();
    EXPECT_EQ(journal, (std::vector<std::string>{"touch began", "action", "update"}));
}

TEST_F(DirectorTest, TouchesGoFrontToBackAndTheFirstClaimSwallowsThem) {
    std::vector<std::string> journal;
    Scene* scene = runScene();
    // The z orders differ from the order of adding, so a walk by insertion, forwards or backwards,
    // would give another journal. From the front the order is 5, 3, 1, and the claim at 3 keeps
    // the touch from the node at 1.
    Node* back = scene->addChild(Node::create(), 1);
    Node* front = scene->addChild(Node::create(), 5);
    Node* middle = scene->addChild(Node::create(), 3);
    back->addTouchListener(listener(journal, "back", true));
    front->addTouchListener(listener(journal, "front", false));
    middle->addTouchListener(listener(journal, "middle", true));
    auto& d = Director::instance();
    d.queueTouch(TouchPhase::Down, 0, {5, 5});
    d.queueTouch(TouchPhase::Move, 0, {6, 5});
    d.queueTouch(TouchPhase::Up, 0, {7, 5});
    // The three events are queued together and delivered in one frame, in the order they were
    // queued.
    step();
    EXPECT_EQ(journal, (std::vector<std::string>{"front began", "middle began", "middle moved", "middle ended"}));
    EXPECT_EQ(d.activeTouchCount(), 0);
}

namespace {
// One event per frame: 'd' down, 'm' move, 'u' up, 'f' focus lost (cancelTouches), with the finger id.
struct FingerEvent {
    char what;
    int id;
};
// One scenario: the events to feed in, whether finger 1 is reported as gone, and the journal they
// must produce. A row has to leave no touch active at its end.
struct FingerRow {
    const char* name;
    std::vector<FingerEvent> events;
    bool platformLostFinger1;  // the platform says finger 1 is no longer down
    std::vector<std::string> journal;
};
class DirectorFingersTest : public EngineTest, public testing::WithParamInterface<FingerRow> {};
}  // namespace

TEST_P(DirectorFingersTest, ATouchWhoseEndWasLostIsCancelledNeverLeftDown) {
    const FingerRow& row = GetParam();
    std::vector<std::string> journal;
    Scene* scene = runScene();
    Node* n = scene->addChild(Node::create());
    auto l = TouchListener::create();
    // Builds a handler that writes its word and the finger id. The word is captured as a pointer,
    // which is fine for the string literals passed below.
    auto note = [&journal](const char* what) {
        return [&journal, what](Touch& t) { journal.push_back(what + std::to_string(t.getId())); };
    };
    l->onTouchBegan = [&journal](Touch& t) {
        journal.push_back("began " + std::to_string(t.getId()));
        return true;
    };
    l->onTouchMoved = note("moved ");
    l->onTouchEnded = note("ended ");
    l->onTouchCancelled = note("cancelled ");
    n->addTouchListener(std::move(l));
    auto& d = Director::instance();
    if (row.platformLostFinger1) d.setTouchStillDown([](int id) { return id != 1; });
    // The observer notes only cancels that pass through the queue. Those made when a lost finger
    // is found do so, and the note comes before the listener's own. Those from a focus loss or a
    // repeated down do not, so their rows expect no such entry.
    d.setTouchObserver([&journal](TouchPhase p, int id, Vec2, uint64_t) {
        if (p == TouchPhase::Cancel) journal.push_back("queued cancel " + std::to_string(id));
    });
    for (const FingerEvent& e : row.events) {
        // For 'f' this yields Up, but the value is not used on that branch.
        const TouchPhase phase = e.what == 'd' ? TouchPhase::Down : e.what == 'm' ? TouchPhase::Move : TouchPhase::Up;
        if (e.what == 'f')
            d.cancelTouches();
        else
            d.queueTouch(phase, e.id, {5, 5});
        // Each event gets a frame of its own, so a lost finger is dealt with before the next event
        // arrives.
        step();
    }
    EXPECT_EQ(journal, row.journal);
    EXPECT_EQ(d.activeTouchCount(), 0);
}

// After a cancel, the late up of that finger must find no touch and leave no entry, as with
// fingers 2 and 1 after the focus loss. The last two rows ask the same question about the
// platform: finger 1 is reported as gone, while 2 and 3 are still held, so a second finger coming
// down must not cancel them.
INSTANTIATE_TEST_SUITE_P(
    , DirectorFingersTest,
    testing::Values(FingerRow{"EachFingerIsATouchOfItsOwn",
                              {{'d', 1}, {'d', 2}, {'m', 2}, {'u', 2}, {'m', 1}, {'u', 1}},
                              false,
                              {"began 1", "began 2", "moved 2", "ended 2", "moved 1", "ended 1"}},
                    FingerRow{"TheSameFingerDownAgainCancelsItsTouchWhoseEndWasLost",
                              {{'d', 1}, {'d', 1}, {'u', 1}},
                              false,
                              {"began 1", "cancelled 1", "began 1", "ended 1"}},
                    FingerRow{"AFocusLossCancelsEveryTouch",
                              {{'d', 1}, {'d', 2}, {'f', 0}, {'u', 2}, {'u', 1}, {'d', 3}, {'u', 3}},
                              false,
                              {"began 1", "began 2", "cancelled 1", "cancelled 2", "began 3", "ended 3"}},
                    FingerRow{"AFingerThePlatformNoLongerHasIsCancelledBeforeTheNextComesDown",
                              {{'d', 1}, {'d', 2}, {'u', 1}, {'u', 2}},
                              true,
                              {"began 1", "queued cancel 1", "cancelled 1", "began 2", "ended 2"}},
                    FingerRow{"AFingerThePlatformStillHasStaysDown",
                              {{'d', 2}, {'d', 3}, {'u', 2}, {'u', 3}},
                              true,
                              {"began 2", "began 3", "ended 2", "ended 3"}}),
    RowName());

TEST_F(DirectorTest, ANodeRemovedMidTouchGetsNothingMore) {
    std::vector<std::string> journal;
    Scene* scene = runScene();
    Ref<Node> n(scene->addChild(Node::create()));
    n->addTouchListener(listener(journal, "n", true));
    auto& d = Director::instance();
    d.queueTouch(TouchPhase::Down, 3, {5, 5});
    step();
    // The removal destroys the node and its listener while finger 3 is still down. The move and
    // the up that follow must not be delivered through pointers kept from the down.
    n->removeFromParent();
    d.queueTouch(TouchPhase::Move, 3, {6, 5});
    d.queueTouch(TouchPhase::Up, 3, {6, 5});
    step(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"n began"}));
}

TEST_F(DirectorTest, FadeTransitionTakesItsDurationAndReleasesTheOldSceneAtTheEnd) {
    Scene* first = runScene();
    Ref<Node> oldChild(first->addChild(Node::create()));
    std::vector<std::string> journal;
    oldChild->addTouchListener(listener(journal, "old", true));
    auto& d = Director::instance();
    auto next = Scene::create();
    Scene* second = next.get();
    Ref<Node> newChild(second->addChild(Node::create()));
    newChild->addTouchListener(listener(journal, "new", true));
    d.replaceScene(std::move(next), 0.2f);
    EXPECT_TRUE(d.isInTransition());
    // The new scene counts as the running one from the moment of the request, although the old
    // scene is kept alive until the fade ends.
    EXPECT_EQ(d.getRunningScene(), second);
    // A touch queued now is dropped and not saved up: the final journal holds only the touch made
    // after the fade.
    d.queueTouch(TouchPhase::Down, 0, {1, 1});  // no input during the fade
    // Eleven of the twelve frames, so the old scene's child must still exist.
    step(11);
    EXPECT_TRUE(d.isInTransition());
    EXPECT_TRUE(oldChild);
    // Halfway the screen is black: the fade quad is fully opaque.
    step(1);
    EXPECT_FALSE(d.isInTransition());
    EXPECT_FALSE(oldChild) << "the old scene is released when the fade ends";
    EXPECT_TRUE(newChild);
    d.queueTouch(TouchPhase::Down, 1, {1, 1});
    step();
    EXPECT_EQ(journal, (std::vector<std::string>{"new began"}));
}

TEST_F(DirectorTest, FadeGoesThroughBlackAtItsMiddle) {
    // A window (a software renderer) on scenes of one colour each: the old scene darkens frame by frame to
    // black, the frames at the middle are the clear alone, and the new scene brightens to its own colour.
    SurfacePtr target = makeRgbaSurface(96, 128);
    RendererPtr renderer(SDL_CreateSoftwareRenderer(target.get()));
    ASSERT_TRUE(renderer);
    auto& d = Director::instance();
    // 96 x 128 has the 3:4 shape of the 1536 x 2048 design size, so the scenes fill the target
    // exactly.
    d.setFrameSize(96, 128);
    d.setRenderer(renderer.get());
    // Builds a scene of one colour from a 4 x 4 picture scaled by 384 and 512 to cover the design
    // size. The anchor is moved to the corner so that the sprite grows from the origin over the
    // whole view.
    auto filled = [](Uint8 r, Uint8 g, Uint8 b) {
        SurfacePtr s = makeRgbaSurface(4, 4);
        SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
        auto scene = Scene::create();
        auto sprite = Sprite::createWithTexture(std::make_shared<Texture>(std::move(s), "fill"));
        sprite->setAnchorPoint({0, 0});
        sprite->setScale(1536.0f / 4, 2048.0f / 4);
        scene->addChild(std::move(sprite));
        return scene;
    };
    d.runWithScene(filled(240, 160, 80));
    step();
    auto centre = [&] {
        // The pixel at row 64, column 48 of the target, at 4 bytes a pixel.
        const auto* p = static_cast<const Uint8*>(target->pixels) + 64 * target->pitch + 48 * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    ASSERT_EQ(centre(), (std::array<int, 3>{240, 160, 80}));
    d.replaceScene(filled(40, 200, 120), 0.2f);
    std::vector<std::array<int, 3>> shown;
    int blackFrames = 0;
    // The limit of 40 frames ends the loop even if the fade does not finish, and the check after
    // it then reports that.
    for (int i = 0; i < 40 && d.isInTransition(); ++i) {
        step();
        shown.push_back(centre());
        // An empty draw list means the frame was nothing but the clear, so the pixel must be
        // exactly black.
        if (d.drawList().batches().empty()) {
            ++blackFrames;
            EXPECT_EQ(shown.back(), (std::array<int, 3>{0, 0, 0}));
        }
    }
    EXPECT_FALSE(d.isInTransition());
    EXPECT_GE(blackFrames, 1) << "the middle is drawn as a clear alone";
    const auto black = std::find(shown.begin(), shown.end(), std::array<int, 3>{0, 0, 0});
    ASSERT_NE(black, shown.end());
    // Compares neighbouring frames up to the first black one, and red must fall each time. Green
    // has to stay at two thirds of red, for example 80 when red is 120, with 2 allowed for
    // rounding.
    for (auto it = shown.begin(); it + 1 < black; ++it) {
        EXPECT_GT((*it)[0], (*(it + 1))[0]) << "darkening, frame " << it - shown.begin();
        EXPECT_NEAR((*it)[1], (*it)[0] * 160.0 / 240, 2) << "keeps its hue, frame " << it - shown.begin();
    }
    // Steps back one from the first frame after the black with any green in it, which is the last
    // black frame. From there green must rise in each frame until the new scene has its own
    // colour.
    const auto lastBlack = std::find_if(black, shown.end(), [](auto c) { return c[1] > 0; }) - 1;
    for (auto it = lastBlack; it + 1 < shown.end(); ++it)
        EXPECT_LT((*it)[1], (*(it + 1))[1]) << "brightening, frame " << it - shown.begin();
    EXPECT_EQ(shown.back(), (std::array<int, 3>{40, 200, 120}));
    // The Director holds only a plain pointer to the renderer, which is destroyed at the end of
    // this test. Device textures belong to that renderer and have to be released while it still
    // exists.
    d.setRenderer(nullptr);
    TextureCache::instance().releaseDeviceTextures();
}

TEST_F(DirectorTest, SceneRequestedDuringAFadeWaitsForIt) {
    runScene();
    auto& d = Director::instance();
    d.replaceScene(Scene::create(), 0.2f);
    auto third = Scene::create();
    Scene* raw = third.get();
    d.replaceScene(std::move(third), 0.2f);
    // The first fade ends here and the waiting one starts at once, so the Director is still in a
    // transition. The second request neither replaces the first fade nor cuts it short, and needs
    // 12 more frames.
    step(12);
    EXPECT_TRUE(d.isInTransition());
    step(12);
    EXPECT_FALSE(d.isInTransition());
    EXPECT_EQ(d.getRunningScene(), raw);
}

TEST_F(DirectorTest, StoppedAnimationRunsNoFrames) {
    auto& d = Director::instance();
    Node* n = runScene()->addChild(Node::create());
    n->runAction(MoveBy::create(1.0f, {60, 0}));
    d.stopAnimation();
    step(30);
    EXPECT_EQ(n->getPositionX(), 0);
    d.startAnimation();
    // One frame moves the node by 60 / 60 = 1. The 30 frames asked for while stopped are not made
    // up afterwards, or x would be 31.
    step(1);
    EXPECT_NEAR(n->getPositionX(), 1, 1e-3);
}

namespace {
struct FrameSize {
    const char* name;
    int w, h;
    float visibleW;
};

class DirectorFrameSizeTest : public EngineTest, public testing::WithParamInterface<FrameSize> {};
}  // namespace

// The visible height stays 2048 and the width follows the shape of the frame: 1080 * 2048 / 1920 =
// 1152. The odd size gives 1000 * 2048 / 1999, about 1024.5, and is expected as the whole number
// 1025.
TEST_P(DirectorFrameSizeTest, FixedHeightSetsTheVisibleWidth) {
    const FrameSize& r = GetParam();
    Director::instance().setFrameSize(r.w, r.h);
    EXPECT_EQ(Director::instance().getVisibleSize(), Size(r.visibleW, 2048));
}

INSTANTIATE_TEST_SUITE_P(Frames, DirectorFrameSizeTest,
                         testing::Values(FrameSize{"TheDesignSize", 1536, 2048, 1536},
                                         FrameSize{"FullHdPortrait", 1080, 1920, 1152},
                                         FrameSize{"Square", 2048, 2048, 2048}, FrameSize{"OddSize", 1000, 1999, 1025}),
                         RowName());

TEST_F(DirectorTest, ListenersDroppedDuringATouchAreNotCalledWhenTheSceneChanges) {
    // The node stays, its listeners go while the finger is down; the scene change then cancels the touch.
    std::vector<std::string> journal;
    Scene* scene = runScene();
    Node* n = scene->addChild(Node::create());
    auto l = listener(journal, "n", true);
    // This listener claims the touch but lets it pass, so the node behind it begins the same touch
    // too. Both then have a cancellation due when the scene changes.
    l->swallowTouches = false;
    l->onTouchCancelled = [&journal](Touch&) { journal.push_back("n cancelled"); };
    n->addTouchListener(std::move(l));
    Node* kept = scene->addChild(Node::create(), -1);
    auto k = listener(journal, "kept", true);
    k->onTouchCancelled = [&journal](Touch&) { journal.push_back("kept cancelled"); };
    kept->addTouchListener(std::move(k));
    auto& d = Director::instance();
    d.queueTouch(TouchPhase::Down, 0, {5, 5});
    step();
    // The listeners are destroyed while the Director still tracks a touch they claimed. The cancel
    // must skip them and still reach the other node.
    n->removeAllTouchListeners();
    // With a duration of 0 there is no fade, and the touch is cancelled by the end of the next
    // frame.
    d.replaceScene(Scene::create(), 0);
    step();
    EXPECT_EQ(journal, (std::vector<std::string>{"n began", "kept began", "kept cancelled"}));
    EXPECT_EQ(d.activeTouchCount(), 0);
}

namespace {
// A case is a renderer or none, the frame from which the new scene counts as ready, and the frame
// in which it must be built.
struct WhenReady {
    const char* name;
    bool window;
    int readyAtFrame;  // -1: never
    int builtAtFrame;  // the frame (from 1) that builds it
};

class DirectorWhenReadyTest : public EngineTest, public testing::WithParamInterface<WhenReady> {};
}  // namespace

TEST_P(DirectorWhenReadyTest, ASceneBuiltWhenReadyIsBuiltAtTheFadesMiddleOnceReady) {
    const WhenReady& row = GetParam();
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    auto& d = Director::instance();
    d.setFrameSize(16, 16);
    Scene* first = runScene();
    // Without a renderer nothing is shown, and the first row expects such a run to build at the
    // middle without waiting for readiness.
    d.setRenderer(row.window ? renderer : nullptr);
    int frame = 0, builtAt = 0;
    Scene* built = nullptr;
    d.replaceSceneWhenReady(
        [&] {
            // Notes the frame in which the Director asks for the scene, which is what each row is
            // about. The plain pointer is kept because ownership goes to the Director.
            builtAt = frame;
            auto s = Scene::create();
            built = s.get();
            return s;
        },
        0.2f, [&] { return row.readyAtFrame >= 0 && frame >= row.readyAtFrame; });
    // The limit keeps a scene that is never built from hanging the test. It has to stay above 6 +
    // Fade::kMaxBlackWaitFrames, or the last row could not pass.
    while (!built && frame < 1000) {
        ++frame;
        step();
        if (!built) {
            // Unlike with replaceScene, the old scene stays the running one until the new one has
            // been built.
            EXPECT_EQ(d.getRunningScene(), first) << "frame " << frame;
        }
    }
    EXPECT_EQ(builtAt, row.builtAtFrame);
    // From black it brightens over the fade's second half.
    step(5);
    EXPECT_TRUE(d.isInTransition());
    step(1);
    EXPECT_FALSE(d.isInTransition());
    EXPECT_EQ(d.getRunningScene(), built);
    d.setRenderer(nullptr);
    TextureCache::instance().releaseDeviceTextures();
    // Renderer and surface are plain pointers here and are freed by hand, the renderer first
    // because it draws into the surface.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

// Being ready at frame 2 gains nothing, since the build waits for the middle at frame 6. Being
// ready at frame 20 holds the black until then, and a scene that never is ready gets built once
// the longest wait has passed.
INSTANTIATE_TEST_SUITE_P(Renderers, DirectorWhenReadyTest,
                         testing::Values(WhenReady{"headless: at the middle, ready or not", false, -1, 6},
                                         WhenReady{"window, ready early: at the middle", true, 2, 6},
                                         WhenReady{"window: black until ready", true, 20, 20},
                                         WhenReady{"window, never ready: after the longest wait", true, -1,
                                                   6 + Fade::kMaxBlackWaitFrames}),
                         RowName());

TEST_F(DirectorTest, ASceneThatCannotBeBuiltLeavesTheOldOneRunning) {
    Scene* first = runScene();
    std::vector<std::string> journal;
    auto n = std::make_unique<JournalNode>(journal);
    n->scheduleUpdate();
    first->addChild(std::move(n));
    auto& d = Director::instance();
    // The factory returns null at the middle of the fade. The transition must end in that sixth
    // frame, with no second half, and keep the scene it had.
    d.replaceSceneWhenReady([] { return std::unique_ptr<Scene>(); }, 0.2f, [] { return true; });
    step(6);
    EXPECT_FALSE(d.isInTransition());
    EXPECT_EQ(d.getRunningScene(), first);
    // Updates noted before or during the fade are dropped, so the two counted next come from the
    // two frames after it.
    journal.clear();
    step(2);
    EXPECT_EQ(journal.size(), 2u) << "the old scene runs again";
}
