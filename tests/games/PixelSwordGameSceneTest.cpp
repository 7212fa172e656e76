// "Zodod & Oriv" played headless through the engine's touches, clock and physics: the field Play builds,
// the enemies' heights and entries, the squash and the leap, kills and combos, the score display, the top
// spikes' death and the bottom spikes' floor.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/GameCatalogue.h"
#include "common/GameCommonHelper.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/TextureCache.h"
#include "games/PixelSwordGameScene.h"
#include "support/GameTestFixture.h"
#include "support/RowName.h"
#include "support/StandInScreens.h"

namespace octotap {

namespace {

using Game = PixelSwordGameScene;

// Draws the creation takes with all-zero draws: the colour field, the cloud count (2) and three per cloud.
constexpr int kCreationDraws = 8;

/// Draws for a run: creation, then the platform type, the hero tag and the first enemy's five draws.
std::vector<int> runDraws(int type, int tag, std::vector<int> enemy = {0, 0, 0, 0, 0}) {
    // For runDraws(3, 2) the list is eight zeros, then 2 and 1, then the five enemy draws. Type
    // and tag go in one lower because the game's draws count from 0 while its types and tags count
    // from 1. The order must match the order in which the game draws, or each later value lands on
    // the wrong choice.
    std::vector<int> d(kCreationDraws, 0);
    d.push_back(type - 1);
    d.push_back(tag - 1);
    d.insert(d.end(), enemy.begin(), enemy.end());
    return d;
}

// Pictures whose names the tests look for; a stand-in is made for any the art does not have (yet).
std::vector<std::string> namedPictures() {
    // The fixed part of the list; the loops below add the numbered pictures. The digit names, such
    // as da0.png and 000.png, are seven characters long and the others are longer, which SetUp
    // relies on to tell them apart.
    std::vector<std::string> names = {"ding1.png", "ding2.png", "hits.png", "cloud.png", "cloud2.png"};
    for (int i = 1; i <= 5; ++i) {
        // Each pair gives one name per number: for i = 1 these are jump1.png, enemy1.png,
        // hero1small.png, hero1attack.png and hero1si.png.
        for (auto [before, after] : {std::pair{"jump", ".png"},
                                     {"enemy", ".png"},
                                     {"hero", "small.png"},
                                     {"hero", "attack.png"},
                                     {"hero", "si.png"}})
            names.push_back(before + std::to_string(i) + after);
    }
    for (int i = 1; i <= 4; ++i) {
        names.push_back("attack" + std::to_string(i) + ".png");
        names.push_back("hitsattack" + std::to_string(i) + ".png");
    }
    for (int i = 1; i <= 3; ++i) names.push_back("platform" + std::to_string(i) + ".png");
    for (char c = '0'; c <= '9'; ++c) {
        names.push_back(std::string("da") + c + ".png");
        names.push_back(std::string("00") + c + ".png");
    }
    return names;
}

}  // namespace

// Shared steps for the tests below. The lookups go through the running scene at each call, so they
// follow a scene change, while a Game or Sprite pointer kept by a test stays tied to the object it
// was taken from.
class PixelSwordTest : public GameTestFixture {
protected:
    void SetUp() override {
        // The base fixture is set up first, before anything goes into the texture cache.
        GameTestFixture::SetUp();
        for (const std::string& name : namedPictures()) {
            if (std::filesystem::exists(std::filesystem::path(OCTOTAP_SOURCE_ASSETS) / "pixelgames" / name)) continue;
            // The character five from the end is the one just before ".png". For da3.png that is
            // '3' and the name has seven characters, so it gets a 40 by 60 digit; ding1.png also
            // ends in a number but has nine characters, so it gets 100 by 100.
            const bool digit = name.size() <= 7 && std::isdigit(static_cast<unsigned char>(name[name.size() - 5]));
            eng::TextureCache::instance().addSurface(eng::makeRgbaSurface(digit ? 40 : 100, digit ? 60 : 100), name);
        }
    }

    /// Opens the game with these draws (the clock's when empty), presses Play and lets the hero land.
    Game* play(const std::vector<int>& draws = {}) {
        // The script has to be in place before the scene is created, because creation already
        // takes the first eight draws.
        if (!draws.empty()) scriptRandom(draws);
        runScene(Game::createScene());
        tapNode(findByName("play"));
        Game* g = game();
        // EXPECT is used here since the ASSERT macros return without a value and cannot stand in a
        // function that returns a pointer. Callers therefore check the result for null themselves.
        EXPECT_TRUE(g && g->isGameStarted());
        EXPECT_TRUE(stepUntil([&] { return standing(); }, 120)) << "the hero never landed on the platform";
        return g;
    }
    [[nodiscard]] Game* game() const { return layer<Game>(); }
    // Null before Play, as the hero does not exist until then, and null when no game layer is
    // found.
    [[nodiscard]] eng::Sprite* hero() const { return game() ? game()->getHero() : nullptr; }
    [[nodiscard]] float w() const { return visibleSize().width; }
    [[nodiscard]] float h() const { return visibleSize().height; }

    // The condition is tested before each frame and once more after the last, so a condition that
    // already holds costs no frame, and one that comes true on frame maxFrames still counts.
    bool stepUntil(const std::function<bool()>& pred, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            step();
        }
        return pred();
    }
    /// On the platform, at rest, not leaping.
    [[nodiscard]] bool standing() const {
        eng::Sprite* hr = hero();
        return hr && !game()->isAttacking() && std::fabs(hr->getPhysicsBody()->getVelocity().y) < 1 &&
               std::fabs(hr->getPositionY() - game()->getPlatformTop()) < 2;
    }
    /// A tap anywhere in play (away from the overlay's buttons, which are gone by then).
    void tapScreen() { tap(w() / 2, h() / 4); }
    /// Stops the enemy on the hero's line, `above` units over the hero's feet.
    void holdEnemyAbove(float above) {
        eng::Sprite* e = game()->getPatrol().node.get();
        ASSERT_NE(e, nullptr);
        // Without this the entry and patrol moves would carry the enemy away from the place set on
        // the next line.
        e->stopAllActions();
        e->setPosition(w() / 2, hero()->getPositionY() + above);
    }
    /// Taps, and steps until the held enemy dies (false after 1 s).
    bool tapAndKill() {
        eng::Sprite* before = game()->getPatrol().node.get();
        tapScreen();
        return stepUntil([&] { return game()->getPatrol().node.get() != before; }, 60);
    }
    // Picture names of a number's digits, in child order. The combo's "hits" word and the score's
    // edges are children of the same node, so they are filtered out; rfind with position 0 tests
    // for a prefix.
    [[nodiscard]] std::vector<std::string> digitsOf(eng::Node* number) const {
        std::vector<std::string> out;
        for (eng::Node* c : number->getChildren())
            if (pictureOf(c) != "hits.png" && pictureOf(c).rfind("daedge", 0) != 0) out.push_back(pictureOf(c));
        return out;
    }
    /// The solid edges laid over a score's digits, left to right.
    [[nodiscard]] std::vector<std::string> edgesOf(eng::Node* number) const {
        std::vector<std::string> out;
        for (eng::Node* c : number->getChildren())
            if (pictureOf(c).rfind("daedge", 0) == 0) out.push_back(pictureOf(c));
        return out;
    }
};

// One row per platform type. bodyOffsetY is how far the platform's body is shifted from its
// picture, and so how far the hero's feet stand from the picture's top. platformZ is read against
// the hero's z of 6: at 7 the platform is drawn over the hero's feet, at 5 behind them.
struct FieldCase {
    const char* name;
    int platformType;
    int heroTag;
    float bodyOffsetY;
    int platformZ;
};

class PixelSwordFieldTest : public PixelSwordTest, public ::testing::WithParamInterface<FieldCase> {};

// Checks the field after the hero has landed, so the positions of the still parts and the result
// of the fall can be read together.
TEST_P(PixelSwordFieldTest, PlayBuildsSpikesPlatformAndAMirroredHeroThatLandsOnIt) {
    const FieldCase& c = GetParam();
    Game* g = play(runDraws(c.platformType, c.heroTag));
    ASSERT_NE(g, nullptr);

    eng::Sprite* top = findSprite("ding1.png");
    eng::Sprite* bottom = findSprite("ding2.png");
    ASSERT_TRUE(top && bottom);
    EXPECT_EQ(top->getLocalZOrder(), 20);
    EXPECT_NEAR(top->getBoundingBox().getMaxY(), h() + 5, 1e-3);
    // The rows keep their natural scale and reach across by repeating the picture: one copy in the
    // middle and getSideCopies on either side. For a picture 100 wide and a screen of 1080, the
    // 1100 needed takes 5 a side, since 2 * 5 + 1 = 11 copies.
    for (const eng::Sprite* row : {top, bottom}) {
        EXPECT_FLOAT_EQ(row->getScaleX(), 1);
        EXPECT_GE(static_cast<float>(2 * row->getSideCopies() + 1) * row->getContentSize().width, w() + 20);
    }
    EXPECT_EQ(top->getPhysicsBody()->getCategoryBitmask(), Game::kTopSpikesCategory);
    EXPECT_NEAR(bottom->getBoundingBox().getMinY(), 0, 1e-3);
    EXPECT_EQ(bottom->getPhysicsBody()->getCategoryBitmask(), Game::kBottomSpikesCategory);
    EXPECT_FLOAT_EQ(bottom->getPhysicsBody()->getRestitution(), 0);

    eng::Sprite* platform = findSprite("platform" + std::to_string(c.platformType) + ".png");
    ASSERT_NE(platform, nullptr);
    EXPECT_EQ(platform->getLocalZOrder(), c.platformZ);
    // The platform's lower edge sits at two thirds of the bottom spikes' height, so its base is
    // sunk into them.
    EXPECT_EQ(platform->getPosition(), eng::Vec2(w() / 2, 2 * bottom->getContentSize().height / 3));
    EXPECT_FLOAT_EQ(platform->getPhysicsBody()->getShape()->getOffset().y, c.bodyOffsetY);

    eng::Sprite* hr = hero();
    ASSERT_NE(hr, nullptr);
    EXPECT_EQ(g->getHeroTag(), c.heroTag);
    EXPECT_EQ(pictureOf(hr), GameCommonHelper::getSmallHeroTextureName(c.heroTag));
    EXPECT_TRUE(hr->isFlippedX());
    EXPECT_EQ(hr->getLocalZOrder(), 6);
    const eng::Size hs = hr->getContentSize();
    const eng::PhysicsShape* box = hr->getPhysicsBody()->getShape();
    // The body is much narrower than the picture and lies off its middle. For a picture 100 wide
    // it is 25 wide and shifted 25 to the left, while its height is the full picture's.
    EXPECT_FLOAT_EQ(box->getSize().width, hs.width / 4);
    EXPECT_FLOAT_EQ(box->getSize().height, hs.height);
    EXPECT_FLOAT_EQ(box->getOffset().x, -hs.width / 4);
    // With rotation on, contacts acting on this off-centre box could tip the hero over.
    EXPECT_FALSE(hr->getPhysicsBody()->isRotationEnabled());
    // It fell from the middle of the screen and stands on the platform's body, on the line x = w/2.
    EXPECT_FLOAT_EQ(hr->getPositionX(), w() / 2);
    // The platform's position is its bottom edge, so the full height is added, then the body's
    // offset. For type 1 the hero ends 30 units below the picture's top; the tolerance of 2 leaves
    // room for the physics settling.
    EXPECT_NEAR(hr->getPositionY(), platform->getPositionY() + platform->getContentSize().height + c.bodyOffsetY, 2);

    ASSERT_NE(g->getPatrol().node.get(), nullptr);
    EXPECT_EQ(findAll([](eng::Node* n) { return n->getName() == "enemy"; }).size(), 1u);
}

// The rows also vary the hero tag, so the picture name is checked for tags 1, 3 and 5 without
// running each type with each hero.
INSTANTIATE_TEST_SUITE_P(Types, PixelSwordFieldTest,
                         ::testing::Values(FieldCase{"Type1Hero1", 1, 1, -30, 7}, FieldCase{"Type2Hero3", 2, 3, -6, 5},
                                           FieldCase{"Type3Hero5", 3, 5, 0, 7}),
                         [](const ::testing::TestParamInfo<FieldCase>& row) { return std::string(row.param.name); });

// What one pair of height draws must lead to. The step sets the patrol height, and in the rows
// below it also goes with the side, the start height and the length of the entry.
struct EnemyCase {
    const char* name;
    int e1, e2;  // the two height draws: e = e1 % 7 + e2 % 5
    int step;
    bool fromLeft;
    float startY;  // as a fraction of h
    float entrySeconds;
};

class PixelSwordEnemyTest : public PixelSwordTest, public ::testing::WithParamInterface<EnemyCase> {};

// Follows one enemy through its entry and a full round of its patrol. Unlike the other tests it
// does not use play(), because waiting for the hero to land would let the entry pass unseen.
TEST_P(PixelSwordEnemyTest, EnemyEntersFromItsSideAndPatrolsAtItsHeight) {
    const EnemyCase& c = GetParam();
    // The leading 2 gives enemy 3, as pictures count from 1. The last two draws are the ones that
    // set the height.
    scriptRandom(runDraws(3, 1, {2, 4, 3, c.e1, c.e2}));
    runScene(Game::createScene());
    tapNode(findByName("play"));  // the enemy comes in this frame and makes its first frame's move
    const Game::Patrol& p = game()->getPatrol();
    eng::Sprite* e = p.node.get();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(pictureOf(e), "enemy3.png");
    EXPECT_EQ(e->getTag(), 3);
    EXPECT_EQ(e->getLocalZOrder(), 11);
    EXPECT_EQ(p.step, c.step);
    EXPECT_NEAR(p.legSeconds, 1.5, 1e-9);
    // The step moves the enemy up in thirtieths of the range 2h/3 - 500, starting from h/3 + 300.
    // On a screen 1920 high, step 0 gives 940 and step 10 gives 940 + 780 / 3 = 1200.
    const float y = h() / 3 + 300 + (2 * h() / 3 - 500) * static_cast<float>(c.step) / 30;
    EXPECT_FLOAT_EQ(p.y, y);

    // One frame into the entry it has left its start point towards the patrol's first end.
    const eng::Vec2 start{c.fromLeft ? 0.0f : w(), c.startY * h()};
    // The patrol runs between w/6 and 5w/6, and its first end is the one nearer the side the enemy
    // came from.
    const eng::Vec2 first{c.fromLeft ? w() / 6 : 5 * w() / 6, y};
    const eng::Vec2 second{c.fromLeft ? 5 * w() / 6 : w() / 6, y};
    // The entry is a straight line at even speed. At 60 frames a second an entry of 0.4 s has
    // covered 1/24 of the way after one frame, and one of 0.2 s has covered 1/12.
    const eng::Vec2 expected = start + (first - start) * (kFrame / c.entrySeconds);
    EXPECT_NEAR(e->getPositionX(), expected.x, 0.5);
    EXPECT_NEAR(e->getPositionY(), expected.y, 0.5);
    // One frame of the entry was already spent by the tap on Play, so it is taken off to stop
    // exactly at the first end.
    stepSeconds(c.entrySeconds - kFrame);
    EXPECT_NEAR(e->getPositionX(), first.x, 0.5);
    EXPECT_NEAR(e->getPositionY(), first.y, 0.5);
    // Two legs of 1.5 s: across to the far end, then back to where the patrol began, still at the
    // same height.
    stepSeconds(1.5f);
    EXPECT_NEAR(e->getPositionX(), second.x, 0.5);
    stepSeconds(1.5f);
    EXPECT_NEAR(e->getPositionX(), first.x, 0.5);
    EXPECT_NEAR(e->getPositionY(), y, 0.5);
}

// The remainders matter in the third row: 7 % 7 + 1 % 5 = 0 + 1, so the step is 1 and not 8. Here
// the even steps come from the left and the odd ones from the right, and the rows starting at two
// thirds of the height enter in 0.2 s instead of 0.4 s.
INSTANTIATE_TEST_SUITE_P(Heights, PixelSwordEnemyTest,
                         ::testing::Values(EnemyCase{"Lowest", 0, 0, 0, true, 1.0f, 0.4f},
                                           EnemyCase{"Highest", 6, 4, 10, true, 1.0f / 3, 0.4f},
                                           EnemyCase{"FromTheRightAtTheTop", 7, 1, 1, false, 1.0f, 0.4f},
                                           EnemyCase{"QuickEntryFromTheMiddle", 3, 0, 3, false, 2.0f / 3, 0.2f},
                                           EnemyCase{"OnlyStepFive", 2, 3, 5, false, 1.0f / 3, 0.4f},
                                           EnemyCase{"LeftMiddle", 4, 4, 8, true, 2.0f / 3, 0.2f}),
                         [](const ::testing::TestParamInfo<EnemyCase>& row) { return std::string(row.param.name); });

TEST_F(PixelSwordTest, TapSquashesTheHeroThenLeapsStraightUpWithTheAttackPicture) {
    Game* g = play(runDraws(3, 2));
    ASSERT_NE(g, nullptr);
    eng::Sprite* hr = hero();
    // Kept before the tap, because the dust must appear where the hero stood and the hero leaves
    // that spot.
    const eng::Vec2 feet = hr->getPosition();
    // Drops sounds recorded so far, so that the count below covers this tap alone.
    audio().clearEvents();
    tapScreen();  // down: the squash starts this frame; up: one more frame
    eng::Node* jump = findByName("jump");
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(jump->getPosition(), feet);
    EXPECT_EQ(jump->getLocalZOrder(), 7);
    // The tap used two frames, so this brings the time since the tap to 0.1 s, the lowest point of
    // the squash. The leap has not begun yet.
    stepSeconds(0.1f - 2 * kFrame);
    EXPECT_NEAR(hr->getScaleY(), 0.5, 0.01);
    EXPECT_FLOAT_EQ(hr->getScaleX(), 1);
    EXPECT_FALSE(g->isAttacking());
    // At 0.2 s the hero has sprung back to full height and the leap has just started, so the speed
    // is read before gravity has taken much of it.
    stepSeconds(0.1f);
    EXPECT_FLOAT_EQ(hr->getScaleY(), 1);
    EXPECT_TRUE(g->isAttacking());
    EXPECT_EQ(pictureOf(hr), "hero2attack.png");
    EXPECT_GT(hr->getPhysicsBody()->getVelocity().y, 3800);
    EXPECT_FLOAT_EQ(hr->getPositionX(), w() / 2);
    EXPECT_EQ(audio().effectCount(), 1) << "the hero's jump voice";
    // The dust plays its five frames and fades out within 0.85 s of the tap.
    stepSeconds(0.7f);
    EXPECT_EQ(findByName("jump"), nullptr);
}

TEST_F(PixelSwordTest, ATapDuringALeapStartsANewOneFromWhereTheHeroIs) {
    Game* g = play(runDraws(3, 1));
    ASSERT_NE(g, nullptr);
    g->getPatrol().node.get()->removeFromParent();  // nothing in the way
    eng::Sprite* hr = hero();
    tapScreen();
    // The tap adds two frames to this wait. At 60 frames a second that makes 23 frames since the
    // touch, 12 of them the squash, so the hero has been rising for about 11.
    stepSeconds(0.2f + 0.15f);
    const float vBefore = hr->getPhysicsBody()->getVelocity().y;
    ASSERT_LT(vBefore, 3500) << "the first leap is slowing down";
    tapScreen();
    // Stops just short of the second leap. The height is read here, and the single step after it
    // brings the new speed, so y is where the second leap starts from.
    stepSeconds(0.2f - 2 * kFrame);
    const float y = hr->getPositionY();
    step();
    EXPECT_GT(hr->getPhysicsBody()->getVelocity().y, 3800) << "the second leap starts at full speed";
    EXPECT_GT(y, g->getPlatformTop() + 500) << "from high up";
    EXPECT_FLOAT_EQ(hr->getPositionX(), w() / 2);
}

TEST_F(PixelSwordTest, AKillAfterARestScoresOneEachTime) {
    Game* g = play(runDraws(3, 4));
    ASSERT_NE(g, nullptr);
    // Two rounds, each with a full rest after it. The hit count returns to 1 each time, so the
    // score goes 1, 2; a combo carried over would make it 1 + 2 = 3.
    for (int kill = 1; kill <= 2; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        holdEnemyAbove(500);
        eng::Sprite* enemy = g->getPatrol().node.get();
        // Copied before the kill, since the enemy's sprite cannot be asked afterwards.
        const eng::Vec2 at = enemy->getPosition();
        ASSERT_TRUE(tapAndKill());
        EXPECT_EQ(g->getScore(), kill);
        EXPECT_EQ(g->getHitsNum(), 1);
        EXPECT_NE(findSprite("attack1.png"), nullptr);
        EXPECT_EQ(findByName("combo"), nullptr);
        auto bursts = findAll([](eng::Node* n) { return dynamic_cast<eng::ParticleSystem*>(n) != nullptr; });
        // In the second round a count of one also shows that the first kill's burst has been
        // removed.
        ASSERT_EQ(bursts.size(), 1u);
        EXPECT_EQ(bursts[0]->getPosition(), at);
        EXPECT_EQ(bursts[0]->getLocalZOrder(), 4);
        EXPECT_NEAR(hero()->getPhysicsBody()->getVelocity().y, 0, 200) << "the rise stops at the kill";
        EXPECT_EQ(pictureOf(hero()), "hero4attack.png");
        // The attack picture stays for a moment after the kill, then the small one returns while
        // the hero is still on its way down or has just landed.
        stepSeconds(0.25f);
        EXPECT_EQ(pictureOf(hero()), "hero4small.png");
        EXPECT_EQ(findAll([](eng::Node* n) { return n->getName() == "enemy"; }).size(), 1u) << "the next one is in";
        ASSERT_TRUE(stepUntil([&] { return standing(); }, 120));
        // This rest is long enough to end the combo; the next round depends on it starting from
        // zero.
        stepSeconds(0.6f);
        EXPECT_EQ(g->getHitsNum(), 0) << "the rest ended the combo";
    }
}

TEST_F(PixelSwordTest, ThreeKillsWithoutARestScoreSixAndShowTheComboCounts) {
    Game* g = play(runDraws(3, 5));
    ASSERT_NE(g, nullptr);
    // Indexed by kill - 1. The first entry is a placeholder, as a single kill shows no counter.
    const std::vector<std::vector<std::string>> combos = {{}, {"002.png"}, {"003.png"}};
    for (int kill = 1; kill <= 3; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        holdEnemyAbove(400);
        ASSERT_TRUE(tapAndKill());
        EXPECT_EQ(g->getHitsNum(), kill);
        auto shown = findAll([](eng::Node* n) { return n->getName() == "combo"; });
        // Counters from earlier kills may still be fading, so the last one found is taken.
        eng::Node* combo = shown.empty() ? nullptr : shown.back();  // the newest
        if (kill == 1) {
            EXPECT_EQ(combo, nullptr);
        } else {
            ASSERT_NE(combo, nullptr);
            EXPECT_EQ(digitsOf(combo), combos[static_cast<size_t>(kill - 1)]);
            EXPECT_EQ(combo->getLocalZOrder(), 12);
            EXPECT_NEAR(combo->getPositionX(), hero()->getPositionX(), 1e-3);
            eng::Sprite* word = findSprite("hits.png", combo);
            ASSERT_NE(word, nullptr);
            EXPECT_EQ(word->getAnchorPoint(), eng::Vec2(0, 0.6f));
            // The word begins where the digits end, so its x equals the width of the number drawn
            // before it.
            EXPECT_FLOAT_EQ(word->getPositionX(), GameCommonHelper::getNumberSpriteWidthbyNumber(kill, 4));
            EXPECT_NE(findSprite("hitsattack1.png"), nullptr);
        }
        // Back on the platform, and the next tap at once.
        ASSERT_TRUE(stepUntil([&] { return standing(); }, 120));
    }
    // Each kill adds the current hit count, so three in a row give 6 where three separate ones
    // would give 3.
    EXPECT_EQ(g->getScore(), 1 + 2 + 3);
    // The combo counter rises and fades out within 0.8 s.
    stepSeconds(0.85f);
    EXPECT_EQ(findByName("combo"), nullptr);
}

// The other side of the rest test: there 0.6 s on the platform ended the combo, here the next tap
// comes after 0.25 s and the second kill counts as hit 2, for a score of 1 + 2.
TEST_F(PixelSwordTest, ATapWithinAFifthOfASecondAfterTheRestKeepsTheCombo) {
    Game* g = play(runDraws(3, 1));
    ASSERT_NE(g, nullptr);
    holdEnemyAbove(400);
    ASSERT_TRUE(tapAndKill());
    ASSERT_TRUE(stepUntil([&] { return standing(); }, 120));
    stepSeconds(0.25f);
    holdEnemyAbove(400);
    ASSERT_TRUE(tapAndKill());
    EXPECT_EQ(g->getHitsNum(), 2);
    EXPECT_EQ(g->getScore(), 3);
}

// Derives from the game to reach its score and the redraw of the number, so that large scores can
// be shown without playing up to them.
class ScoreProbe : public PixelSwordGameScene {
public:
    /// A running scene with this layer (its creation-time setup done), showing `s`.
    static ScoreProbe* runShowing(int32_t s) {
        auto scene = eng::Scene::createWithPhysics();
        auto layer = std::make_unique<ScoreProbe>();
        if (!layer->init()) return nullptr;
        // The scene takes ownership of the layer and the scene itself goes to the director, so raw
        // is a plain pointer that is valid while that scene lives.
        ScoreProbe* raw = scene->addChild(std::move(layer));
        eng::Director::instance().runWithScene(std::move(scene));
        // The score is set first because the redraw builds its digits from it.
        raw->score_ = s;
        raw->updateScoreSprite();
        return raw;
    }
};

namespace {
struct ShownScore {
    const char* name;
    int32_t score;
    float scale;
};

class PixelSwordScoreTest : public PixelSwordTest, public testing::WithParamInterface<ShownScore> {};
}  // namespace

// Compares the number's children with the score's text, one digit at a time, and measures the
// centring in world space so that the scale is included.
TEST_P(PixelSwordScoreTest, ScoreShrinksAsItGrowsAndStaysCentred) {
    const ShownScore& r = GetParam();
    ScoreProbe* probe = ScoreProbe::runShowing(r.score);
    ASSERT_NE(probe, nullptr);
    step();
    eng::Sprite* number = probe->getScoreNumber();
    ASSERT_NE(number, nullptr);
    EXPECT_FLOAT_EQ(number->getScale(), r.scale);
    EXPECT_EQ(number->getLocalZOrder(), 2);
    const std::string text = std::to_string(r.score);
    // A digit and its edge are separate children, so 123456 must give 12.
    ASSERT_EQ(number->getChildrenCount(), 2 * text.size()) << "each digit and its edge";
    // The digits lie centred on w/2, up to the 2-unit gap after the last one; each translucent digit has its
    // solid edge on top, in the same place.
    float left = 1e9f, right = -1e9f;
    std::vector<eng::Node*> digits, edges;
    // Splitting keeps the order within each group, so digits[i], edges[i] and text[i] speak of the
    // same place in the number.
    for (eng::Node* d : number->getChildren()) (pictureOf(d).rfind("daedge", 0) == 0 ? edges : digits).push_back(d);
    ASSERT_EQ(digits.size(), edges.size());
    for (size_t i = 0; i < digits.size(); ++i) {
        const eng::Rect box = digits[i]->getBoundingBox();
        left = std::min(left, number->convertToWorldSpace({box.getMinX(), 0}).x);
        right = std::max(right, number->convertToWorldSpace({box.getMaxX(), 0}).x);
        EXPECT_EQ(digits[i]->getOpacity(), 100);
        EXPECT_EQ(pictureOf(edges[i]), std::string("daedge") + text[i] + ".png");
        EXPECT_EQ(edges[i]->getPosition(), digits[i]->getPosition());
        EXPECT_EQ(edges[i]->getOpacity(), 255);
        EXPECT_GT(edges[i]->getLocalZOrder(), digits[i]->getLocalZOrder());
    }
    // The number's width includes the 2-unit gap after its last digit, so the visible digits sit
    // half a gap, 1 unit times the scale, left of the middle. At scale 0.8 their centre is at w/2
    // - 0.8.
    EXPECT_NEAR((left + right) / 2, w() / 2 - r.scale, 0.6);
    EXPECT_FLOAT_EQ(number->getPositionY(), h() / 2);
}

// The scores lie on both sides of the changes in scale: 1 up to two digits, 0.8 for three, 0.6 for
// four and 0.5 for five and six.
INSTANTIATE_TEST_SUITE_P(Scores, PixelSwordScoreTest,
                         testing::Values(ShownScore{"Score0", 0, 1.0f}, ShownScore{"Score99", 99, 1.0f},
                                         ShownScore{"Score100", 100, 0.8f}, ShownScore{"Score999", 999, 0.8f},
                                         ShownScore{"Score1000", 1000, 0.6f}, ShownScore{"Score10000", 10000, 0.5f},
                                         ShownScore{"Score123456", 123456, 0.5f}),
                         RowName());

TEST_F(PixelSwordTest, AKillRebuildsTheScoreInTheMiddle) {
    Game* g = play(runDraws(3, 1));
    ASSERT_NE(g, nullptr);
    eng::Sprite* before = g->getScoreNumber();
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(digitsOf(before), (std::vector<std::string>{"da0.png"}));
    holdEnemyAbove(400);
    ASSERT_TRUE(tapAndKill());
    eng::Sprite* after = g->getScoreNumber();
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(digitsOf(after), (std::vector<std::string>{"da1.png"}));
    EXPECT_EQ(edgesOf(after), (std::vector<std::string>{"daedge1.png"}));
    // The new score pops about the screen's centre (which stays put): it starts grown and settles at its rest
    // within 0.15 s.
    const float restX = w() / 2 - GameCommonHelper::getNumberSpriteWidthbyNumber(1, 3) / 2;
    EXPECT_GT(after->getScale(), 1.1f);
    EXPECT_LE(after->getScale(), 1.25f);
    // To grow about the screen's centre the left end must move out with the scale. For a number 42
    // wide it rests 21 left of the middle, and at scale 1.2 it must be 25.2 left.
    EXPECT_NEAR(after->getPositionX(), w() / 2 + (restX - w() / 2) * after->getScale(), 0.05);
    step();
    // Finds score numbers by their build: a child of the game with no picture of its own and two
    // children, the first one a "da" picture. A one-digit score has just a digit and its edge, so
    // one match means that the new number is alone.
    EXPECT_EQ(findAll([&](eng::Node* n) {
                  return n->getParent() == g && pictureOf(n).empty() && n->getChildrenCount() == 2 &&
                         pictureOf(n->getChildren()[0]).rfind("da", 0) == 0;
              }).size(),
              1u)
        << "the old number is gone";
    stepSeconds(0.2f);
    EXPECT_FLOAT_EQ(after->getScale(), 1.0f);
    EXPECT_NEAR(after->getPositionX(), restX, 1e-3);
    EXPECT_FLOAT_EQ(after->getPositionY(), h() / 2);
}

TEST_F(PixelSwordTest, ALeapThatMeetsNothingEndsOnTheTopSpikes) {
    Game* g = play(runDraws(1, 3));
    ASSERT_NE(g, nullptr);
    // With no enemy to stop the rise, the hero goes on up to the spikes.
    g->getPatrol().node.get()->removeFromParent();
    tapScreen();
    ASSERT_TRUE(stepUntil([&] { return g->isDead(); }, 120)) << "the leap never reached the spikes";
    eng::Sprite* hr = hero();
    EXPECT_EQ(pictureOf(hr), "hero3si.png");
    // Gravity is switched off so that the hero hangs where it struck instead of dropping back to
    // the platform.
    EXPECT_FALSE(hr->getPhysicsBody()->isGravityEnabled());
    EXPECT_EQ(audio().effectCount("hit.wav"), 1);
    auto bursts = findAll([](eng::Node* n) { return dynamic_cast<eng::ParticleSystem*>(n) != nullptr; });
    ASSERT_EQ(bursts.size(), 1u);
    const float spikesH = findSprite("ding1.png")->getContentSize().height;
    EXPECT_EQ(bursts[0]->getPosition(), eng::Vec2(w() / 2, h() - spikesH));
    const float stuckY = hr->getPositionY();

    // The screen shakes, and the colour field still covers it; taps do nothing now; the hero stays where it hit.
    step(3);
    EXPECT_NE(g->getPosition(), eng::Vec2(0, 0));
    // The field's colour comes from a draw, so the five names are tried and the first one present
    // is used.
    eng::Node* field = nullptr;
    for (const char* f : {"red.png", "green.png", "blue.png", "darkgreen.png", "lightgreen.png"})
        if (!field) field = findSprite(f);
    ASSERT_NE(field, nullptr);
    // The corners go through the moved layer into world space; they must still reach past the
    // screen's edges, or the shake would bare a strip at the side.
    const eng::Vec2 low =
        g->convertToWorldSpace({field->getBoundingBox().getMinX(), field->getBoundingBox().getMinY()});
    const eng::Vec2 high =
        g->convertToWorldSpace({field->getBoundingBox().getMaxX(), field->getBoundingBox().getMaxY()});
    EXPECT_LE(low.x, 0);
    EXPECT_LE(low.y, 0);
    EXPECT_GE(high.x, w());
    EXPECT_GE(high.y, h());
    // A live hero would raise dust and squash at this tap. The missing dust here and the full
    // height checked a second later show that neither happened.
    tapScreen();
    EXPECT_EQ(findByName("jump"), nullptr);
    stepSeconds(1.0f);
    EXPECT_NEAR(hr->getPositionY(), stuckY, 1);
    EXPECT_FLOAT_EQ(hr->getScaleY(), 1);
    EXPECT_NEAR(g->getPositionX(), 0, 1e-3);
    EXPECT_NEAR(g->getPositionY(), 0, 1e-3);

    // 2.1 s after the hit the results screen takes over with game 7 and the score.
    stepSeconds(0.9f);
    // Three frames, the tap's two, 1.0 s and 0.9 s come to about 1.98 s, so the game must still be
    // showing. The next wait allows half a second more for the results.
    EXPECT_EQ(game(), g);
    ASSERT_TRUE(stepUntil([&] { return StandInScreens::showing().has_value(); }, 30));
    EXPECT_EQ(StandInScreens::showing(), ScreenRequest::results(7, 0));
}

// Covers a squash still running when the hero dies: its end must not start a leap, change the
// picture or bring gravity back.
TEST_F(PixelSwordTest, ATapJustBeforeTheHitLeavesTheDeadHeroStuckAndScoresNothing) {
    Game* g = play(runDraws(1, 2));
    ASSERT_NE(g, nullptr);
    // The enemy waits out of the way, to be put below the dead hero.
    eng::Sprite* enemy = g->getPatrol().node.get();
    ASSERT_NE(enemy, nullptr);
    enemy->stopAllActions();
    enemy->setPosition(40, h() / 2);
    // Taps every 6 frames while rising: the last one comes less than the 0.2 s squash before the hit.
    for (int frame = 0; !g->isDead() && frame < 120; ++frame) {
        if (frame % 6 == 0)
            tapScreen();
        else
            step();
    }
    ASSERT_TRUE(g->isDead()) << "the leap never reached the spikes";
    eng::Sprite* hr = hero();
    const float stuckY = hr->getPositionY();
    // A hero brought back to life by that tap would leap, come down onto the enemy and score.
    enemy->setPosition(w() / 2, stuckY - 300);
    stepSeconds(1.0f);
    EXPECT_EQ(pictureOf(hr), "hero2si.png");
    EXPECT_NEAR(hr->getPositionY(), stuckY, 1);
    EXPECT_EQ(g->getScore(), 0);
    ASSERT_TRUE(stepUntil([&] { return StandInScreens::showing().has_value(); }, 120));
    EXPECT_EQ(StandInScreens::showing(), ScreenRequest::results(7, 0));
}

TEST_F(PixelSwordTest, TheBottomSpikesAreOnlyAFloor) {
    Game* g = play(runDraws(2, 1));
    ASSERT_NE(g, nullptr);
    // Enemy and platform are both taken away, so the bottom spikes are the one thing left to catch
    // the hero.
    g->getPatrol().node.get()->removeFromParent();
    findSprite("platform2.png")->removeFromParent();
    stepSeconds(3);
    EXPECT_FALSE(g->isDead());
    EXPECT_EQ(game(), g);
    eng::Sprite* bottom = findSprite("ding2.png");
    // The row stands on the screen's lower edge and its body ends at 0.85 of the picture's height,
    // so a picture 100 high holds the hero at 85. That is below the tips of the picture, and the
    // hero stays alive there.
    EXPECT_NEAR(hero()->getPositionY(), bottom->getContentSize().height * (0.5f + 0.25f + 0.1f), 3)
        << "resting on the bottom spikes' body";
}

TEST_F(PixelSwordTest, TapsBeforePlayDoNothing) {
    runScene(Game::createScene());
    // One tap high up and one in a corner, both meant to miss the Play button; no hero, dust or
    // sound may come of them.
    tap(w() / 2, h() - 100);
    tap(40, 40);
    step(30);
    Game* g = game();
    ASSERT_NE(g, nullptr);
    EXPECT_FALSE(g->isGameStarted());
    EXPECT_EQ(g->getHero(), nullptr);
    EXPECT_EQ(findByName("jump"), nullptr);
    EXPECT_EQ(audio().effectCount(), 0);
}

TEST_F(PixelSwordTest, CloudsDriftAtCreationAndEveryFifteenSecondsOfPlay) {
    scriptRandom(runDraws(3, 1));
    runScene(Game::createScene());
    // Counts both cloud pictures, so the result does not depend on which one a draw picks.
    auto clouds = [&] { return findSprites("cloud.png").size() + findSprites("cloud2.png").size(); };
    EXPECT_EQ(clouds(), 2u);
    eng::Sprite* first = findSprite("cloud.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getLocalZOrder(), 2);
    // With the cloud's draws at zero the height is the lowest used here, 4/20 of the screen.
    EXPECT_NEAR(first->getPositionY(), h() * 4 / 20, 1e-3);
    tapNode(findByName("play"));
    Game* g = game();
    // Taken out as the test concerns the clouds alone.
    g->getPatrol().node.get()->removeFromParent();
    stepSeconds(10);
    EXPECT_EQ(clouds(), 0u) << "the first batch has drifted across (9 s) and faded";
    // Together with the 10 s before, this reaches 14.8 s, just before the batch is due; the 0.3 s
    // that follows carries play past 15 s.
    stepSeconds(4.8f);
    EXPECT_EQ(clouds(), 0u);
    stepSeconds(0.3f);
    EXPECT_EQ(clouds(), 2u) << "the next batch, 15 s into play";
}

TEST_F(PixelSwordTest, EveryHeroTagComesUpEquallyOften) {
    // Indexed by the tag itself, so slot 0 stays unused.
    int seen[6] = {};
    for (int r = 0; r < 10; ++r) {
        // Each round starts from a cleared director, so the previous round's scene and game are
        // not found in its place.
        eng::Director::instance().reset();
        // r % 5 + 1 runs through 1 to 5 twice in ten rounds. The draws are scripted, so this
        // checks that the five draw values lead to five different tags, each seen twice, rather
        // than testing chance.
        scriptRandom(runDraws(3, r % 5 + 1));
        runScene(Game::createScene());
        tapNode(findByName("play"));
        ++seen[game()->getHeroTag()];
    }
    for (int tag = 1; tag <= 5; ++tag) EXPECT_EQ(seen[tag], 2) << "tag " << tag;
}

}  // namespace octotap
