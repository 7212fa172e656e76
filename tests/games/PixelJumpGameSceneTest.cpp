// Game 8: charging and jumping, the sliding platforms and their sensor lines, landings and the scroll, coins,
// the sinking platform, the after-images, both rows of spikes and the bot, all driven through the engine's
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
#include "engine/ParticleSystem.h"
#include "engine/PhysicsBody.h"
#include "games/PixelJumpGameScene.h"
#include "main/Autoplayer.h"
#include "screens/GameOverScene.h"
#include "support/GameTestFixture.h"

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
    bool stepUntil(const std::function<bool()>& pred, int maxFrames) {
        for (int i = 0; i < maxFrames && !pred(); ++i) step();
        return pred();
    }
    /// Steps until the hero stands again (or has died); false if it is still in the air after 2 s.
    bool settle() {
        return stepUntil([this] { return !game()->getIsJumping() || game()->getIsDead(); }, 120);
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
        const bool sinking = game()->getIsSinking();
        for (int n = 1; n <= 50; ++n)
            if (riseOfHold(n) >= rise + (sinking ? static_cast<float>(n + 1) : 0)) return n;
        return 50;
    }
    /// A charged jump that clears the target platform by `margin` and lands on it; true when it scored.
    bool jumpOnto(float margin = 40) {
        const int before = game()->getScore();
        hold(framesForRise(riseToSensor() + margin));
        settle();
        return game()->getScore() > before && !game()->getIsDead();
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
    EXPECT_NEAR(g->getTopSpikes()->getBoundingBox().size.width, w() + 10, 1e-2);
    EXPECT_NEAR(g->getBottomSpikes()->getBoundingBox().getMinY(), 0, 1e-3);
    EXPECT_NEAR(g->getBottomSpikes()->getBoundingBox().size.width, w(), 1e-2);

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
    EXPECT_FALSE(g->getIsJumping());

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
    EXPECT_EQ(g->getScoreNumber()->getChildrenCount(), 1u);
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
    EXPECT_TRUE(g->getIsHolding());
    touchUp(finger().x, finger().y);
    EXPECT_EQ(g->getHero()->getScaleY(), 1.0f) << "the release stands the hero up again";
    EXPECT_FALSE(g->getIsHolding());
}

TEST_F(PixelJumpTest, TheHoldSetsTheJumpSpeed) {
    struct Row {
        const char* name;
        int frames;
        float speed, rise;
    };
    // Full power comes after 0.8333 s; 0.4 s gives 48 % of it.
    for (const Row& row : {Row{"0.8333 s", 50, 4000, 1600}, Row{"1.2 s", 72, 4000, 1600}, Row{"0.4 s", 24, 1920, 368.64f}}) {
        SCOPED_TRACE(row.name);
        eng::Director::instance().reset();
        Game* g = play();
        const float start = heroBottom();
        hold(row.frames);
        // One frame of gravity has already acted on the speed the release gave.
        const float vy = g->getHero()->getPhysicsBody()->getVelocity().y;
        EXPECT_NEAR(vy + kGravity / 60, row.speed, 0.5f);
        EXPECT_NEAR(Game::riseForSpeed(row.speed), row.rise, 0.01f);
        EXPECT_TRUE(g->getIsJumping());
        if (row.rise < riseToTopSpikes()) {
            float peak = heroBottom();
            stepUntil([&] {
                peak = std::max(peak, heroBottom());
                return g->getHero()->getPhysicsBody()->getVelocity().y < 0;
            }, 120);
            EXPECT_NEAR(peak - start, row.rise, 6.0f);
        }
    }
}
