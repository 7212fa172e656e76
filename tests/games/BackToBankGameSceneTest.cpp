// Game 2: the pig shuttling between the banks, its star, the crows, the turns, the ends of play,
// all driven through the engine's touches, clock and physics.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/GameCatalogue.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsBody.h"
#include "games/BackToBankGameScene.h"
#include "support/GameTestFixture.h"
#include "support/RowName.h"
#include "support/StandInScreens.h"

namespace octotap {

class BackToBankGameSceneTest : public GameTestFixture {
protected:
    /// Opens the game and presses Play; returns the layer.
    BackToBankGameScene* play() {
        runScene(BackToBankGameScene::createScene());
        tapNode(findByName("play"));
        BackToBankGameScene* g = game();
        EXPECT_NE(g, nullptr);
        EXPECT_TRUE(g && g->isGameStarted());
        return g;
    }
    [[nodiscard]] BackToBankGameScene* game() const { return layer<BackToBankGameScene>(); }
    [[nodiscard]] float w() const { return visibleSize().width; }
    [[nodiscard]] float h() const { return visibleSize().height; }

    /// Takes every crow out of the sky, so the pig can shuttle undisturbed.
    void clearSky() {
        if (BackToBankGameScene* g = game())
            for (const auto& c : g->getCrows())
                if (eng::Sprite* n = c.node.get()) n->removeFromParent();
    }
    /// Steps (clearing the sky before each frame when asked) until pred holds; false after maxFrames.
    bool stepUntil(const std::function<bool()>& pred, int maxFrames, bool clear = false) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            if (clear) clearSky();
            step();
        }
        return pred();
    }
    /// The bank sprite nearest the top edge (or the bottom one).
    eng::Sprite* bank(bool top) {
        eng::Sprite* best = nullptr;
        for (eng::Sprite* s : findSprites("btbbank1.png"))
            if (!best || (top ? s->getPositionY() > best->getPositionY() : s->getPositionY() < best->getPositionY()))
                best = s;
        return best;
    }
    int smokePuffs() {
        return static_cast<int>(findAll([](eng::Node* n) { return pictureOf(n).rfind("sfsmoke", 0) == 0; }).size());
    }
    /// The clock follows the game's own time from `start` on.
    void clockFollowsPlay(double start) {
        eng::Clock::setSource([start] { return start + eng::Director::instance().getTotalTime(); });
    }
};

TEST_F(BackToBankGameSceneTest, PlayBuildsBanksPigStarAndScore) {
    BackToBankGameScene* g = play();
    ASSERT_NE(g, nullptr);
    eng::Sprite* top = bank(true);
    eng::Sprite* bottom = bank(false);
    ASSERT_TRUE(top && bottom && top != bottom);
    const float bankH = top->getContentSize().height;
    // The top bank touches the top edge; the bottom one reaches from the bottom edge up to bankH + 150.
    EXPECT_FLOAT_EQ(top->getBoundingBox().getMaxY(), h());
    EXPECT_NEAR(bottom->getBoundingBox().getMinY(), 0, 1e-3);
    EXPECT_NEAR(bottom->getBoundingBox().getMaxY(), bankH + 150, 1e-3);
    EXPECT_TRUE(bottom->isFlippedY());
    EXPECT_EQ(findSprites("btbpin.png").size(), 4u);

    eng::Sprite* pig = g->getPig();
    ASSERT_NE(pig, nullptr);
    EXPECT_EQ(pictureOf(pig), "btbpig.png");
    EXPECT_EQ(pig->getLocalZOrder(), 11);
    EXPECT_TRUE(pig->isFlippedY()) << "the pig starts heading down";
    ASSERT_NE(g->getPigTrail(), nullptr);
    EXPECT_EQ(g->getPigTrail()->getParent(), pig);
    EXPECT_FLOAT_EQ(g->getPigTrail()->getAngle(), 90);
    ASSERT_NE(pig->getPhysicsBody(), nullptr);
    EXPECT_FLOAT_EQ(pig->getPhysicsBody()->getShape()->getRadius(), pig->getContentSize().width / 2);

    ASSERT_NE(g->getScoreLabel(), nullptr);
    EXPECT_EQ(g->getScoreLabel()->getString(), "0");
    EXPECT_EQ(g->getScoreLabel()->getPosition(), eng::Vec2(w() / 4, h() - 400));

    // The pig flies 15 units a displayed frame, not a second's share: a frame twice as long still moves it 15.
    const float y0 = pig->getPositionY();
    step();
    const float y1 = pig->getPositionY();
    eng::Director::instance().drawFrame(kFrame * 2);
    EXPECT_NEAR(y0 - y1, 15, 1e-3);
    EXPECT_NEAR(y1 - pig->getPositionY(), 15, 1e-3);
}

TEST_F(BackToBankGameSceneTest, StarRocksAndAlternatesBetweenItsTwoPlaces) {
    BackToBankGameScene* g = play();
    ASSERT_NE(g, nullptr);
    eng::Sprite* star = g->getStar();
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->getLocalZOrder(), 20);

    EXPECT_EQ(star->getPosition(), eng::Vec2(w() / 2, 400));
    // Rocking from -15°: the frame of Play already turned it by one frame's share (2.5°); +15° at 0.2 s,
    // back to -15° at 0.4 s.
    EXPECT_NEAR(star->getRotation(), -12.5, 0.01);
    step(11);
    EXPECT_NEAR(star->getRotation(), 15, 0.01);
    step(12);
    EXPECT_NEAR(star->getRotation(), -15, 0.01);

    struct Place {
        int score;
        float y;
    };
    const Place places[] = {{1, h() - 250}, {2, 400}, {3, h() - 250}, {4, 400}, {5, h() - 250}};
    for (const Place& p : places) {
        SCOPED_TRACE("after " + std::to_string(p.score) + " stars");
        ASSERT_TRUE(stepUntil([&] { return g->getScore() >= p.score; }, 400, true));
        ASSERT_EQ(g->getScore(), p.score);
        EXPECT_FLOAT_EQ(star->getPositionX(), w() / 2);
        EXPECT_FLOAT_EQ(star->getPositionY(), p.y);
        EXPECT_EQ(g->getScoreLabel()->getString(), std::to_string(p.score));
        EXPECT_EQ(audio().effectCount("eat.wav"), p.score);
        EXPECT_GE(star->getRotation(), -15.01f);
        EXPECT_LE(star->getRotation(), 15.01f);
    }
}

namespace {
struct TapAfterTurn {
    const char* name;
    int framesAfterTurn;
    bool turns;
};

class BackToBankTapTurnTest : public BackToBankGameSceneTest, public testing::WithParamInterface<TapAfterTurn> {};
}  // namespace

TEST_P(BackToBankTapTurnTest, TapTurnsThePigExceptJustAfterABankTurn) {
    const TapAfterTurn& c = GetParam();
    eng::Director::instance().reset();
    audio().clearEvents();
    BackToBankGameScene* g = play();
    ASSERT_NE(g, nullptr);
    eng::Sprite* pig = g->getPig();
    // The pig turns by itself at the bottom bank, with the swipe sound and the bank's flash.
    ASSERT_TRUE(stepUntil([&] { return !pig->isFlippedY(); }, 120, true));
    EXPECT_FALSE(g->isMovingDown());
    EXPECT_FLOAT_EQ(g->getPigTrail()->getAngle(), -90);
    EXPECT_EQ(audio().effectCount("swipe.wav"), 1);
    int flashFrames = 0;
    auto watchFlash = [&] {
        for (eng::Sprite* f : findSprites("btbbank2.png")) {
            EXPECT_LT(f->getPositionY(), h() / 2) << "only the bank that was touched flashes";
            ++flashFrames;
        }
    };

    for (int i = 1; i < c.framesAfterTurn; ++i) {
        step();
        watchFlash();
    }
    touchDown(w() / 2, h() / 2);  // delivered framesAfterTurn frames after the turn
    watchFlash();
    EXPECT_EQ(g->isMovingDown(), c.turns);
    EXPECT_EQ(pig->isFlippedY(), c.turns);
    EXPECT_EQ(audio().effectCount("swipe.wav"), c.turns ? 2 : 1);
    touchUp(w() / 2, h() / 2);
    watchFlash();
    for (int i = c.framesAfterTurn + 2; i <= 14; ++i) {
        step();
        watchFlash();
    }
    // btbbank1, btbbank2, btbbank1 at 1/15 s each.
    EXPECT_EQ(flashFrames, 4);
    EXPECT_EQ(findSprites("btbbank1.png").size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Delays, BackToBankTapTurnTest,
                         testing::Values(TapAfterTurn{"next frame", 1, false}, TapAfterTurn{"0.083 s", 5, false},
                                         TapAfterTurn{"0.133 s", 8, true}),
                         RowName());

TEST_F(BackToBankGameSceneTest, LeavingTheScreenEndsTheGameAtOnce) {
    BackToBankGameScene* g = play();
    ASSERT_NE(g, nullptr);
    // Without its top bank the pig collects both stars and flies out through the top edge.
    bank(true)->removeFromParent();
    eng::Sprite* pig = g->getPig();
    ASSERT_TRUE(stepUntil([&] { return pig->getPositionY() > h(); }, 400, true));
    EXPECT_TRUE(g->isGameOver());
    EXPECT_TRUE(eng::Director::instance().isInTransition()) << "no pause before the results screen";
    EXPECT_EQ(g->getScore(), 2);
    EXPECT_EQ(audio().effectCount("hit.wav"), 0);

    const float y = pig->getPositionY();
    step(3);
    EXPECT_FLOAT_EQ(pig->getPositionY(), y) << "the update stops";
    EXPECT_TRUE(g->getCrows().empty());

    finishTransition();
    EXPECT_EQ(StandInScreens::showing(), ScreenRequest::results(2, 2));
    EXPECT_EQ(StandInScreens::requests().size(), 1u) << "the results screen is requested once";
}

TEST_F(BackToBankGameSceneTest, DifficultyFollowsTheScore) {
    BackToBankGameScene* g = play();
    ASSERT_NE(g, nullptr);
    eng::Sprite* pig = g->getPig();
    // Per score: the pig's step per frame; per spawn: frame and score.
    std::map<int, std::vector<float>> stepsAtScore;
    std::vector<std::pair<int, int>> spawns;
    int frame = 0;
    float lastY = pig->getPositionY();
    int lastScore = 0;
    bool scoreJustChanged = false;
    while (g->getScore() < 130 && frame < 20000) {
        step();
        ++frame;
        const float y = pig->getPositionY();
        // The move of the frame after a star was started before it, at the old speed: skip that one.
        if (g->getScore() == lastScore && !scoreJustChanged)
            stepsAtScore[g->getScore()].push_back(std::fabs(y - lastY));
        scoreJustChanged = g->getScore() != lastScore;
        lastScore = g->getScore();
        lastY = y;
        if (!g->getCrows().empty()) spawns.push_back({frame, g->getScore()});
        clearSky();
    }
    ASSERT_GE(g->getScore(), 130);
    ASSERT_FALSE(g->isGameOver());

    struct Row {
        int score;
        float speed;
        float interval;
    };
    const Row rows[] = {{0, 15, 1.0f},   {5, 15, 1.0f},    {6, 16, 0.95f},  {17, 16, 0.95f}, {18, 17, 0.9f},
                        {35, 17, 0.9f},  {36, 18, 0.85f},  {59, 18, 0.85f}, {60, 19, 0.8f},  {89, 19, 0.8f},
                        {90, 20, 0.75f}, {125, 20, 0.75f}, {126, 21, 0.7f}, {129, 21, 0.7f}};
    auto rowOf = [&](int score) {
        const Row* r = &rows[0];
        for (const Row& row : rows)
            if (row.score <= score) r = &row;
        return r->interval;
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("score " + std::to_string(r.score));
        const auto& steps = stepsAtScore[r.score];
        ASSERT_FALSE(steps.empty());
        for (float s : steps) EXPECT_NEAR(s, r.speed, 1e-2);

        // Crow intervals measured between two spawns at scores of this row.
        int measured = 0;
        for (size_t i = 1; i < spawns.size(); ++i) {
            if (rowOf(spawns[i - 1].second) != r.interval || rowOf(spawns[i].second) != r.interval) continue;
            const int gap = spawns[i].first - spawns[i - 1].first;
            const int frames = static_cast<int>(std::lround(r.interval * 60));
            EXPECT_GE(gap, frames);
            EXPECT_LE(gap, frames + 1);
            ++measured;
        }
        EXPECT_GT(measured, 0);
    }
}

namespace {
struct CrowDraw {
    const char* name;
    std::vector<int> draws;  // r1..r6
    float scale;
    int heightStep;
    int speedStep;
    bool fromLeft;
};

class BackToBankCrowTest : public BackToBankGameSceneTest, public testing::WithParamInterface<CrowDraw> {};
}  // namespace

TEST_P(BackToBankCrowTest, CrowDrawsGiveSizeHeightSpeedAndSide) {
    const CrowDraw& c = GetParam();
    eng::Director::instance().reset();
    BackToBankGameScene* g = play();
    ASSERT_NE(g, nullptr);
    scriptRandom(c.draws);
    ASSERT_TRUE(stepUntil([&] { return !g->getCrows().empty(); }, 70));
    const auto crow = g->getCrows().front();
    eng::Sprite* n = crow.node.get();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->getLocalZOrder(), 11);
    EXPECT_FLOAT_EQ(n->getScale(), c.scale);
    EXPECT_NEAR(n->getPositionY(), 450 + static_cast<float>(c.heightStep) * (h() - 750) / 30, 1e-3);
    EXPECT_FLOAT_EQ(n->getPositionX(), c.fromLeft ? -w() / 4 : 5 * w() / 4);
    EXPECT_EQ(n->isFlippedX(), !c.fromLeft);
    const float birdH = n->getContentSize().height;
    EXPECT_NEAR(n->getPhysicsBody()->getShape()->getRadius(), c.scale * birdH / 2, 1e-3);

    auto trails = findAll([](eng::Node* t) { return dynamic_cast<eng::ParticleSystem*>(t) != nullptr; }, n);
    ASSERT_EQ(trails.size(), 1u);
    auto* trail = static_cast<eng::ParticleSystem*>(trails.front());
    EXPECT_FLOAT_EQ(trail->getAngle(), c.fromLeft ? 180 : 0);
    EXPECT_FLOAT_EQ(trail->getLife(), 0.1f);
    EXPECT_EQ(trail->getTotalParticles(), 10);

    // v × w / 4 units a second, across 3w/2, and gone at the far side (no pig in the way).
    g->getPig()->removeFromParent();
    const float x0 = n->getPositionX();
    step();
    EXPECT_NEAR(n->getPositionX() - x0, static_cast<float>((c.fromLeft ? 1 : -1) * c.speedStep) * w() / 4 * kFrame,
                1e-2);
    eng::Ref<eng::Sprite> ref(n);
    const int crossingFrames = static_cast<int>(std::lround(6.0 / c.speedStep * 60));
    step(crossingFrames - 2);
    ASSERT_FALSE(g->isGameOver());
    EXPECT_NE(ref.get(), nullptr) << "still flying";
    step(2);
    EXPECT_EQ(ref.get(), nullptr) << "removed at the far side";
}

INSTANTIATE_TEST_SUITE_P(
    Draws, BackToBankCrowTest,
    testing::Values(CrowDraw{"smallest, lowest, slowest, from the left", {0, 0, 0, 0, 0, 0}, 0.6f, 1, 1, true},
                    CrowDraw{"largest, highest, fastest, from the right", {2, 14, 14, 2, 2, 1}, 1.0f, 29, 5, false},
                    CrowDraw{"middle", {4, 22, 26, 4, 4, 8}, 0.8f, 19, 3, true}),
    RowName());

TEST_F(BackToBankGameSceneTest, CrowsOfOneClockSecondAreAlike) {
    struct Crowshot {
        float scale, y, x0, dx;
        bool flipped;
        bool operator==(const Crowshot&) const = default;
    };
    std::vector<unsigned> seeds;
    auto watchCrows = [&](const std::function<void(int)>& beforeSpawn) {
        BackToBankGameScene* g = play();
        std::vector<Crowshot> shots;
        for (int i = 0; i < 4; ++i) {
            beforeSpawn(i);
            EXPECT_TRUE(stepUntil([&] { return !g->getCrows().empty(); }, 70, false));
            auto crows = g->getCrows();
            if (crows.empty()) break;
            eng::Sprite* n = crows.front().node.get();
            const float x0 = n->getPositionX();
            step();
            shots.push_back({n->getScale(), n->getPositionY(), x0, n->getPositionX() - x0, n->isFlippedX()});
            seeds.push_back(eng::Random::lastSeed());
            clearSky();
        }
        return shots;
    };

    // Within one second of the clock every crow is the same crow.
    const double second = kClockStart + 7;
    const double fractions[] = {0.0, 0.35, 0.7, 0.99};
    auto alike = watchCrows([&](int i) { setClock(second + fractions[i]); });
    ASSERT_EQ(alike.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(alike[i], alike.front());
        EXPECT_EQ(seeds[i], static_cast<unsigned>(second));
    }

    // A new second each time: a new seed, and the crows are not all the same.
    eng::Director::instance().reset();
    seeds.clear();
    auto differ = watchCrows([&](int i) { setClock(second + 1 + i); });
    ASSERT_EQ(differ.size(), 4u);
    bool anyDiffers = false;
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(seeds[i], static_cast<unsigned>(second + 1 + static_cast<double>(i)));
        anyDiffers |= !(differ[i] == differ[0]);
    }
    EXPECT_TRUE(anyDiffers);
}

TEST_F(BackToBankGameSceneTest, CrowHitSmokesFadesShakesAndHandsOver) {
    // Large slow crows at the pig's middle heights, all alike: one of them meets the shuttling pig.
    scriptRandom({2, 7, 7, 0, 0, 0});
    BackToBankGameScene* g = play();
    ASSERT_NE(g, nullptr);
    eng::Ref<eng::Sprite> pig(g->getPig());
    // Two stars on the way, so the score handed over is not the starting one.
    ASSERT_TRUE(stepUntil([&] { return g->getScore() >= 2; }, 400, true));
    ASSERT_TRUE(stepUntil([&] { return audio().effectCount("hit.wav") > 0; }, 60 * 30));
    EXPECT_TRUE(g->isGameOver());
    const int32_t scoreAtHit = g->getScore();
    const eng::Vec2 pigAt = pig->getPosition();

    // The smoke puff over the pig, drawn above it.
    auto puffs = findAll([](eng::Node* n) { return pictureOf(n) == "sfsmoke1.png"; });
    ASSERT_EQ(puffs.size(), 1u);
    EXPECT_EQ(puffs.front()->getLocalZOrder(), 13);
    EXPECT_NEAR(puffs.front()->getPosition().x, pigAt.x, 1e-2);
    EXPECT_NEAR(puffs.front()->getPosition().y, pigAt.y, 1e-2);

    // The view shakes, the pig stops (after the move already under way) and fades, no crow comes any more
    // and taps do nothing.
    int frames = 0;
    step(2);
    frames += 2;
    EXPECT_NE(g->getPosition(), eng::Vec2(0, 0));
    EXPECT_LT(pig->getOpacity(), 255);
    const eng::Vec2 stoppedAt = pig->getPosition();
    EXPECT_LE(std::fabs(stoppedAt.y - pigAt.y), g->getPigSpeed() + 1e-3f);
    const size_t crowsNow = g->getCrows().size();
    const int swipes = audio().effectCount("swipe.wav");
    const bool heading = g->isMovingDown();
    tap(w() / 2, h() / 2);
    frames += 2;
    EXPECT_EQ(audio().effectCount("swipe.wav"), swipes);
    EXPECT_EQ(g->isMovingDown(), heading);
    EXPECT_EQ(pig->getPosition(), stoppedAt);
    step(10);
    frames += 10;
    EXPECT_EQ(pig.get(), nullptr) << "faded out and removed after 0.2 s";
    step(12);
    frames += 12;
    EXPECT_EQ(smokePuffs(), 0) << "the puff lasts 0.4 s";
    EXPECT_LE(g->getCrows().size(), crowsNow);
    EXPECT_NEAR(g->getPositionX(), 0, 1e-3) << "the shake is over after 0.3 s";
    EXPECT_NEAR(g->getPositionY(), 0, 1e-3);

    // The results screen comes 1.1 s (66 frames) after the hit.
    step(64 - frames);
    EXPECT_FALSE(eng::Director::instance().isInTransition());
    step(4);
    EXPECT_TRUE(eng::Director::instance().isInTransition());
    finishTransition();
    EXPECT_EQ(StandInScreens::showing(), ScreenRequest::results(2, scoreAtHit));
}

TEST_F(BackToBankGameSceneTest, CrowTouchingThePigAfterTheGameIsOverDoesNothing) {
    // Slow crows low on the left: two are in the sky long before either could reach the pig.
    scriptRandom({0, 0, 0, 0, 0, 0});
    BackToBankGameScene* g = play();
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(stepUntil([&] { return g->getCrows().size() >= 2; }, 200));
    ASSERT_EQ(audio().effectCount("hit.wav"), 0);
    auto crows = g->getCrows();
    eng::Sprite* pig = g->getPig();

    // The first crow put on the pig hits it ...
    crows[0].node->setPosition(pig->getPosition());
    step();
    ASSERT_EQ(audio().effectCount("hit.wav"), 1);
    ASSERT_TRUE(g->isGameOver());
    step();

    // ... the second, while the pig fades, does nothing: no sound, no smoke, no second shake or hand-over.
    ASSERT_NE(g->getPig(), nullptr);
    crows[1].node->setPosition(pig->getPosition());
    step();
    EXPECT_EQ(audio().effectCount("hit.wav"), 1);
    EXPECT_EQ(smokePuffs(), 1);
    // A second shake two frames behind the first would push the view further than 10 units.
    float furthest = 0;
    for (int i = 0; i < 30; ++i) {
        step();
        furthest = std::max(furthest, std::fabs(g->getPositionX()));
    }
    EXPECT_NEAR(furthest, 10, 1e-3);
    const int32_t scored = g->getScore();
    stepSeconds(1.1f);
    finishTransition();
    EXPECT_EQ(StandInScreens::showing(), ScreenRequest::results(2, scored));
    EXPECT_EQ(StandInScreens::requests().size(), 1u) << "the results screen is requested once";
}

}  // namespace octotap
