// Game 8: charging and jumping, the sliding platforms and their sensor lines, landings and the scroll, coins,
// the sinking platform, the after-images, both rows of spikes, all driven through the engine's
// touches, clock and physics.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameCatalogue.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsBody.h"
#include "games/PixelJumpGameScene.h"
#include "support/GameTestFixture.h"
#include "support/RowName.h"
#include "support/SoundRows.h"
#include "support/StandInScreens.h"

namespace octotap {

namespace {

using Game = PixelJumpGameScene;

constexpr float kGravity = 5000;
// Draws the scene makes when it is created: the colour field, then two clouds of three draws each.
const std::vector<int> kCreationDraws = {0, 0, 0, 0, 0, 0, 0, 0};
// Draw for a platform's coin that places none.
constexpr int kNoCoin = 5;

}  // namespace

class PixelJumpTest : public GameTestFixture {
protected:
    /// Opens the game with these draws after the creation's (start platform type, hero tag, the first
    /// platform's kind and coin, then kind, place and coin of each later platform), every later draw being
    /// `tail`; presses Play and waits until the hero stands on the start platform and the first platform rests.
    Game* play(std::vector<int> draws = {0, 2, 0, kNoCoin}, int tail = kNoCoin) {
        std::vector<int> all = kCreationDraws;
        all.insert(all.end(), draws.begin(), draws.end());
        auto index = std::make_shared<size_t>(0);
        eng::Random::setSource([all, index, tail] { return *index < all.size() ? all[(*index)++] : tail; });
        runScene(Game::createScene());
        tapNode(findByName("play"));
        step(45);
        return game();
    }
    [[nodiscard]] Game* game() const { return layer<Game>(); }
    [[nodiscard]] float w() const { return visibleSize().width; }
    [[nodiscard]] float h() const { return visibleSize().height; }
    [[nodiscard]] eng::Vec2 finger() const { return {w() / 2, h() / 2}; }

    /// Finger down for `frames` frames of charge, then up; 0 lifts it in the frame it lands.
    void hold(int frames) {
        auto& d = eng::Director::instance();
        d.queueTouch(eng::TouchPhase::Down, 0, finger());
        if (frames == 0) {
            touchUp(finger().x, finger().y);
            return;
        }
        step(frames);
        touchUp(finger().x, finger().y);
    }
    /// Holds until the charge is exactly `seconds()` (asked again before every frame, so it can follow a
    /// sinking platform), in frames of 1/60 s and a last shorter one, and lifts the finger in the next frame.
    void holdFor(const std::function<float()>& seconds) {
        eng::Director::instance().queueTouch(eng::TouchPhase::Down, 0, finger());
        step();
        while (game()->getHoldTime() + kFrame < seconds()) step();
        eng::Director::instance().drawFrame(std::max(0.0f, seconds() - game()->getHoldTime()));
        touchUp(finger().x, finger().y);
    }
    /// The hold whose jump, by the game's rule, rises `rise` (v = 4800 units/s per second held, below full).
    static float holdForRise(float rise) { return 100 * std::sqrt(rise) / 4800; }
    bool stepUntil(const std::function<bool()>& pred, int maxFrames) {
        for (int i = 0; i < maxFrames && !pred(); ++i) step();
        return pred();
    }
    /// Steps until the hero stands again (or has died); false if it is still in the air after 2 s.
    bool settle() {
        return stepUntil([this] { return !game()->isJumping() || game()->isDead(); }, 120);
    }

    [[nodiscard]] float heroBottom() const { return game()->getHero()->getPositionY(); }
    [[nodiscard]] float heroHeight() const { return game()->getHeroSize().height; }
    /// Rise the hero needs for its top to reach the target platform's sensor line (its bottom then level
    /// with the platform's top edge), from where it stands now.
    [[nodiscard]] float riseToSensor() const {
        const eng::Sprite* target = game()->getTargetPlatform();
        return game()->getTargetPlatformY() + target->getContentSize().height - 2 - heroBottom();
    }
    /// Rise at which the hero's top meets the top spikes' body, from where it stands now.
    [[nodiscard]] float riseToTopSpikes() const {
        const eng::Sprite* spikes = game()->getTopSpikes();
        const float bodyBottom = h() + 5 - spikes->getContentSize().height / 2;
        return game()->getWorldNode()->convertToNodeSpace({0, bodyBottom}).y - heroHeight() - heroBottom();
    }
    static float riseOfHold(int frames) {
        return Game::riseForSpeed(Game::jumpSpeedForHold(static_cast<float>(frames) / 60.0f));
    }
    /// The fewest frames of charge that rise at least `rise`, counting the unit a frame the platform sinks.
    [[nodiscard]] int framesForRise(float rise) const {
        const bool sinking = game()->isSinking();
        for (int n = 1; n <= 50; ++n)
            if (riseOfHold(n) >= rise + (sinking ? static_cast<float>(n + 1) : 0)) return n;
        return 50;
    }
    /// The gap the game measures for a release now: target's resting bottom over the current platform's
    /// bottom, plus half the current platform's height.
    [[nodiscard]] float gap(float sunk = 0) const {
        const eng::Sprite* current = game()->getCurrentPlatform();
        return game()->getTargetPlatformY() - (current->getPositionY() - sunk) + current->getContentSize().height / 2;
    }
    /// A charged jump that clears the target platform by at least `margin` (the boost counted in) and lands
    /// on it, short of the top spikes; true when it scored.
    bool jumpOnto(float margin = 40) {
        const int before = game()->getScore();
        int frames = 50;
        for (int n = 1; n <= 50; ++n) {
            const float sunk = game()->isSinking() ? static_cast<float>(n + 1) : 0;
            float v = Game::jumpSpeedForHold(static_cast<float>(n) / 60.0f);
            if (game()->getCurrentPlatform()) {
                const float a = gap(sunk), d = Game::riseForSpeed(v);
                if (a - 20 > d) continue;
                if (d < a + 10) v += Game::kBoostSpeed;
            }
            const float rise = Game::riseForSpeed(v);
            if (rise >= riseToSensor() + sunk + margin && rise < riseToTopSpikes() + sunk - 5) {
                frames = n;
                break;
            }
        }
        hold(frames);
        settle();
        return game()->getScore() > before && !game()->isDead();
    }
    /// Waits until the next platform has slid into place after a landing.
    void waitForNextPlatform() { step(2 * 24 + 4); }

    [[nodiscard]] int trailImages() const {
        const std::string pieces = "suikuai" + std::to_string(game()->getHeroTag()) + ".png";
        int n = 0;
        for (eng::Node* c : game()->getWorldNode()->getChildren()) n += pictureOf(c) == pieces;
        return n;
    }
};

TEST_F(PixelJumpTest, PlayBuildsTheFieldTheBarAndTheHeroOnTheStartPlatform) {
    Game* g = play({1, 3, 2, kNoCoin});
    ASSERT_NE(g, nullptr);

    // The power bar on the left, empty, with its label on top.
    eng::Sprite* frame = g->getPowerBarFrame();
    eng::Sprite* bar = g->getPowerBar();
    ASSERT_TRUE(frame && bar);
    EXPECT_EQ(frame->getPosition(), eng::Vec2(80, h() / 3));
    EXPECT_EQ(bar->getPosition(), eng::Vec2(80, h() / 3));
    EXPECT_EQ(bar->getScaleY(), 0);
    EXPECT_EQ(frame->getLocalZOrder(), 10);
    EXPECT_EQ(bar->getLocalZOrder(), 11);

    // The spikes hang from just above the top edge and lie along the bottom one.
    ASSERT_TRUE(g->getTopSpikes() && g->getBottomSpikes());
    EXPECT_NEAR(g->getTopSpikes()->getBoundingBox().getMaxY(), h() + 5, 1e-3);
    EXPECT_NEAR(g->getBottomSpikes()->getBoundingBox().getMinY(), 0, 1e-3);
    // Each row is whole pictures side by side, never stretched, past both sides and the shake's reach.
    for (const eng::Sprite* row : {g->getTopSpikes(), g->getBottomSpikes()}) {
        EXPECT_FLOAT_EQ(row->getScaleX(), 1);
        EXPECT_GE(static_cast<float>(2 * row->getSideCopies() + 1) * row->getContentSize().width, w() + 20);
    }

    // Start platform of type r % 3 + 1 = 2 behind the hero; hero r % 5 + 1 = 4, mirrored, standing on it.
    eng::Sprite* start = g->getStartPlatform();
    eng::Sprite* hero = g->getHero();
    ASSERT_TRUE(start && hero);
    EXPECT_EQ(start->getParent(), g->getWorldNode());
    EXPECT_EQ(start->getLocalZOrder(), 5);
    const float spikesH = g->getBottomSpikes()->getContentSize().height;
    EXPECT_EQ(start->getPosition(), eng::Vec2(w() / 2, 2 * spikesH / 3));
    EXPECT_EQ(g->getHeroTag(), 4);
    EXPECT_EQ(hero->getParent(), g->getWorldNode());
    EXPECT_TRUE(hero->isFlippedX());
    EXPECT_FLOAT_EQ(hero->getPositionX(), w() / 2);
    // Type 2's body sits 6 units below the picture's centre, so the hero stands 6 below its top (and the
    // contact skins of the two bodies, 2 units, above it).
    EXPECT_NEAR(heroBottom(), start->getPositionY() + start->getContentSize().height - 6, 2.5f);
    EXPECT_FALSE(g->isJumping());

    // The first platform has slid down from 7h/8 + 100 by h/2 and has no body yet, only its sensor line.
    eng::Sprite* target = g->getTargetPlatform();
    ASSERT_NE(target, nullptr);
    EXPECT_FLOAT_EQ(g->getTargetPlatformY(), 7 * h() / 8 + 100 - h() / 2);
    EXPECT_NEAR(target->getPositionY(), g->getTargetPlatformY(), 1e-3);
    EXPECT_EQ(target->getPhysicsBody(), nullptr);
    EXPECT_EQ(target->getChildrenCount(), 1u) << "a sensor line and no coin";
    EXPECT_EQ(g->getScoringItems(), std::vector<eng::Sprite*>{target});
    EXPECT_EQ(g->getScore(), 0);
    ASSERT_NE(g->getScoreNumber(), nullptr);
    EXPECT_EQ(g->getScoreNumber()->getChildrenCount(), 2u) << "one digit and its edge";
}

TEST_F(PixelJumpTest, ChargingSquashesTheHeroAndFillsTheBar) {
    Game* g = play();
    touchDown(finger().x, finger().y);
    // Power grows 120 % a second: 12 frames give 24 %.
    step(11);
    EXPECT_NEAR(g->getHoldTime(), 0.2f, 1e-4);
    EXPECT_NEAR(g->getHero()->getScaleY(), 0.76f, 1e-3);
    EXPECT_NEAR(g->getPowerBar()->getScaleY(), 0.24f, 1e-3);
    // The hero stops at half its height once the power passes 50 %, the bar at full once it passes 100 %.
    step(48);
    EXPECT_NEAR(g->getHero()->getScaleY(), 0.5f, 0.021f);
    EXPECT_NEAR(g->getPowerBar()->getScaleY(), 1.0f, 0.021f);
    const float squashed = g->getHero()->getScaleY(), full = g->getPowerBar()->getScaleY();
    step(30);
    EXPECT_EQ(g->getHero()->getScaleY(), squashed);
    EXPECT_EQ(g->getPowerBar()->getScaleY(), full);
    EXPECT_TRUE(g->isHolding());
    touchUp(finger().x, finger().y);
    EXPECT_EQ(g->getHero()->getScaleY(), 1.0f) << "the release stands the hero up again";
    EXPECT_FALSE(g->isHolding());
}

namespace {
struct HoldSpeed {
    const char* name;
    int frames;
    float speed, rise;
};

class PixelJumpHoldTest : public PixelJumpTest, public testing::WithParamInterface<HoldSpeed> {};
}  // namespace

TEST_P(PixelJumpHoldTest, TheHoldSetsTheJumpSpeed) {
    // Full power comes after 0.8333 s; 0.4 s gives 48 % of it.
    const HoldSpeed& row = GetParam();
    eng::Director::instance().reset();
    Game* g = play();
    const float start = heroBottom();
    hold(row.frames);
    // One frame of gravity has already acted on the speed the release gave.
    const float vy = g->getHero()->getPhysicsBody()->getVelocity().y;
    EXPECT_NEAR(vy + kGravity / 60, row.speed, 0.5f);
    EXPECT_NEAR(Game::riseForSpeed(row.speed), row.rise, 0.01f);
    EXPECT_TRUE(g->isJumping());
    if (row.rise < riseToTopSpikes()) {
        float peak = heroBottom();
        stepUntil(
            [&] {
                peak = std::max(peak, heroBottom());
                return g->getHero()->getPhysicsBody()->getVelocity().y < 0;
            },
            120);
        EXPECT_NEAR(peak - start, row.rise, 6.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Holds, PixelJumpHoldTest,
                         testing::Values(HoldSpeed{"full power after 50 frames", 50, 4000, 1600},
                                         HoldSpeed{"held 72 frames", 72, 4000, 1600},
                                         HoldSpeed{"held 24 frames", 24, 1920, 368.64f}),
                         RowName());

TEST_F(PixelJumpTest, ASecondFingerDoesNotRestartTheChargeNorMakeAJumpOfItsOwn) {
    Game* g = play();
    const eng::Vec2 other{w() / 4, h() / 2};
    touchDown(finger().x, finger().y);
    step(19);
    touchDown(other.x, other.y, 1);
    step(29);  // 50 frames since the first finger: full power
    EXPECT_NEAR(g->getHoldTime(), 50 * kFrame, 1e-4);
    touchUp(finger().x, finger().y);
    const float vy = g->getHero()->getPhysicsBody()->getVelocity().y;
    EXPECT_NEAR(vy + kGravity / 60, 4000, 0.5f) << "the first finger's whole charge";
    touchUp(other.x, other.y, 1);
    EXPECT_NEAR(g->getHero()->getPhysicsBody()->getVelocity().y, vy - kGravity / 60, 0.5f)
        << "the other finger's lift is no second jump";
}

TEST_F(PixelJumpTest, AReleaseWithNoChargeIsNoJump) {
    // Down and up in the same frame: no time held, no speed. The hero must still be free to charge again,
    // on the start platform and on a landed one alike.
    Game* g = play();
    audio().clearEvents();
    const float start = heroBottom();
    auto& d = eng::Director::instance();
    d.queueTouch(eng::TouchPhase::Down, 0, finger());
    d.queueTouch(eng::TouchPhase::Up, 0, finger());
    step(10);
    EXPECT_FALSE(g->isJumping());
    EXPECT_FALSE(g->isHolding());
    EXPECT_NEAR(heroBottom(), start, 0.5f);
    EXPECT_EQ(audio().effectCount(), 0) << "no jump sound for no jump";
    EXPECT_EQ(findByName("jump"), nullptr);

    ASSERT_TRUE(jumpOnto());
    waitForNextPlatform();
    eng::Sprite* current = g->getCurrentPlatform();
    d.queueTouch(eng::TouchPhase::Down, 0, finger());
    d.queueTouch(eng::TouchPhase::Up, 0, finger());
    step(30);
    EXPECT_FALSE(g->isJumping());
    EXPECT_TRUE(g->isSinking()) << "the platform keeps sinking slowly, it does not fall away";
    EXPECT_EQ(g->getCurrentPlatform(), current);
    EXPECT_TRUE(jumpOnto()) << "and the next charge jumps";
}

namespace {
struct ShortCharge {
    const char* name;
    int frames;
};

class PixelJumpShortJumpTest : public PixelJumpTest, public testing::WithParamInterface<ShortCharge> {};
}  // namespace

TEST_P(PixelJumpShortJumpTest, TheShortestJumpsFromTheStartPlatformLandAgain) {
    // One, two or three frames of charge lift the hero a hair's breadth; it must come down as standing.
    const int frames = GetParam().frames;
    eng::Director::instance().reset();
    Game* g = play();
    hold(frames);
    EXPECT_TRUE(g->isJumping());
    ASSERT_TRUE(settle());
    EXPECT_FALSE(g->isJumping());
    touchDown(finger().x, finger().y);
    EXPECT_TRUE(g->isHolding());
}

INSTANTIATE_TEST_SUITE_P(Charges, PixelJumpShortJumpTest,
                         testing::Values(ShortCharge{"OneFrame", 1}, ShortCharge{"TwoFrames", 2},
                                         ShortCharge{"ThreeFrames", 3}, ShortCharge{"SixFrames", 6}),
                         RowName());

TEST_F(PixelJumpTest, PressesAndReleasesInTheAirDoNothing) {
    Game* g = play();
    hold(20);
    step(5);
    ASSERT_TRUE(g->isJumping());
    const float vy = g->getHero()->getPhysicsBody()->getVelocity().y;
    const float held = g->getHoldTime();
    touchDown(finger().x, finger().y);
    EXPECT_FALSE(g->isHolding());
    step(3);
    EXPECT_EQ(g->getHoldTime(), held) << "no charge builds up";
    EXPECT_EQ(g->getHero()->getScaleY(), 1.0f);
    // The finger that went down in the air lifts once the hero stands again: still nothing.
    ASSERT_TRUE(settle());
    EXPECT_LT(g->getHero()->getPhysicsBody()->getVelocity().y, vy);
    touchUp(finger().x, finger().y);
    step(5);
    EXPECT_FALSE(g->isJumping());
    EXPECT_NEAR(g->getHero()->getPhysicsBody()->getVelocity().y, 0, 1);
}

TEST_F(PixelJumpTest, TheFirstJumpNeverBoostsOrFlipsAndTheStartPlatformStaysUntilThePoint) {
    Game* g = play();
    eng::Sprite* start = g->getStartPlatform();
    const eng::Vec2 startAt = start->getPosition();
    // Short of the sensor, then nearly at it: both fall back onto the start platform, unturned and unboosted.
    for (float shortBy : {200.0f, 15.0f}) {
        SCOPED_TRACE(shortBy);
        const int frames = framesForRise(riseToSensor() - shortBy) - 1;
        hold(frames);
        const float vy = g->getHero()->getPhysicsBody()->getVelocity().y + kGravity / 60;
        EXPECT_NEAR(vy, Game::jumpSpeedForHold(static_cast<float>(frames) / 60), 0.5f);
        ASSERT_TRUE(settle());
        step(30);
        EXPECT_EQ(g->getHero()->getRotation(), 0);
        EXPECT_EQ(g->getScore(), 0);
        ASSERT_EQ(g->getStartPlatform(), start);
        EXPECT_EQ(start->getPosition(), startAt);
        EXPECT_EQ(g->getTargetPlatform()->getPhysicsBody(), nullptr) << "still passable";
    }
    // The point sends it away: it falls by h over 0.8 s and is gone.
    ASSERT_TRUE(jumpOnto());
    ASSERT_EQ(g->getStartPlatform(), start);
    step(24);
    EXPECT_LT(start->getPositionY(), startAt.y - h() / 2);
    step(26);
    EXPECT_EQ(g->getStartPlatform(), nullptr);
}

namespace {
struct SensorClearance {
    const char* name;
    float clearance;
    bool lands;
};

class PixelJumpSensorTest : public PixelJumpTest, public testing::WithParamInterface<SensorClearance> {};
}  // namespace

TEST_P(PixelJumpSensorTest, APlatformTurnsSolidOnlyWhenTheHerosTopTouchesItsSensorLine) {
    // The simulation's steps rise a few units less than the formula (about speed / 600); 6 units either
    // side of the line still decide it.
    const SensorClearance& row = GetParam();
    eng::Director::instance().reset();
    Game* g = play();
    eng::Sprite* target = g->getTargetPlatform();
    const float rise = riseToSensor() + row.clearance;
    holdFor([rise] { return holdForRise(rise); });
    ASSERT_TRUE(settle());
    if (row.lands) {
        EXPECT_NE(target->getPhysicsBody(), nullptr);
        EXPECT_EQ(findAll([](eng::Node* n) {
                      return n->getPhysicsBody() && n->getPhysicsBody()->getCategoryBitmask() == Game::kSensorCategory;
                  }).size(),
                  0u)
            << "the sensor line is gone with the landing";
        EXPECT_EQ(g->getScore(), 1);
        EXPECT_EQ(g->getCurrentPlatform(), target);
        // Standing on the solid lower half of the slab.
        EXPECT_NEAR(heroBottom(), target->getPositionY() + 5 * target->getContentSize().height / 8, 2.5f);
    } else {
        EXPECT_EQ(target->getPhysicsBody(), nullptr);
        EXPECT_EQ(g->getScore(), 0);
        EXPECT_LT(heroBottom(), target->getPositionY()) << "back down through the platform's place";
    }
}

INSTANTIATE_TEST_SUITE_P(Clearances, PixelJumpSensorTest,
                         testing::Values(SensorClearance{"falls short of the line", -6, false},
                                         SensorClearance{"reaches the line", 6, true}),
                         RowName());

namespace {
struct RiseOverGap {
    const char* name;
    float riseOverGap;
    bool boost, flip;
};

class PixelJumpGapTest : public PixelJumpTest, public testing::WithParamInterface<RiseOverGap> {};
}  // namespace

TEST_P(PixelJumpGapTest, TheRiseAgainstTheGapDecidesBoostAndFlip) {
    // A rise more than 20 short of the gap flips the hero; from 20 short to just under 10 over it gets 100
    // more speed; 10 over or more jumps as charged.
    const RiseOverGap& row = GetParam();
    eng::Director::instance().reset();
    Game* g = play();
    ASSERT_TRUE(jumpOnto());
    waitForNextPlatform();
    eng::Sprite* current = g->getCurrentPlatform();
    ASSERT_TRUE(current && g->isSinking());

    // The platform sinks a unit a frame until the release measures the gap: in the last, shorter frame of
    // the hold only that frame's share of the unit.
    float a = 0;
    holdFor([&] {
        a = gap(1);
        float t = holdForRise(a + row.riseOverGap);
        for (int i = 0; i < 4 && t - g->getHoldTime() <= kFrame; ++i) {
            a = gap(std::clamp((t - g->getHoldTime()) / kFrame, 0.0f, 1.0f));
            t = holdForRise(a + row.riseOverGap);
        }
        return t;
    });
    const float speed = 100 * std::sqrt(a + row.riseOverGap);
    const float y = current->getPositionY();
    const float vy = g->getHero()->getPhysicsBody()->getVelocity().y + kGravity / 60;
    EXPECT_NEAR(vy, speed + (row.boost ? 100 : 0), 0.5f) << "gap " << a;
    step(31);
    EXPECT_FLOAT_EQ(g->getHero()->getRotation(), row.flip ? 180 : 0);
    // Whatever the jump, the platform it left falls away.
    EXPECT_LT(current->getPositionY(), y - h() / 2);
}

INSTANTIATE_TEST_SUITE_P(Rises, PixelJumpGapTest,
                         testing::Values(RiseOverGap{"21 short", -21, false, true},
                                         RiseOverGap{"20 short", -19.99f, true, false},
                                         RiseOverGap{"just under 10 over", 9.99f, true, false},
                                         RiseOverGap{"10 over", 10.01f, false, false}),
                         RowName());

TEST_F(PixelJumpTest, ACoinOnTheFirstJumpScoresAndSendsTheStartPlatformAway) {
    // The first platform carries a coin just above it (c = 0): the jump that clears the platform takes it.
    Game* g = play({0, 2, 0, 0});
    ASSERT_EQ(g->getScoringItems().size(), 2u);
    eng::Sprite* coin = g->getScoringItems()[1];
    EXPECT_EQ(coin->getName(), "coin");
    EXPECT_EQ(coin->getParent(), g->getTargetPlatform());
    EXPECT_FLOAT_EQ(coin->getPositionY(), 2 * coin->getContentSize().height);
    eng::Sprite* start = g->getStartPlatform();
    const float startY = start->getPositionY();
    audio().clearEvents();

    hold(framesForRise(riseToSensor() + 40));
    ASSERT_TRUE(stepUntil([&] { return g->getScore() == 1; }, 60));
    EXPECT_TRUE(g->isJumping()) << "the coin came before the landing";
    EXPECT_EQ(audio().effectCount("coinget.wav"), 1);
    EXPECT_EQ(g->getScoringItems(), std::vector<eng::Sprite*>{g->getTargetPlatform()});
    step(2);
    EXPECT_LT(start->getPositionY(), startY) << "the start platform leaves at the first point";
    // The coin spins twice, rises 80 and fades, and stays in its platform until the landing takes it away.
    step(10);
    EXPECT_FLOAT_EQ(coin->getRotation(), 720);

    ASSERT_TRUE(settle());
    EXPECT_EQ(g->getScore(), 2) << "the landing scores on top";
    step(48);
    EXPECT_EQ(g->getStartPlatform(), nullptr);
}

TEST_F(PixelJumpTest, ALandingScoresScrollsTheWorldAndPlacesTheNextPlatform) {
    // The first platform's coin is out of reach (c = 4, a quarter of the screen above it): lost at the landing.
    Game* g = play({0, 2, 0, 4});
    eng::Sprite* target = g->getTargetPlatform();
    ASSERT_EQ(g->getScoringItems().size(), 2u);
    eng::Sprite* world = g->getWorldNode();
    hold(framesForRise(riseToSensor() + 40));
    ASSERT_TRUE(stepUntil([&] { return g->getScore() == 1; }, 90));
    EXPECT_FALSE(g->isJumping());
    EXPECT_EQ(g->getCurrentPlatform(), target);
    EXPECT_TRUE(g->isSinking());
    EXPECT_TRUE(g->getScoringItems().empty()) << "neither the platform nor its coin can score again";
    const float landedY = target->getPositionY();

    // The world scrolls over 0.4 s until the landed platform's bottom is where the screen's quarter line was.
    step(25);
    EXPECT_NEAR(world->getPositionY(), h() / 4 - landedY, 1e-2);
    EXPECT_TRUE(std::none_of(target->getChildren().begin(), target->getChildren().end(), [](eng::Node* n) {
        return n->getName() == "coin";
    })) << "the coin not taken has faded away";

    // Then the next one: kind, place and coin from three draws, 2 hero heights plus r % (h/6) above the line.
    eng::Sprite* next = g->getTargetPlatform();
    ASSERT_NE(next, target);
    const int base = static_cast<int>(landedY + 2 * heroHeight());
    EXPECT_EQ(g->getTargetPlatformY(), static_cast<float>(base + kNoCoin % static_cast<int>(h() / 6)));
    EXPECT_NEAR(next->getPositionY(), g->getTargetPlatformY() + h() / 2, 45) << "sliding in from half a screen up";
    step(25);
    EXPECT_FLOAT_EQ(next->getPositionY(), g->getTargetPlatformY());
    EXPECT_EQ(g->getScoringItems(), std::vector<eng::Sprite*>{next});
    EXPECT_EQ(next->getPhysicsBody(), nullptr);

    // The platform under the hero sinks a unit a frame, carrying the hero.
    const float y = target->getPositionY(), feet = heroBottom();
    step(30);
    EXPECT_FLOAT_EQ(target->getPositionY(), y - 30);
    EXPECT_NEAR(heroBottom(), feet - 30, 1.5f);
}

TEST_F(PixelJumpTest, WiderGapsFromScoreTenAndThirty) {
    // Every later draw is 677: kind 3, no coin (7), and a place of 677 % range above the base.
    Game* g = play({0, 2, 0, kNoCoin}, 677);
    struct Expect {
        int score, offset;
    };
    const int sixth = static_cast<int>(h() / 6), quarter = static_cast<int>(h() / 4), third = static_cast<int>(h() / 3);
    const std::vector<Expect> checks = {
        {1, 677 % sixth}, {9, 677 % sixth}, {10, 677 % quarter}, {29, 677 % quarter}, {30, 677 % third}};
    size_t next = 0;
    while (next < checks.size()) {
        ASSERT_TRUE(jumpOnto()) << "at score " << g->getScore();
        waitForNextPlatform();
        if (g->getScore() != checks[next].score) continue;
        SCOPED_TRACE(g->getScore());
        const float quarterLine = g->getWorldNode()->convertToNodeSpace({0, h() / 4}).y;
        const int base = static_cast<int>(quarterLine + 2 * heroHeight());
        EXPECT_EQ(g->getTargetPlatformY(), static_cast<float>(base + checks[next].offset));
        ++next;
    }
}

TEST_F(PixelJumpTest, AJumpingHeroLeavesFadingAfterImages) {
    Game* g = play();
    step(20);
    EXPECT_EQ(trailImages(), 0) << "none while standing";
    hold(framesForRise(riseToSensor() + 40));
    step(1);
    ASSERT_TRUE(g->isJumping());
    // About one every 0.1 s, each where the hero was, in the world behind the hero.
    const std::string pieces = "suikuai" + std::to_string(g->getHeroTag()) + ".png";
    std::vector<eng::Sprite*> seen = findSprites(pieces, g->getWorldNode());
    int added = 0;
    for (int i = 0; i < 30 && g->isJumping(); ++i) {
        const eng::Vec2 at = g->getHero()->getPosition();
        step();
        for (eng::Sprite* image : findSprites(pieces, g->getWorldNode())) {
            if (std::find(seen.begin(), seen.end(), image) != seen.end()) continue;
            seen.push_back(image);
            ++added;
            EXPECT_EQ(image->getPosition(), at);
            EXPECT_EQ(image->getLocalZOrder(), 5);
        }
    }
    EXPECT_GE(added, 3);
    EXPECT_LE(added, 5) << "not one every frame";
    std::vector<eng::Sprite*> images = findSprites(pieces, g->getWorldNode());
    ASSERT_FALSE(images.empty());
    for (eng::Sprite* image : images) {
        EXPECT_LT(image->getOpacity(), 255);
        EXPECT_LT(image->getScale(), 1.0f);
    }
    // Each goes after 0.8 s; once the hero stands, no new ones come.
    ASSERT_TRUE(settle());
    step(50);
    EXPECT_EQ(trailImages(), 0);
}

namespace {
struct SpikeRow {
    const char* name;
    bool top;
};

class PixelJumpSpikesTest : public PixelJumpTest, public testing::WithParamInterface<SpikeRow> {};
}  // namespace

TEST_P(PixelJumpSpikesTest, EitherRowOfSpikesEndsTheRunTwoPointOneSecondsLater) {
    const SpikeRow& row = GetParam();
    eng::Director::instance().reset();
    StandInScreens::clearRequests();
    Game* g = play();
    ASSERT_TRUE(jumpOnto());
    waitForNextPlatform();
    audio().clearEvents();
    hold(row.top ? 60 : 8);
    ASSERT_TRUE(stepUntil([&] { return g->isDead(); }, 120));
    EXPECT_EQ(audio().effectCount("hit.wav"), 1);
    auto bursts = findAll([](eng::Node* n) { return dynamic_cast<eng::ParticleSystem*>(n) != nullptr; });
    ASSERT_EQ(bursts.size(), 1u);
    auto* burst = static_cast<eng::ParticleSystem*>(bursts.front());
    EXPECT_EQ(burst->getParent(), g);
    const float spikesH = (row.top ? g->getTopSpikes() : g->getBottomSpikes())->getContentSize().height;
    EXPECT_EQ(burst->getPosition(), eng::Vec2(w() / 2, row.top ? h() - spikesH : spikesH));
    if (!row.top) {
        EXPECT_EQ(burst->getGravity(), eng::Vec2(0, 100)) << "the pieces float up from the bottom";
    }
    eng::PhysicsBody* body = g->getHero()->getPhysicsBody();
    EXPECT_EQ(body->isGravityEnabled(), !row.top) << "stuck at the top, lying at the bottom";

    // The layer shakes; touches do nothing from now on; the results come 2.1 s after the hit.
    const float y = heroBottom();
    step(2);
    EXPECT_GT(std::abs(g->getPositionX()), 1) << "shaking";
    hold(20);
    EXPECT_FALSE(g->isHolding());
    EXPECT_FALSE(g->isJumping() && body->getVelocity().y > 0);
    if (row.top) {
        EXPECT_NEAR(heroBottom(), y, 0.5f) << "stuck where it hit";
    }
    int frames = 23;
    while (StandInScreens::requests().empty() && frames < 200) {
        step();
        ++frames;
    }
    EXPECT_NEAR(frames, 2.1 * 60, 1.5);
    EXPECT_EQ(StandInScreens::requests(), std::vector{ScreenRequest::results(8, 1)});
    finishTransition();
    EXPECT_EQ(StandInScreens::showing(), ScreenRequest::results(8, 1));
}

INSTANTIATE_TEST_SUITE_P(Spikes, PixelJumpSpikesTest,
                         testing::Values(SpikeRow{"top: a full charge", true}, SpikeRow{"bottom: a weak jump", false}),
                         RowName());

TEST_F(PixelJumpTest, StandingTooLongSinksTheHeroIntoTheBottomSpikes) {
    Game* g = play();
    ASSERT_TRUE(jumpOnto());
    touchDown(finger().x, finger().y);
    // Still charging when the platform carries it onto the spikes: the finger can no longer make it jump.
    ASSERT_TRUE(stepUntil([&] { return g->isDead(); }, 60 * 20));
    EXPECT_FALSE(g->isHolding());
    touchUp(finger().x, finger().y);
    EXPECT_FALSE(g->isJumping());
    EXPECT_EQ(g->getScore(), 1);
}

namespace {
class PixelJumpSoundTest : public PixelJumpTest, public testing::WithParamInterface<SoundSetting> {};
}  // namespace

TEST_P(PixelJumpSoundTest, SoundFollowsTheSetting) {
    const bool on = GetParam().on;
    eng::Director::instance().reset();
    GameCatalogue::setSoundOn(on);
    // Hero 3 and a coin over the first platform.
    Game* g = play({0, 2, 0, 0});
    audio().clearEvents();
    ASSERT_TRUE(jumpOnto());
    waitForNextPlatform();
    hold(3);
    ASSERT_TRUE(stepUntil([&] { return g->isDead(); }, 120));
    const std::vector<std::string> expected =
        on ? std::vector<std::string>{"man3jump.wav", "coinget.wav", "man3jump.wav", "hit.wav"}
           : std::vector<std::string>{};
    EXPECT_EQ(audio().effectsPlayed(), expected);
}

INSTANTIATE_TEST_SUITE_P(Sound, PixelJumpSoundTest, bothSoundSettings(), RowName());

}  // namespace octotap
