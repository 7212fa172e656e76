// Digit-image numbers and the hero catalogue, on pictures made by the test so that the figures do not
// depend on the art: each digit style's zero picture is 40 x 60 pixels and its "1" only 16 pixels wide.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <utility>
#include <vector>

#include "common/GameCommonHelper.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/RowName.h"

namespace octotap {

namespace {

// Registers blank pictures in the texture cache under the names the helper asks for, then checks
// the digit sprites, hero sprites and animations it builds from them. Expected positions and
// widths are worked out from the pixel sizes and the content scale below. The director and the
// texture cache are shared by the whole process, so the fixture clears both before and after each
// test. Tests that need time to pass put a scene into the director and advance it with step().
constexpr float kContentScale = 0.5546875f;
constexpr int kZeroPixels = 40;
// Narrower than the zero on purpose: a layout that used each digit's own width would give other
// positions and totals than one based on the zero.
constexpr int kOnePixels = 16;
// 40 / 0.5546875 is about 72.11 design units, the base of the positions and widths expected below.
constexpr float kZeroWidth = kZeroPixels / kContentScale;  // w0 in design units

void addPicture(const std::string& name, int w, int h) {
    eng::TextureCache::instance().addSurface(eng::makeRgbaSurface(w, h), name);
}

// Gives an empty name for a null node, a node that is not a sprite or a sprite without a texture,
// so a failed creation shows up as a mismatch and not as a crash.
std::string pictureOf(const eng::Node* node) {
    auto* s = dynamic_cast<const eng::Sprite*>(node);
    return s && s->getTexture() ? s->getTexture()->name() : "";
}

class GameCommonHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& d = eng::Director::instance();
        d.reset();
        d.setFrameSize(1536, 2048);
        d.setDesignResolutionSize(1536, 2048);
        d.setContentScaleFactor(kContentScale);
        // Pictures left in the cache under the same names could have other sizes, so they go
        // before the new ones are added.
        eng::TextureCache::instance().removeAll();
        // The prefixes belong to styles 1 to 4 in this order. Style 1 shows a zero as "00.png" and
        // style 4 as "000.png", so the names do not collide.
        for (const char* prefix : {"0", "", "da", "00"})
            for (char digit = '0'; digit <= '9'; ++digit)
                addPicture(prefix + std::string(1, digit) + ".png", digit == '1' ? kOnePixels : kZeroPixels, 60);
        for (int i = 1; i <= 5; ++i) addPicture("jump" + std::to_string(i) + ".png", 30, 30);
        // The tag goes between the two parts: tag 3 gives "hero3small.png", "hero3attack.png",
        // "hero3si.png", "hero3.png", "name3.png" and "engname3.png".
        for (int tag = 1; tag <= 5; ++tag)
            for (auto [before, after] : {std::pair{"hero", "small.png"},
                                         {"hero", "attack.png"},
                                         {"hero", "si.png"},
                                         {"hero", ".png"},
                                         {"name", ".png"},
                                         {"engname", ".png"}})
                addPicture(before + std::to_string(tag) + after, 48, 64);
    }
    void TearDown() override {
        eng::Director::instance().reset();
        // The scale is put back as well, so that later tests in the same process do not measure
        // with this fixture's value.
        eng::Director::instance().setContentScaleFactor(1.0f);
        eng::TextureCache::instance().removeAll();
    }
    // Advances by a fixed 1/60 second per frame and not by the real clock, so the timing is the
    // same on every run.
    static void step(int frames) {
        for (int i = 0; i < frames; ++i) eng::Director::instance().drawFrame(1.0f / 60);
    }
};

// The pictures are listed from left to right, and their count also serves as the digit count for
// the expected width.
struct NumberCase {
    const char* name;
    int number;
    int style;
    std::vector<std::string> pictures;
};

class DigitNumberTest : public GameCommonHelperTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(DigitNumberTest, DigitsSitOnTheZeroPicturesPitchAndTheWidthCountsEveryCell) {
    const NumberCase& c = GetParam();
    auto number = GameCommonHelper::getNumberSpritebyNumber(c.number, c.style);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getTexture(), nullptr) << "the container shows no picture of its own";
    // The container reports no width, so code that aligns a number has to ask
    // getNumberSpriteWidthbyNumber() instead.
    EXPECT_EQ(number->getContentSize().width, 0.0f);

    auto digits = number->getChildren();
    // Must stop the test on a mismatch, because the loop indexes both lists with the same counter.
    ASSERT_EQ(digits.size(), c.pictures.size());
    for (size_t i = 0; i < digits.size(); ++i) {
        SCOPED_TRACE("digit " + std::to_string(i));
        EXPECT_EQ(pictureOf(digits[i]), c.pictures[i]);
        EXPECT_EQ(digits[i]->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
        // Cells are about 74.11 apart, the zero's width plus 2, and each digit is centred on the
        // zero's width. For 10 the centres are at about 36.06 and 110.17, even though the "1"
        // itself is only about 28.85 wide.
        EXPECT_FLOAT_EQ(digits[i]->getPositionX(), static_cast<float>(i) * (kZeroWidth + 2) + kZeroWidth / 2);
        EXPECT_FLOAT_EQ(digits[i]->getPositionY(), 0.0f);
        EXPECT_EQ(digits[i]->getOpacity(), c.style == 3 ? 100 : 255) << "only style 3 is translucent";
    }
    // The gap after the last digit counts too: two digits measure about 148.23, not 146.23.
    EXPECT_FLOAT_EQ(GameCommonHelper::getNumberSpriteWidthbyNumber(c.number, c.style),
                    static_cast<float>(c.pictures.size()) * (kZeroWidth + 2));
}

// The rows cover a lone 0, which must still give one digit, and zeros at the end and in the middle
// of a number, which must not be dropped.
INSTANTIATE_TEST_SUITE_P(
    Styles, DigitNumberTest,
    ::testing::Values(NumberCase{"ZeroStyle1", 0, 1, {"00.png"}}, NumberCase{"TenStyle2", 10, 2, {"1.png", "0.png"}},
                      NumberCase{"TenStyle3", 10, 3, {"da1.png", "da0.png"}},
                      NumberCase{"HundredThousandStyle4",
                                 100000,
                                 4,
                                 {"001.png", "000.png", "000.png", "000.png", "000.png", "000.png"}},
                      NumberCase{"MixedDigitsStyle3", 9081, 3, {"da9.png", "da0.png", "da8.png", "da1.png"}}),
    RowName());

struct Style {
    const char* name;
    int style;
};

class DigitStyleTest : public GameCommonHelperTest, public ::testing::WithParamInterface<Style> {};

// 11 is made of the narrow picture and 88 of the wide one, so adding up the real picture widths
// would make these pairs differ.
TEST_P(DigitStyleTest, WidthDependsOnlyOnTheNumberOfDigits) {
    const int style = GetParam().style;
    EXPECT_EQ(GameCommonHelper::getNumberSpriteWidthbyNumber(11, style),
              GameCommonHelper::getNumberSpriteWidthbyNumber(88, style));
    EXPECT_EQ(GameCommonHelper::getNumberSpriteWidthbyNumber(7, style),
              GameCommonHelper::getNumberSpriteWidthbyNumber(1, style));
}

INSTANTIATE_TEST_SUITE_P(Styles, DigitStyleTest,
                         ::testing::Values(Style{"Style1", 1}, Style{"Style2", 2}, Style{"Style3", 3},
                                           Style{"Style4", 4}),
                         RowName());

class UnknownDigitStyleTest : public GameCommonHelperTest, public ::testing::WithParamInterface<Style> {};

// An unknown style still yields a node, unlike an unknown hero tag, which yields a null sprite.
TEST_P(UnknownDigitStyleTest, AnUnknownStyleGivesAnEmptyContainerAndNoWidth) {
    const int style = GetParam().style;
    auto number = GameCommonHelper::getNumberSpritebyNumber(42, style);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getChildrenCount(), 0u);
    EXPECT_EQ(GameCommonHelper::getNumberSpriteWidthbyNumber(42, style), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Styles, UnknownDigitStyleTest,
                         ::testing::Values(Style{"Style0", 0}, Style{"Style5", 5}, Style{"StyleMinus1", -1}),
                         RowName());

TEST_F(GameCommonHelperTest, HeroCatalogueNamesEachTagsPictures) {
    EXPECT_EQ(GameCommonHelper::getSmallHeroTextureName(3), "hero3small.png");
    EXPECT_EQ(GameCommonHelper::getHeroAttackTextureName(3), "hero3attack.png");
    EXPECT_EQ(GameCommonHelper::getHeroDeathTextureName(3), "hero3si.png");
    // This name breaks the pattern of the others: no "hero" in front, and the tag comes last. The
    // fixture makes no such picture, as only the name is checked.
    EXPECT_EQ(GameCommonHelper::getHeroSuiKuaiTextureName(3), "suikuai3.png");
    EXPECT_EQ(pictureOf(GameCommonHelper::getSmallHeroSpritebyTag(1).get()), "hero1small.png");
    EXPECT_EQ(pictureOf(GameCommonHelper::getHeroSpritebyTag(2).get()), "hero2.png");
    EXPECT_EQ(pictureOf(GameCommonHelper::getHeroNameChsSpritebyTag(4).get()), "name4.png");
    EXPECT_EQ(pictureOf(GameCommonHelper::getHeroNameEnSpritebyTag(5).get()), "engname5.png");
}

struct HeroTag {
    const char* name;
    int tag;
};

class UnknownHeroTagTest : public GameCommonHelperTest, public ::testing::WithParamInterface<HeroTag> {};

// 0 and 6 are the direct neighbours of the valid tags. The name functions answer with an empty
// string and the sprite functions with null, so callers have to check a sprite before using it.
TEST_P(UnknownHeroTagTest, ATagOutsideOneToFiveGivesNoNamesAndNoSprites) {
    const int tag = GetParam().tag;
    EXPECT_EQ(GameCommonHelper::getSmallHeroTextureName(tag), "");
    EXPECT_EQ(GameCommonHelper::getHeroAttackTextureName(tag), "");
    EXPECT_EQ(GameCommonHelper::getHeroDeathTextureName(tag), "");
    EXPECT_EQ(GameCommonHelper::getHeroSuiKuaiTextureName(tag), "");
    EXPECT_EQ(GameCommonHelper::getSmallHeroSpritebyTag(tag), nullptr);
    EXPECT_EQ(GameCommonHelper::getHeroSpritebyTag(tag), nullptr);
    EXPECT_EQ(GameCommonHelper::getHeroNameChsSpritebyTag(tag), nullptr);
    EXPECT_EQ(GameCommonHelper::getHeroNameEnSpritebyTag(tag), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Tags, UnknownHeroTagTest,
                         ::testing::Values(HeroTag{"Tag0", 0}, HeroTag{"Tag6", 6}, HeroTag{"TagMinus3", -3}),
                         RowName());

TEST_F(GameCommonHelperTest, ChangingTheHerosPictureKeepsTheSpriteItsPositionAndItsBody) {
    auto scene = eng::Scene::createWithPhysics();
    // Taken before the move below, after which the local owner no longer holds the scene. The
    // body's pointer is kept the same way.
    eng::Scene* world = scene.get();
    eng::Director::instance().runWithScene(std::move(scene));
    eng::Sprite* hero = world->addChild(GameCommonHelper::getSmallHeroSpritebyTag(3));
    hero->setPosition(400, 900);
    auto body = eng::PhysicsBody::createBox({20, 40});
    // A body that is not dynamic is not moved by gravity, so the position can be compared exactly
    // after each step.
    body->setDynamic(false);
    eng::PhysicsBody* attached = body.get();
    hero->setPhysicsBody(std::move(body));
    step(1);

    // Goes from attack to death and back to the small picture, so returning to the starting
    // picture is covered as well.
    for (const std::string& picture :
         {GameCommonHelper::getHeroAttackTextureName(3), GameCommonHelper::getHeroDeathTextureName(3),
          GameCommonHelper::getSmallHeroTextureName(3)}) {
        hero->setTexture(picture);
        step(1);
        EXPECT_EQ(pictureOf(hero), picture);
        EXPECT_EQ(hero->getPosition(), eng::Vec2(400, 900));
        // Compares addresses: the body must be the very same object, not an equal one built anew
        // for the new picture.
        EXPECT_EQ(hero->getPhysicsBody(), attached);
        EXPECT_EQ(world->getChildren().size(), 1u);
    }
}

TEST_F(GameCommonHelperTest, EffectAnimationsPlayTheirFramesInOrderAndStayOnTheLast) {
    eng::Scene* world = [] {
        auto s = eng::Scene::create();
        eng::Scene* raw = s.get();
        eng::Director::instance().runWithScene(std::move(s));
        return raw;
    }();
    eng::Sprite* effect = world->addChild(eng::Sprite::create("jump1.png"));
    auto jump = GameCommonHelper::getHeroJumpAnimation();
    // Five delays of 0.12857142 make about 0.643 seconds. The duration is read here because the
    // action is moved away on the next line.
    EXPECT_NEAR(jump->getDuration(), 5 * 0.12857142f, 1e-5f);
    effect->runAction(std::move(jump));

    std::vector<std::string> shown;
    // 120 frames are 2 seconds, about three times the animation's length, so there is time to see
    // whether it starts over. Each picture lasts between 7 and 8 frames, so none can slip by
    // between two looks.
    for (int frame = 0; frame < 120; ++frame) {
        step(1);
        // Notes a picture only when it changes. An animation that looped or restored its first
        // picture would add another "jump1.png" and fail the comparison below.
        if (shown.empty() || shown.back() != pictureOf(effect)) shown.push_back(pictureOf(effect));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"jump1.png", "jump2.png", "jump3.png", "jump4.png", "jump5.png"}));
    EXPECT_EQ(pictureOf(effect), "jump5.png");

    // Only the length is checked for these two: four delays, about 0.514 seconds.
    EXPECT_NEAR(GameCommonHelper::getHeroAttackAnimation()->getDuration(), 4 * 0.12857142f, 1e-5f);
    EXPECT_NEAR(GameCommonHelper::getHeroHitsAttackAnimation()->getDuration(), 4 * 0.12857142f, 1e-5f);
}

}  // namespace

}  // namespace octotap
