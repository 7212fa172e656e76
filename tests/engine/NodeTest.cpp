/*
 * Checks the scene graph: how points map through nested nodes, how children are ordered, what a
 * parent passes on to its children, and what becomes of handles when nodes are removed. Sprites
 * get small pictures made in memory, so no asset files are needed. Tests about drawing call step()
 * and then read the Director's draw list, where each sprite adds four vertices in drawing order,
 * so vertex 4 starts the second sprite drawn.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "EngineFixture.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"

using namespace eng;

namespace {
/// A sprite with a w x h picture made in memory.
std::unique_ptr<Sprite> spriteOfSize(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    // The SurfacePtr takes over the raw surface, so nothing has to be freed here.
    return Sprite::createWithTexture(std::make_shared<Texture>(SurfacePtr(s), "test"));
}
// Compares with a tolerance, because rotation and scaling in floating point do not give exact
// results.
void expectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3);
    EXPECT_NEAR(a.y, b.y, 1e-3);
}
}  // namespace

using NodeTest = EngineTest;

TEST_F(NodeTest, AnchorRotationScaleAndNestedParentsMapPointsToTheScreen) {
    Scene* scene = runScene();
    auto parentOwned = Node::create();
    parentOwned->setPosition(100, 200);
    parentOwned->setScale(2);
    Node* parent = scene->addChild(std::move(parentOwned));
    Sprite* s = parent->addChild(spriteOfSize(100, 50));
    s->setPosition(10, 20);

    // Default anchor is the centre: the picture's centre sits at the position.
    expectNear(s->convertToWorldSpace({50, 25}), {100 + 2 * 10, 200 + 2 * 20});
    // The corner lies half the 100 x 50 picture away from the centre, 50 and 25 units, doubled by
    // the parent's scale to 100 and 50. The centre itself is at (120, 240).
    expectNear(s->convertToWorldSpace({0, 0}), {120 - 100, 240 - 50});
    // 90 degrees clockwise about the anchor: the picture's right edge points down.
    s->setRotation(90);
    expectNear(s->convertToWorldSpace({100, 25}), {120, 240 - 100});
    // A per-axis scale stretches about the anchor too.
    s->setRotation(0);
    s->setScale(1, 3);
    // The top edge is 25 units above the anchor, stretched by 3 and then by the parent's 2: 150
    // units up, to (120, 390).
    expectNear(s->convertToWorldSpace({50, 50}), {120, 240 + 2 * 3 * 25});
    // And back again.
    expectNear(s->convertToNodeSpace({120, 240}), {50, 25});
    // The AR variants measure from the anchor point instead of the bottom-left corner; going out
    // and back must return the same point.
    expectNear(s->convertToNodeSpaceAR(s->convertToWorldSpaceAR({7, -3})), {7, -3});
}

TEST_F(NodeTest, ContentSizeFollowsPictureAndContentScaleFactor) {
    auto a = spriteOfSize(64, 32);
    EXPECT_EQ(a->getContentSize(), Size(64, 32));
    // Must be set before the next sprite is made, for that is the size it affects: 64 / 0.5 = 128
    // and 32 / 0.5 = 64.
    Director::instance().setContentScaleFactor(0.5f);
    auto b = spriteOfSize(64, 32);
    EXPECT_EQ(b->getContentSize(), Size(128, 64));
    EXPECT_EQ(Sprite::create()->getContentSize(), Size(0, 0));
    // Changing the picture changes the size.
    Director::instance().setContentScaleFactor(1.0f);
    b->setTexture(std::make_shared<Texture>(makeRgbaSurface(10, 20), "x"));
    EXPECT_EQ(b->getContentSize(), Size(10, 20));
}

TEST_F(NodeTest, FlipMirrorsOnlyTheOwnPicture) {
    Scene* scene = runScene();
    Sprite* s = scene->addChild(spriteOfSize(100, 100));
    s->setPosition(300, 300);
    Sprite* child = s->addChild(spriteOfSize(10, 10));
    child->setPosition(90, 50);
    // Where the child is before the flip; it must stay there, as flipping changes neither the size
    // nor the transform that children inherit.
    Vec2 before = child->convertToWorldSpaceAR({0, 0});
    s->setFlippedX(true);
    EXPECT_EQ(s->getContentSize(), Size(100, 100));
    expectNear(child->convertToWorldSpaceAR({0, 0}), before);
    step();
    // The parent's quad has its u coordinates swapped; the child's are not.
    const auto& v = Director::instance().drawList().vertices();
    // Two sprites of four vertices each, the parent first. An assertion, since the lines below
    // index into the list.
    ASSERT_EQ(v.size(), 8u);
    EXPECT_FLOAT_EQ(v[0].tex_coord.x, 1.0f);
    EXPECT_FLOAT_EQ(v[4].tex_coord.x, 0.0f);
}

TEST_F(NodeTest, ChildrenDrawInZOrderTiesInOrderOfAddingNegativeBehindParent) {
    Scene* scene = runScene();
    Sprite* parent = scene->addChild(spriteOfSize(4, 4), 0, "parent");
    const int zs[] = {2, -1, 0, 2, -5};
    for (int i = 0; i < 5; ++i) parent->addChild(spriteOfSize(4, 4), zs[i], i);
    std::vector<int> order;
    for (Node* c : parent->getChildren()) order.push_back(c->getTag());
    // Tags are the order of adding. Sorted by z they run -5 (tag 4), -1 (tag 1), 0 (tag 2), then
    // the two with z 2 as they were added, tags 0 and 3.
    EXPECT_EQ(order, (std::vector<int>{4, 1, 2, 0, 3}));
    // Each quad's colour tells who drew it: the parent sits after the negative ones.
    int i = 0;
    // Red values 10 to 14 are given in sorted order, so the colours in the draw list can be read
    // as positions.
    for (Node* c : parent->getChildren()) static_cast<Sprite*>(c)->setColor({static_cast<uint8_t>(10 + i++), 0, 0});
    parent->setColor({99, 0, 0});
    step();
    std::vector<int> drawn;
    const auto& v = Director::instance().drawList().vertices();
    // One vertex per quad is enough to tell its colour.
    for (size_t q = 0; q < v.size(); q += 4) drawn.push_back(v[q].color.r);
    // The two children with negative z come before the parent's 99; the child with z 0 already
    // comes after it.
    EXPECT_EQ(drawn, (std::vector<int>{10, 11, 99, 12, 13, 14}));
    // Changing a z-order re-sorts.
    parent->getChildByTag(4)->setLocalZOrder(10);
    EXPECT_EQ(parent->getChildren().back()->getTag(), 4);
}

TEST_F(NodeTest, OpacityCascadesTintDoesNot) {
    Scene* scene = runScene();
    Sprite* parent = scene->addChild(spriteOfSize(4, 4));
    Sprite* child = parent->addChild(spriteOfSize(4, 4));
    parent->setOpacity(128);
    parent->setColor({255, 0, 0});
    child->setOpacity(128);
    step();
    const auto& v = Director::instance().drawList().vertices();
    ASSERT_EQ(v.size(), 8u);
    EXPECT_EQ(v[0].color.a, 128);
    EXPECT_EQ(v[0].color.g, 0);
    // 128 * 128 / 255 is about 64: the child's opacity is multiplied by its parent's.
    EXPECT_EQ(v[4].color.a, 64);
    // The parent's red tint took its own green to 0, while the child keeps its full green.
    EXPECT_EQ(v[4].color.g, 255);
}

TEST_F(NodeTest, HandlesResolveToNullOnceTheNodeIsRemoved) {
    Scene* scene = runScene();
    Ref<Sprite> s(scene->addChild(spriteOfSize(4, 4), 0, "a"));
    Ref<Node> child(s->addChild(Node::create()));
    EXPECT_EQ(scene->getChildByName("a"), s.get());
    s->removeFromParent();
    EXPECT_FALSE(s);
    // The handle to a child of the removed node is empty too, and at once, before the step that
    // releases the nodes.
    EXPECT_FALSE(child);
    EXPECT_EQ(scene->getChildByName("a"), nullptr);
    step();  // released at the end of the frame
    EXPECT_FALSE(s);
}

TEST_F(NodeTest, ALiveHandleReachesItsNodeAndADeadOneStopsATestBuild) {
    static_assert(!std::is_convertible_v<Sprite*, Ref<Sprite>>, "a raw pointer becomes a handle only explicitly");
    Scene* scene = runScene();
    Ref<Sprite> s(scene->addChild(spriteOfSize(4, 4), 0, "a"));
    s->setPosition(5, 6);
    EXPECT_EQ((*s).getPositionY(), 6);
    EXPECT_EQ(scene->getChildByName("a")->getPositionX(), 5);
    s->removeFromParent();
    step();
#ifdef OCTOTAP_DEBUG_CHECKS
    // The threadsafe style runs the test program afresh for each death check instead of only
    // forking the current process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The expected text is a regular expression, so the parentheses in the message are escaped.
    EXPECT_DEATH(s->setPosition(1, 1), "a Ref to a destroyed \\(or no\\) node was dereferenced");
    EXPECT_DEATH((*Ref<Node>()).setVisible(false), "a Ref to a destroyed");
    EXPECT_EQ(s.get(), nullptr) << "get() stays the checked way to ask";
#else
    GTEST_SKIP() << "a release build has no debug checks";
#endif
}

TEST_F(NodeTest, BoundingBoxAndCollectedChildrenAreSafeToWalkWhileRemoving) {
    Scene* scene = runScene();
    for (int i = 0; i < 6; ++i) {
        Sprite* s = scene->addChild(spriteOfSize(20, 10));
        s->setPosition(static_cast<float>(i) * 100.f, 0);
    }
    // The second sprite is centred on x = 100 and is 20 x 10, so its box starts at 90 and reaches
    // 5 above y = 0.
    Rect box = scene->getChildren()[1]->getBoundingBox();
    EXPECT_FLOAT_EQ(box.getMinX(), 90);
    EXPECT_FLOAT_EQ(box.getMaxY(), 5);
    // Removing a child during the walk must not make the loop miss the next one: the sprites at 0,
    // 100 and 200 go, those at 300, 400 and 500 stay.
    for (Node* c : scene->getChildren())
        if (c->getPositionX() < 250) c->removeFromParent();
    EXPECT_EQ(scene->getChildrenCount(), 3u);
}
