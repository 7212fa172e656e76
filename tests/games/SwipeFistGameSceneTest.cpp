// "Deda Zarer" played headless through the engine's touches, clock and physics: enemies marching in from
// the four arms, swipes that strike, the power gauge and power mode, the speed-up and the ending.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/GameCatalogue.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/text/Label.h"
#include "games/SwipeFistGameScene.h"
#include "support/GameTestFixture.h"
#include "support/RowName.h"
#include "support/StandInScreens.h"

namespace octotap {

namespace {

using Game = SwipeFistGameScene;

// Every spawn draws r and takes side r % 4; these draws pick each side (and, as the only draws, also give the
// parity of every knock-away).
constexpr int kFromAbove = 0, kFromBelow = 1, kFromLeft = 2, kFromRight = 3;

// The unit vector from the hero towards the arm an enemy of `side` walks on.
eng::Vec2 armOf(uint32_t side) {
    switch (side) {
        case Game::kEnemyFromAbove:
            return {0, 1};
        case Game::kEnemyFromBelow:
            return {0, -1};
        case Game::kEnemyFromLeft:
            return {-1, 0};
        case Game::kEnemyFromRight:
            return {1, 0};
        default:
            return {0, 0};
    }
}

float length(eng::Vec2 v) { return std::hypot(v.x, v.y); }

}  // namespace

class SwipeFistGameSceneTest : public GameTestFixture {
protected:
    /// Opens the game and presses Play.
    Game* play() {
        runScene(Game::createScene());
        tapNode(findByName("play"));
        Game* g = game();
        EXPECT_TRUE(g && g->isGameStarted());
        return g;
    }
    [[nodiscard]] Game* game() const { return layer<Game>(); }

    /// One touch: down, a single move by `delta`, up (three frames; a strike comes with the move).
    void swipe(eng::Vec2 delta, eng::Vec2 from = {700, 400}) {
        touchDown(from.x, from.y);
        touchMove(from.x + delta.x, from.y + delta.y);
        touchUp(from.x + delta.x, from.y + delta.y);
    }

    /// How far along its arm an enemy is from the hero's place (negative once past it).
    [[nodiscard]] float armDistance(eng::Sprite* enemy) const {
        const eng::Vec2 d = enemy->getPosition() - game()->getHeroHome();
        const eng::Vec2 arm = armOf(Game::enemySide(enemy));
        return d.x * arm.x + d.y * arm.y;
    }
    /// The marching (not knocked-away) enemy nearest the hero, or null.
    [[nodiscard]] eng::Sprite* nearestMarching() const {
        eng::Sprite* best = nullptr;
        for (eng::Sprite* e : game()->getEnemies())
            if (!Game::isKnockedAway(e) && (!best || armDistance(e) < armDistance(best))) best = e;
        return best;
    }
    /// Waits until the nearest enemy stands one step from the hero, swipes towards it and waits for the
    /// point. Fails the test when no enemy comes or the strike scores nothing.
    void strikeNext() {
        Game* g = game();
        const int before = g->getScore();
        eng::Sprite* target = nullptr;
        for (int i = 0; i < 600 && !target; ++i) {
            eng::Sprite* e = nearestMarching();
            if (e && armDistance(e) <= 175)
                target = e;
            else
                step();
        }
        ASSERT_NE(target, nullptr) << "no enemy came within a step of the hero";
        swipe(armOf(Game::enemySide(target)) * 60.0f);
        for (int i = 0; i < 30 && g->getScore() == before; ++i) step();
        ASSERT_GT(g->getScore(), before) << "the strike missed at score " << before;
    }
    /// All enemies from above, then 19 hits, one per swipe: the gauge is full.
    void reachPowerMode() {
        scriptRandom({kFromAbove});
        play();
        for (int hit = 1; hit <= 19; ++hit) {
            strikeNext();
            if (HasFatalFailure()) return;
        }
        ASSERT_TRUE(game()->isPowerMode());
    }
    /// The strike effects and the bursts on screen, whichever of their pictures they show.
    [[nodiscard]] std::vector<eng::Sprite*> slashes() const { return spritesShowing("sfattackeffect", 3); }
    [[nodiscard]] std::vector<eng::Sprite*> bursts() const { return spritesShowing("sfpowerattack", 5); }
    [[nodiscard]] std::vector<eng::Sprite*> spritesShowing(const std::string& stem, int frames) const {
        std::vector<eng::Sprite*> out;
        for (int i = 1; i <= frames; ++i)
            for (eng::Sprite* s : findSprites(stem + std::to_string(i) + ".png")) out.push_back(s);
        return out;
    }
};

TEST_F(SwipeFistGameSceneTest, PlayBuildsTheCrossTheHeroTheGaugeAndTheScore) {
    Game* g = play();
    const float w = visibleSize().width, h = visibleSize().height;
    const eng::Vec2 crossing{w / 2, h - 1200};

    // Thirteen blocks a block's width apart: six on the horizontal arm, seven on the vertical one.
    auto blocks = findSprites("sfblock.png");
    ASSERT_EQ(blocks.size(), 13u);
    std::set<std::pair<int, int>> places;
    for (eng::Sprite* b : blocks) {
        const eng::Vec2 p = b->getPosition() - crossing;
        places.insert({static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))});
        // The vertical arm's block j (0 at the bottom) is drawn at 20 - j; the horizontal arm at 10.
        const int expectedZ = p.x == 0 ? 20 - (static_cast<int>(std::lround(p.y / 160)) + 3) : 10;
        EXPECT_EQ(b->getLocalZOrder(), expectedZ) << p.x << ", " << p.y;
    }
    for (int k = -3; k <= 3; ++k) {
        EXPECT_TRUE(places.count({0, k * 160})) << "vertical block " << k;
        if (k != 0) {
            EXPECT_TRUE(places.count({k * 160, 0})) << "horizontal block " << k;
        }
    }

    eng::Sprite* hero = g->getHero();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(pictureOf(hero), "sfherofront1.png");
    EXPECT_EQ(hero->getPosition(), eng::Vec2(crossing.x, crossing.y + 60));
    ASSERT_NE(hero->getPhysicsBody(), nullptr);
    EXPECT_EQ(hero->getPhysicsBody()->getCategoryBitmask(), 1u);
    EXPECT_EQ(hero->getPhysicsBody()->getContactTestBitmask(), 60u);
    EXPECT_EQ(hero->getPhysicsBody()->getCollisionBitmask(), 0u);

    eng::Sprite* frame = g->getPowerBarFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getPosition(), eng::Vec2(w / 2, h - 140));
    EXPECT_EQ(g->getPowerBar()->getAnchorPoint(), eng::Vec2(0, 0.5f));
    EXPECT_EQ(g->getPowerBar()->getScaleX(), 0.0f);
    ASSERT_NE(g->getScoreLabel(), nullptr);
    EXPECT_EQ(g->getScoreLabel()->getString(), "0");
    EXPECT_EQ(g->getScoreLabel()->getPosition(), eng::Vec2(w / 2, h - 400));
}

TEST_F(SwipeFistGameSceneTest, TouchesOnTheOverlayReachOnlyItsButtons) {
    runScene(Game::createScene());
    Game* g = game();
    // Swipes over the card and the background, in all four directions.
    for (eng::Vec2 d : {eng::Vec2(200, 0), eng::Vec2(-200, 0), eng::Vec2(0, 200), eng::Vec2(0, -200)}) {
        drag({768, 1300}, eng::Vec2(768, 1300) + d);
        drag({300, 300}, eng::Vec2(300, 300) + d);
    }
    stepSeconds(3);
    EXPECT_FALSE(g->isGameStarted());
    EXPECT_TRUE(slashes().empty());
    EXPECT_TRUE(g->getEnemies().empty()) << "nothing spawns before Play";
    EXPECT_EQ(g->getHero(), nullptr);

    tapNode(findByName("play"));
    EXPECT_TRUE(g->isGameStarted());
    swipe({0, 100});
    EXPECT_EQ(slashes().size(), 1u) << "after Play a swipe strikes";
}

namespace {
struct SpawnSide {
    const char* name;
    int draw;
    uint32_t category;
    const char* picture;
    const char* walking;     // the second walking frame
    eng::Vec2 fromCrossing;  // the enemy's position minus the crossing, before its picture's eh/3 lift
    bool mirrored;
};

class SwipeFistSpawnTest : public SwipeFistGameSceneTest, public testing::WithParamInterface<SpawnSide> {};
}  // namespace

TEST_P(SwipeFistSpawnTest, EachSideSpawnsAtTheEndOfItsArmAndMarchesInSteps) {
    const SpawnSide& c = GetParam();
    scriptRandom({c.draw});
    Game* g = play();
    const eng::Vec2 crossing{visibleSize().width / 2, visibleSize().height - 1200};
    eng::Sprite* enemy = nullptr;
    for (int i = 0; i < 90 && !enemy; ++i) {
        step();
        if (!g->getEnemies().empty()) enemy = g->getEnemies().front();
    }
    ASSERT_NE(enemy, nullptr);
    const eng::Ref<eng::Sprite> held(enemy);
    const float eh = enemy->getContentSize().height;
    const eng::Vec2 start = crossing + c.fromCrossing + eng::Vec2(0, eh / 3);
    const eng::Vec2 march = armOf(c.category) * -1.0f;
    EXPECT_LT(length(enemy->getPosition() - start), 0.01f);
    EXPECT_EQ(pictureOf(enemy), c.picture);
    EXPECT_EQ(enemy->isFlippedX(), c.mirrored);
    EXPECT_EQ(enemy->getLocalZOrder(), 20);
    ASSERT_NE(enemy->getPhysicsBody(), nullptr);
    EXPECT_EQ(enemy->getPhysicsBody()->getCategoryBitmask(), c.category);
    EXPECT_EQ(enemy->getPhysicsBody()->getContactTestBitmask(), 3u);
    EXPECT_EQ(enemy->getPhysicsBody()->getCollisionBitmask(), 0u);
    EXPECT_FALSE(enemy->getPhysicsBody()->isGravityEnabled());

    // A step of 160 units over 0.2 s on the second walking frame, then it stands still for 0.8 s.
    stepSeconds(0.25f);
    ASSERT_TRUE(held);
    EXPECT_LT(length(enemy->getPosition() - (start + march * 160)), 0.01f);
    EXPECT_EQ(pictureOf(enemy), c.walking);
    stepSeconds(0.7f);
    EXPECT_LT(length(enemy->getPosition() - (start + march * 160)), 0.01f) << "still pausing";
    stepSeconds(0.3f);
    EXPECT_LT(length(enemy->getPosition() - (start + march * 320)), 0.01f) << "second step";
}

INSTANTIATE_TEST_SUITE_P(
    Sides, SwipeFistSpawnTest,
    testing::Values(SpawnSide{"FromAbove", kFromAbove, 4, "sfenemyfront1.png", "sfenemyfront2.png", {0, 480}, false},
                    SpawnSide{"FromBelow", kFromBelow, 8, "sfenemyback1.png", "sfenemyback2.png", {0, -480}, false},
                    SpawnSide{"FromLeft", kFromLeft, 16, "sfenemyleft1.png", "sfenemyleft2.png", {-480, 0}, true},
                    SpawnSide{"FromRight", kFromRight, 32, "sfenemyleft1.png", "sfenemyleft2.png", {480, 0}, false}),
    RowName());

TEST_F(SwipeFistGameSceneTest, TheSpawnTimerMustPassTheInterval) {
    runScene(Game::createScene());
    Game* g = game();
    auto& director = eng::Director::instance();
    // Frames of half a second from the one that releases Play (its update already counts): 0.5 and 1.0 are
    // not more than the 1.0 s interval, 1.5 is.
    const eng::Vec2 playButton = centreOf(findByName("play"));
    touchDown(playButton.x, playButton.y);
    director.queueTouch(eng::TouchPhase::Up, 0, playButton);
    director.drawFrame(0.5f);
    ASSERT_TRUE(g->isGameStarted());
    director.drawFrame(0.5f);
    EXPECT_EQ(g->getEnemies().size(), 0u) << "no spawn when the timer equals the interval";
    director.drawFrame(0.5f);
    EXPECT_EQ(g->getEnemies().size(), 1u);
    // The timer starts again from 0, dropping the 0.5 s overshoot.
    director.drawFrame(0.5f);
    director.drawFrame(0.5f);
    EXPECT_EQ(g->getEnemies().size(), 1u);
    director.drawFrame(0.5f);
    EXPECT_EQ(g->getEnemies().size(), 2u);
}

TEST_F(SwipeFistGameSceneTest, SpawnsInOneSecondOfTheClockComeFromOneSide) {
    // The generator is seeded with the clock's whole second at every spawn: with the clock standing still,
    // every enemy comes from the same side, whichever second it is; other seconds give other sides.
    std::set<uint32_t> sidesOverSeconds;
    for (double second : {1'700'000'000.0, 1'700'000'001.4, 1'700'000'002.9, 1'700'000'003.0, 1'700'000'004.5,
                          1'700'000'005.0, 1'700'000'006.0, 1'700'000'007.0}) {
        SCOPED_TRACE(std::to_string(second));
        setClock(second);
        Game* g = play();
        stepSeconds(3.2f);  // three spawns
        auto enemies = g->getEnemies();
        ASSERT_EQ(enemies.size(), 3u);
        for (eng::Sprite* e : enemies) EXPECT_EQ(Game::enemySide(e), Game::enemySide(enemies.front()));
        sidesOverSeconds.insert(Game::enemySide(enemies.front()));
    }
    EXPECT_GE(sidesOverSeconds.size(), 2u) << "the second of the clock picks the side";
}

namespace {
enum Strike { None, Left, Right, Up, Down };

struct SwipeMove {
    const char* name;
    eng::Vec2 move;
    Strike strike;
};

class SwipeFistSwipeTest : public SwipeFistGameSceneTest, public testing::WithParamInterface<SwipeMove> {};
}  // namespace

TEST_P(SwipeFistSwipeTest, SwipesAreReadAgainstTheTwentyUnitThreshold) {
    struct Look {
        const char* hero;  // the hero's first frame of the strike
        eng::Vec2 offset;  // the slash relative to the hero
        bool flipped;
        float rotation;
    };
    const std::map<Strike, Look> looks = {
        {Left, {"sfheroleft1.png", {-160, 0}, false, 0}},
        {Right, {"sfheroright1.png", {160, 0}, true, 0}},
        {Up, {"sfheroback1.png", {0, 120}, false, 90}},
        {Down, {"sfherofront1.png", {0, -200}, false, -90}},
    };
    const SwipeMove& c = GetParam();
    Game* g = play();
    audio().clearEvents();
    const eng::Vec2 from{600, 500};
    touchDown(from.x, from.y);
    touchMove(from.x + c.move.x, from.y + c.move.y);
    auto found = slashes();
    if (c.strike == None) {
        EXPECT_TRUE(found.empty());
        EXPECT_EQ(audio().effectCount("swipe.wav"), 0);
        touchUp(from.x, from.y);
        return;
    }
    ASSERT_EQ(found.size(), 1u);
    const Look& look = looks.at(c.strike);
    eng::Sprite* slash = found.front();
    EXPECT_EQ(slash->getPosition(), g->getHeroHome() + look.offset);
    EXPECT_EQ(slash->isFlippedX(), look.flipped);
    EXPECT_EQ(slash->getRotation(), look.rotation);
    EXPECT_EQ(slash->getLocalZOrder(), 23) << "over the smoke puff of the hit (22)";
    ASSERT_NE(slash->getPhysicsBody(), nullptr);
    EXPECT_EQ(slash->getPhysicsBody()->getShape()->getRadius(), 40.0f);
    EXPECT_EQ(slash->getPhysicsBody()->getCategoryBitmask(), 2u);
    EXPECT_EQ(slash->getPhysicsBody()->getContactTestBitmask(), 60u);
    EXPECT_FALSE(slash->getPhysicsBody()->isDynamic());
    EXPECT_EQ(pictureOf(g->getHero()), look.hero);
    EXPECT_EQ(audio().effectCount("swipe.wav"), 1);
    // The slash plays for 0.2 s and is gone; the hero is back at rest after 0.3 s.
    eng::Ref<eng::Sprite> held(slash);
    touchUp(from.x, from.y);
    stepSeconds(0.3f);
    EXPECT_FALSE(held);
    EXPECT_EQ(pictureOf(g->getHero()), "sfherofront1.png");
}

INSTANTIATE_TEST_SUITE_P(
    Moves, SwipeFistSwipeTest,
    testing::Values(SwipeMove{"Right20", {20, 0}, None}, SwipeMove{"Left20", {-20, 0}, None},
                    SwipeMove{"Up20", {0, 20}, None}, SwipeMove{"Down20", {0, -20}, None},
                    SwipeMove{"Diagonal20", {20, 20}, None}, SwipeMove{"Right20_5", {20.5f, 0}, Right},
                    SwipeMove{"Left20_5", {-20.5f, 0}, Left}, SwipeMove{"Up20_5", {0, 20.5f}, Up},
                    SwipeMove{"Down20_5", {0, -20.5f}, Down}, SwipeMove{"MostlyLeft", {-20.5f, 20}, Left},
                    SwipeMove{"MostlyDown", {19, -20.5f}, Down},
                    // |dx| = |dy|: vertical.
                    SwipeMove{"EvenUpRight", {25, 25}, Up}, SwipeMove{"EvenUpLeft", {-25, 25}, Up},
                    SwipeMove{"EvenDownRight", {25, -25}, Down}, SwipeMove{"EvenDownLeft", {-25, -25}, Down}),
    RowName());

TEST_F(SwipeFistGameSceneTest, OnlyTheFirstSwipeOfATouchStrikes) {
    play();
    touchDown(600, 500);
    touchMove(610, 505);  // not far enough: the touch stays armed
    EXPECT_TRUE(slashes().empty());
    touchMove(570, 505);  // 30 units left
    ASSERT_EQ(slashes().size(), 1u);
    EXPECT_LT(slashes().front()->getPositionX(), game()->getHeroHome().x);
    touchMove(570, 705);  // then 200 up, same touch
    touchMove(800, 500);
    EXPECT_EQ(slashes().size(), 1u);
    EXPECT_EQ(audio().effectCount("swipe.wav"), 1);
    touchUp(800, 500);
    // Lifting the finger does nothing; a new touch strikes again.
    stepSeconds(0.3f);
    EXPECT_TRUE(slashes().empty());
    swipe({0, 200});
    ASSERT_EQ(slashes().size(), 1u);
    EXPECT_GT(slashes().front()->getPositionY(), game()->getHeroHome().y);
}

namespace {
struct StrikeSide {
    const char* name;
    int draw;
    eng::Vec2 velocity;
};

class SwipeFistStrikeTest : public SwipeFistGameSceneTest, public testing::WithParamInterface<StrikeSide> {};
}  // namespace

TEST_P(SwipeFistStrikeTest, AStrikeOnEachSideKnocksItsEnemyBackForAPoint) {
    // The draw that picks the side is also the knock-away draw, so its parity is known.

    const StrikeSide& c = GetParam();
    scriptRandom({c.draw});
    audio().clearEvents();
    Game* g = play();
    strikeNext();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(g->getScore(), 1);
    EXPECT_EQ(g->getScoreLabel()->getString(), "1");
    EXPECT_EQ(audio().effectCount("shorthit.wav"), 1);

    auto enemies = g->getEnemies();
    auto struck = std::find_if(enemies.begin(), enemies.end(), [](eng::Sprite* e) { return Game::isKnockedAway(e); });
    ASSERT_NE(struck, enemies.end());
    eng::Ref<eng::Sprite> enemy(*struck);
    EXPECT_EQ(enemy->getPhysicsBody()->getVelocity(), c.velocity);
    auto puffs = findSprites("sfsmoke1.png");
    ASSERT_EQ(puffs.size(), 1u);
    EXPECT_LT(length(puffs.front()->getPosition() - enemy->getPosition()), 2000.0f / 60 * 2 + 1);
    EXPECT_EQ(puffs.front()->getLocalZOrder(), 22);

    // It flies off spinning and is gone after 0.4 s; the puff is gone after 0.2 s.
    const eng::Vec2 before = enemy->getPosition();
    stepSeconds(0.25f);
    ASSERT_TRUE(enemy);
    const eng::Vec2 flown = enemy->getPosition() - before;
    EXPECT_GT(flown.x * c.velocity.x + flown.y * c.velocity.y, 0) << "flies the way of its velocity";
    EXPECT_NE(enemy->getRotation(), 0.0f);
    EXPECT_TRUE(findSprites("sfsmoke4.png").empty());
    stepSeconds(0.2f);
    EXPECT_FALSE(enemy);
    EXPECT_EQ(g->getScore(), 1);
}

INSTANTIATE_TEST_SUITE_P(Sides, SwipeFistStrikeTest,
                         testing::Values(StrikeSide{"FromAbove", kFromAbove, {-500, 2000}},
                                         StrikeSide{"FromBelow", kFromBelow, {500, -2000}},
                                         StrikeSide{"FromLeft", kFromLeft, {-2000, 500}},
                                         StrikeSide{"FromRight", kFromRight, {2000, -500}}),
                         RowName());

TEST_F(SwipeFistGameSceneTest, SwipesCostFiveOnlyAboveFive) {
    scriptRandom({kFromAbove});
    Game* g = play();
    // Misses (downwards: every enemy comes from above) and hits, with the gauge after each.
    struct Move {
        bool hit;
        float power;
    };
    const Move moves[] = {
        {false, 0},  // an empty gauge stays empty
        {true, 10},  // a hit at 0 costs nothing and adds 10
        {false, 5},  // a miss at 10 costs 5
        {false, 5},  // a miss at 5 costs nothing
        {true, 15},  // 5 - 0 + 10
        {true, 20},  // 15 - 5 + 10
    };
    for (const Move& m : moves) {
        if (m.hit) {
            strikeNext();
            ASSERT_FALSE(HasFatalFailure());
        } else {
            const int score = g->getScore();
            swipe({0, -60});
            stepSeconds(0.25f);
            EXPECT_EQ(g->getScore(), score);
        }
        EXPECT_EQ(g->getPower(), m.power) << (m.hit ? "hit" : "miss");
        EXPECT_FLOAT_EQ(g->getPowerBar()->getScaleX(), m.power / 100);
    }
}

TEST_F(SwipeFistGameSceneTest, NineteenHitsFillTheGaugeAndLightTheFire) {
    scriptRandom({kFromAbove});
    Game* g = play();
    for (int hit = 1; hit <= 18; ++hit) {
        strikeNext();
        ASSERT_FALSE(HasFatalFailure());
        // 10 for the first hit, then 10 minus the swipe's 5 for each further one.
        EXPECT_EQ(g->getPower(), 5.0f * static_cast<float>(hit) + 5) << "hit " << hit;
        EXPECT_FALSE(g->isPowerMode());
    }
    EXPECT_EQ(g->getHero()->getChildByName("fire"), nullptr);
    EXPECT_EQ(audio().effectCount("powercry.wav"), 0);

    strikeNext();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(g->getPower(), 100.0f);
    EXPECT_TRUE(g->isPowerMode());
    EXPECT_FLOAT_EQ(g->getPowerBar()->getScaleX(), 1.0f);
    EXPECT_EQ(audio().effectCount("powercry.wav"), 1);
    auto* fire = dynamic_cast<eng::ParticleSystem*>(g->getHero()->getChildByName("fire"));
    ASSERT_NE(fire, nullptr);
    EXPECT_TRUE(fire->isValid());
    EXPECT_EQ(fire->getLocalZOrder(), -1);
    const eng::Size heroSize = g->getHero()->getContentSize();
    EXPECT_EQ(fire->getPosition(), eng::Vec2(heroSize.width / 2, heroSize.height / 2));
    // The gauge frame pulses between 1.0 and 1.05.
    float biggest = 1;
    for (int i = 0; i < 12; ++i) {
        step();
        biggest = std::max(biggest, g->getPowerBarFrame()->getScale());
    }
    EXPECT_GT(biggest, 1.03f);
    EXPECT_LE(biggest, 1.05f + 1e-4f);

    // A hit in power mode scores and adds nothing to the gauge: a burst costs 25 and the gauge stays at 75.
    const int score = g->getScore();
    strikeNext();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_GT(g->getScore(), score);
    EXPECT_EQ(g->getPower(), 75.0f);
    EXPECT_FLOAT_EQ(g->getPowerBar()->getScaleX(), 0.75f);
    EXPECT_EQ(audio().effectCount("sword.wav"), 1);
    EXPECT_EQ(audio().effectCount("powercry.wav"), 1) << "the gauge fills once";
}

TEST_F(SwipeFistGameSceneTest, AFullGaugeLightsOneFireHoweverManyContactsFollow) {
    // Every contact checks the gauge; while it stays full (no burst yet) later contacts, here the enemy
    // that reaches the hero, must not light a second fire that leaving power mode would never put out.
    reachPowerMode();
    ASSERT_FALSE(HasFatalFailure());
    Game* g = game();
    eng::Ref<eng::Sprite> hero(g->getHero());
    for (int i = 0; i < 60 * 5 && !g->isGameOver(); ++i) step();
    ASSERT_TRUE(g->isGameOver());
    ASSERT_TRUE(hero);
    EXPECT_EQ(g->getPower(), 100.0f);
    EXPECT_EQ(audio().effectCount("powercry.wav"), 1);
    int fires = 0;
    for (eng::Node* child : hero->getChildren()) fires += child->getName() == "fire";
    EXPECT_EQ(fires, 1);
}

TEST_F(SwipeFistGameSceneTest, PowerStrikesAreBurstsAroundTheHeroAndTheLastOnesAreFree) {
    reachPowerMode();
    ASSERT_FALSE(HasFatalFailure());
    Game* g = game();
    stepSeconds(0.25f);  // the last slash is gone
    ASSERT_TRUE(slashes().empty());

    // Any direction gives a burst on the hero that grows to twice its size in 0.5 s.
    const float expected[] = {75, 50, 25, 0};
    const eng::Vec2 directions[] = {{-60, 0}, {0, 60}, {60, 0}, {0, -60}};
    double emptied = 0;
    for (int i = 0; i < 4; ++i) {
        touchDown(700, 400);
        touchMove(700 + directions[i].x, 400 + directions[i].y);
        emptied = eng::Director::instance().getTotalTime();
        touchUp(700, 400);
        EXPECT_EQ(g->getPower(), expected[i]);
        EXPECT_TRUE(g->isPowerMode());
        EXPECT_TRUE(slashes().empty());
        if (i == 0) {
            auto b = bursts();
            ASSERT_EQ(b.size(), 1u);
            EXPECT_EQ(b.front()->getPosition(), g->getHero()->getPosition());
            EXPECT_EQ(b.front()->getPhysicsBody()->getShape()->getRadius(), b.front()->getContentSize().width / 2);
            EXPECT_EQ(b.front()->getPhysicsBody()->getCategoryBitmask(), 2u);
            eng::Ref<eng::Sprite> burst(b.front());
            stepSeconds(0.25f);
            ASSERT_TRUE(burst);
            // Its own frame counts too.
            const double grown = eng::Director::instance().getTotalTime() - emptied + static_cast<double>(kFrame);
            EXPECT_NEAR(burst->getScale(), 1 + grown / 0.5, 1e-3);
            stepSeconds(0.3f);
            EXPECT_FALSE(burst);
        }
    }
    // The fourth burst emptied the gauge: resetPower comes 0.5 s later. Bursts until then are free and
    // each schedules one more resetPower.
    stepSeconds(0.1f);
    const size_t burstsBefore = bursts().size();
    swipe({0, 60});
    EXPECT_EQ(g->getPower(), 0.0f);
    EXPECT_TRUE(g->isPowerMode());
    EXPECT_EQ(bursts().size(), burstsBefore + 1);
    EXPECT_EQ(audio().effectCount("sword.wav"), 5);

    // Power mode ends 0.5 s after the fourth burst (its frame counts towards the delay).
    while (g->isPowerMode() && eng::Director::instance().getTotalTime() - emptied < 1) step();
    EXPECT_NEAR(eng::Director::instance().getTotalTime() - emptied, 0.5 - static_cast<double>(kFrame),
                1.01 * static_cast<double>(kFrame));
    EXPECT_FALSE(g->isPowerMode());
    eng::Ref<eng::Node> fire(g->getHero()->getChildByName("fire"));
    ASSERT_TRUE(fire);
    // The pulse stops where it was, the fire shrinks for 0.4 s and goes out.
    const float frameScale = g->getPowerBarFrame()->getScale();
    stepSeconds(0.2f);
    EXPECT_EQ(g->getPowerBarFrame()->getScale(), frameScale);
    ASSERT_TRUE(fire);
    EXPECT_LT(fire->getScale(), 0.7f);
    stepSeconds(0.25f);
    EXPECT_FALSE(fire);
    EXPECT_EQ(g->getHero()->getChildByName("fire"), nullptr);
    EXPECT_FALSE(g->isPowerMode()) << "the extra resetPower changes nothing";

    // Back to ordinary strikes.
    swipe({0, -60});
    EXPECT_EQ(slashes().size(), 1u);
    EXPECT_TRUE(bursts().empty());
}

TEST_F(SwipeFistGameSceneTest, DifficultyRisesWithTheScore) {
    struct Row {
        int score;
        float stepPause;
        float interval;
    };
    const Row rows[] = {
        {1, 0.8f, 1.0f},  {5, 0.8f, 1.0f},   {6, 0.7f, 0.9f},   {17, 0.7f, 0.9f},  {18, 0.6f, 0.8f},
        {35, 0.6f, 0.8f}, {36, 0.5f, 0.7f},  {59, 0.5f, 0.7f},  {60, 0.4f, 0.6f},  {89, 0.4f, 0.6f},
        {90, 0.3f, 0.5f}, {125, 0.3f, 0.5f}, {126, 0.2f, 0.4f}, {130, 0.2f, 0.4f},
    };
    scriptRandom({kFromAbove});
    Game* g = play();
    struct Seen {
        float stepPause, interval;
    };
    std::map<int, Seen> seen;
    while (g->getScore() < 130) {
        strikeNext();
        ASSERT_FALSE(HasFatalFailure());
        seen[g->getScore()] = {g->getEnemyStepPause(), g->getSpawnInterval()};
    }
    for (const Row& r : rows) {
        SCOPED_TRACE("score " + std::to_string(r.score));
        // In power mode a burst may score several times (an enemy flying off inside the next burst scores
        // again) and skip a score; this run is fixed by its scripted draws and clock and passes every score
        // of the table.
        ASSERT_TRUE(seen.count(r.score)) << "the run skipped this score";
        EXPECT_EQ(seen[r.score].stepPause, r.stepPause);
        EXPECT_EQ(seen[r.score].interval, r.interval);
    }
}

TEST_F(SwipeFistGameSceneTest, AnEnemyWalkingWhenTheSpeedRisesKeepsItsPause) {
    scriptRandom({kFromAbove});
    Game* g = play();
    for (int hit = 1; hit <= 6; ++hit) {
        strikeNext();
        ASSERT_FALSE(HasFatalFailure());
    }
    ASSERT_EQ(g->getEnemyStepPause(), 0.7f);
    // The enemy a step behind was spawned at 0.8 s; the next one to come is spawned at 0.7 s.
    auto enemies = g->getEnemies();
    std::erase_if(enemies, [](eng::Sprite* e) { return Game::isKnockedAway(e); });
    ASSERT_FALSE(enemies.empty());
    eng::Ref<eng::Sprite> older(enemies.front());
    eng::Ref<eng::Sprite> newer;
    // Times at which each starts a step (its position changes after standing still).
    std::map<eng::Sprite*, std::vector<int>> starts;
    std::map<eng::Sprite*, eng::Vec2> last;
    std::map<eng::Sprite*, bool> moving;
    for (int f = 0; f < 150 && game() == g; ++f) {
        step();
        // The next one appears three steps out (an enemy knocked away flies past there too).
        for (eng::Sprite* e : g->getEnemies())
            if (!newer && !Game::isKnockedAway(e) && armDistance(e) > 400) newer = eng::Ref(e);
        for (eng::Sprite* e : {older.get(), newer.get()}) {
            if (!e) continue;
            const bool now = last.count(e) && e->getPosition() != last[e];
            if (now && !moving[e]) starts[e].push_back(f);
            moving[e] = now;
            last[e] = e->getPosition();
        }
    }
    ASSERT_TRUE(newer);
    ASSERT_GE(starts[older.get()].size(), 2u);
    ASSERT_GE(starts[newer.get()].size(), 2u);
    // Step 0.2 s + pause: 1.0 s (60 frames) for the older enemy, 0.9 s (54 frames) for the newer.
    EXPECT_NEAR(starts[older.get()][1] - starts[older.get()][0], 60, 1);
    EXPECT_NEAR(starts[newer.get()][1] - starts[newer.get()][0], 54, 1);
}

namespace {
struct KnockingSide {
    const char* name;
    int draw;
    eng::Vec2 velocity;
};

class SwipeFistKnockedAwayTest : public SwipeFistGameSceneTest, public testing::WithParamInterface<KnockingSide> {};
}  // namespace

TEST_P(SwipeFistKnockedAwayTest, TheHeroIsKnockedAwayAlongTheEnemysMarch) {
    const KnockingSide& c = GetParam();
    scriptRandom({c.draw});
    audio().clearEvents();
    Game* g = play();
    eng::Ref<eng::Sprite> hero(g->getHero());
    for (int i = 0; i < 60 * 5 && !g->isGameOver(); ++i) step();
    ASSERT_TRUE(g->isGameOver());
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->getPhysicsBody()->getVelocity(), c.velocity);
    EXPECT_EQ(audio().effectCount("deathcry.wav"), 1);
    const eng::Vec2 at = hero->getPosition();
    step(6);
    const eng::Vec2 flown = hero->getPosition() - at;
    EXPECT_NEAR(flown.x, c.velocity.x * 0.1f, 2);
    EXPECT_NEAR(flown.y, c.velocity.y * 0.1f, 2);
    EXPECT_GT(std::fabs(hero->getRotation()), 0.0f);
    stepSeconds(0.35f);
    EXPECT_FALSE(hero) << "the hero is removed 0.4 s after the hit";
    EXPECT_EQ(g->getHero(), nullptr);
    // A swipe now does nothing.
    swipe({0, 60});
    EXPECT_TRUE(slashes().empty());
    EXPECT_TRUE(bursts().empty());
}

INSTANTIATE_TEST_SUITE_P(Sides, SwipeFistKnockedAwayTest,
                         testing::Values(KnockingSide{"FromAbove", kFromAbove, {-500, -2000}},
                                         KnockingSide{"FromBelow", kFromBelow, {500, 2000}},
                                         KnockingSide{"FromLeft", kFromLeft, {2000, -500}},
                                         KnockingSide{"FromRight", kFromRight, {-2000, 500}}),
                         RowName());

TEST_F(SwipeFistGameSceneTest, TheEndingShakesOnceAndHandsOverAfterOnePointOneSeconds) {
    // An enemy from the left, then one from the right a second later: the hero, knocked to the right, flies
    // into the second enemy during the ending.
    scriptRandom({kFromLeft, kFromRight});
    Game* g = play();
    eng::Ref<eng::Sprite> hero(g->getHero());
    ASSERT_EQ(g->getEnemies().size(), 0u);
    for (int i = 0; i < 60 * 5 && g->getEnemies().size() < 2; ++i) step();
    ASSERT_EQ(g->getEnemies().size(), 2u);
    eng::Ref<eng::Sprite> second(g->getEnemies().back());
    ASSERT_EQ(Game::enemySide(second.get()), Game::kEnemyFromRight);

    // A touch that goes down before the hit, and strikes after it.
    touchDown(600, 500);
    for (int i = 0; i < 60 * 5 && !g->isGameOver(); ++i) step();
    ASSERT_TRUE(g->isGameOver());
    const double hitTime = eng::Director::instance().getTotalTime();
    EXPECT_FALSE(eng::Director::instance().isInTransition());
    touchMove(600, 300);
    EXPECT_EQ(slashes().size(), 1u) << "a touch armed before the hit still strikes in the first 0.4 s";
    touchUp(600, 300);
    // A touch that begins now arms nothing.
    swipe({0, 100});
    EXPECT_EQ(slashes().size(), 1u);

    bool heroMetSecond = false;
    float furthestShake = 0;
    while (eng::Director::instance().getTotalTime() - hitTime < 1.05) {
        if (hero && second && length(hero->getPosition() - second->getPosition()) < 100) heroMetSecond = true;
        furthestShake = std::max(furthestShake, std::fabs(g->getPositionX()));
        step();
    }
    EXPECT_TRUE(heroMetSecond) << "the fixture should make the hero touch the second enemy";
    EXPECT_EQ(audio().effectCount("deathcry.wav"), 1);
    EXPECT_NEAR(furthestShake, 10, 0.01) << "one shake of 10 units";
    EXPECT_LT(length(g->getPosition()), 0.01f) << "the shake ends where it began";
    EXPECT_FALSE(eng::Director::instance().isInTransition());
    step(6);
    EXPECT_TRUE(eng::Director::instance().isInTransition()) << "gameOver 1.1 s after the hit";
    EXPECT_EQ(StandInScreens::requests(), std::vector{ScreenRequest::results(1, 0)});
    finishTransition();
    EXPECT_EQ(StandInScreens::showing(), ScreenRequest::results(1, 0));
}

TEST_F(SwipeFistGameSceneTest, AStrikeStillOnScreenInTheEndingScores) {
    // An enemy from the left and, a second later, one from above. Just before the first reaches the hero
    // a slash goes up; the second enemy walks into it after the hit.
    scriptRandom({kFromLeft, kFromAbove});
    Game* g = play();
    for (int i = 0; i < 60 * 5 && g->getEnemies().size() < 2; ++i) step();
    ASSERT_EQ(g->getEnemies().size(), 2u);
    eng::Sprite* second = g->getEnemies().back();
    ASSERT_EQ(Game::enemySide(second), Game::kEnemyFromAbove);
    // Wait for the second enemy to start its second step (the first then starts its third).
    for (int i = 0; i < 60 * 3 && armDistance(second) > 309; ++i) step();
    ASSERT_FALSE(g->isGameOver());
    swipe({0, 60});
    ASSERT_EQ(slashes().size(), 1u);

    int overFrame = -1, scoreFrame = -1;
    for (int f = 0; f < 30; ++f) {
        if (overFrame < 0 && g->isGameOver()) overFrame = f;
        if (scoreFrame < 0 && g->getScore() > 0) scoreFrame = f;
        step();
    }
    ASSERT_GE(overFrame, 0);
    ASSERT_GE(scoreFrame, 0);
    EXPECT_LT(overFrame, scoreFrame) << "the point comes after the hero was hit";
    EXPECT_EQ(g->getScore(), 1);
    stepSeconds(1.1f);
    EXPECT_EQ(StandInScreens::requests(), std::vector{ScreenRequest::results(1, 1)}) << "the point is handed over";
}

}  // namespace octotap
