// Each game's bot plays its game headless, only through the touch queue, and plays it like a good player.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include "app/GameCatalogue.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/PhysicsBody.h"
#include "engine/Random.h"
#include "engine/RecordingAudioBackend.h"
#include "games/BackToBankGameScene.h"
#include "games/ComeFlyGameScene.h"
#include "games/DragonBallGameScene.h"
#include "games/PixelJumpGameScene.h"
#include "games/PixelSwordGameScene.h"
#include "games/StepsHeroGameScene.h"
#include "games/StickHeroGameScene.h"
#include "games/SwipeFistGameScene.h"
#include "harness/Autoplayer.h"
#include "support/GameTestFixture.h"

// Lets the bots of games 1 to 8 play and judges their scores, and for some games the timing of
// their taps. The tests share one pattern: choose a clock start, run the scene, press Play, then
// alternate the bot's beforeFrame with step() until the game ends or a frame limit is reached. A
// run that goes on to the results is read from currentNumberScore, while one that stays on its own
// layer is read from that layer's getScore(). Varying the clock start from run to run is what
// gives a bot different games, which the checks on spread depend on.
class GameBotsTest : public GameTestFixture {
protected:
    /// The game's scene with Play pressed; its layer.
    template <class Game>
    Game* play() {
        runScene(Game::createScene());
        tapNode(findByName("play"));
        Game* g = layer<Game>();
        // An expectation and not an assertion, because gtest's ASSERT macros return without a
        // value and cannot stand in a function that returns one. A failure is therefore recorded
        // and g still goes back to the caller, even when it is null.
        EXPECT_TRUE(g && g->isGameStarted());
        return g;
    }
    void clockFollowsPlay(double start) {
        // start is captured by copy, since the source is called long after this function has
        // returned. After 90 seconds on the director the clock reads start + 90.
        eng::Clock::setSource([start] { return start + eng::Director::instance().getTotalTime(); });
    }
};

TEST_F(GameBotsTest, SwipeFistBotScoresWellAndReachesPowerMode) {
    // Several clock starts (the clock runs with the frames, so the sides vary).
    const double starts[] = {1'700'000'000.0, 1'700'003'600.0, 1'700'250'000.0, 1'711'111'111.0};
    std::vector<int> scores;
    for (double start : starts) {
        // The source adds the director's running total, and this test does not reset the director
        // between starts, so a later run begins at its start plus the time already played.
        eng::Clock::setSource([start] { return start + eng::Director::instance().getTotalTime(); });
        SwipeFistGameScene* g = play<SwipeFistGameScene>();
        auto bot = octotap::makeAutoplayer(1);
        ASSERT_NE(bot, nullptr);
        auto& director = eng::Director::instance();
        bool sawPowerMode = false;
        // Ten minutes of play at most.
        for (int f = 0; f < 60 * 600 && layer<SwipeFistGameScene>() == g; ++f) {
            bot->beforeFrame(director, *g);
            step();
            // step() may end the game and replace its scene, so g is compared with the current
            // layer before it is used again.
            if (layer<SwipeFistGameScene>() == g) sawPowerMode |= g->getIsPowerMode();
        }
        // Tells a finished game from one stopped by the frame limit; only after this does
        // currentNumberScore hold the result of this run.
        ASSERT_NE(layer<SwipeFistGameScene>(), g) << "the game should end within ten minutes";
        scores.push_back(currentNumberScore);
        // Lets the change of scene that ended this game complete before the next start runs a new
        // one.
        finishTransition();
        EXPECT_TRUE(sawPowerMode) << "clock start " << start;
    }
    // A person's reactions, pace and slips: measured 58, 70, 63 and more for these four starts. Each run
    // still gets deep enough to light the power mode, and the runs end differently.
    for (int s : scores) EXPECT_GE(s, 30);
    EXPECT_NE(*std::min_element(scores.begin(), scores.end()), *std::max_element(scores.begin(), scores.end()));
}

TEST_F(GameBotsTest, BackToBankBotDodgesCrowsAndCollectsStars) {
    // One bot serves all five runs, so it also has to cope with a reset director and a fresh layer
    // between them.
    auto bot = octotap::makeAutoplayer(2);
    ASSERT_NE(bot, nullptr);
    auto& director = eng::Director::instance();
    std::vector<int> scores;
    for (int run = 0; run < 5; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        director.reset();
        // The 0.37 shifts the fraction of the second as well as the whole seconds: run 2 starts
        // 2000.74 s after kClockStart.
        clockFollowsPlay(kClockStart + 1000.0 * run + 0.37 * run);
        BackToBankGameScene* g = play<BackToBankGameScene>();
        ASSERT_NE(g, nullptr);
        // At most a minute and a half of play (a good run goes on for minutes).
        for (int f = 0; f < 60 * 90 && !g->getIsGameOver(); ++f) {
            bot->beforeFrame(director, *g);
            step();
        }
        // Read from the layer, as a run cut off by the time limit has not reached any results.
        scores.push_back(g->getScore());
    }
    int total = 0;
    for (int s : scores) total += s;
    ::testing::Test::RecordProperty("scores", ::testing::PrintToString(scores));
    std::printf("bot scores: %s\n", ::testing::PrintToString(scores).c_str());
    // Measured: between about 20 and 60 points per run of at most 90 s.
    EXPECT_GE(*std::min_element(scores.begin(), scores.end()), 10);
    // The cast keeps the division signed; size_t would turn total into an unsigned value. The
    // result is cut to a whole number, so a total of 125 passes and 124, giving 24, does not.
    EXPECT_GE(total / static_cast<int>(scores.size()), 25);
}

TEST_F(GameBotsTest, StickHeroBotLandsOnTheMarkersAndScoresWell) {
    // Eight runs from different clock starts (the game's columns and the bot's eye both follow the clock).
    std::vector<int> scores;
    int crossings = 0;
    for (int run = 0; run < 8; ++run) {
        SCOPED_TRACE(run);
        eng::Director::instance().reset();
        // Must be cleared for each run, or the number left by the last one would end the loop at
        // once and its old score would be counted again.
        currentGameNo = 0;
        setClock(kClockStart + 977.0 * run);
        runScene(StickHeroGameScene::createScene());
        tapNode(findByName("play"));
        auto bot = octotap::makeAutoplayer(6);
        ASSERT_NE(bot, nullptr);
        auto& d = eng::Director::instance();
        int lastScore = 0;
        // Half an hour of play at 60 frames a second, 108,000 frames; a run that reaches it fails
        // the assertion after the loop.
        for (int frame = 0; frame < 60 * 60 * 30 && currentGameNo == 0; ++frame) {
            auto* g = layer<StickHeroGameScene>();
            if (!g) break;
            bot->beforeFrame(d, *g);
            step();
            // Any change of score counts as one crossing, however many points it brought. The
            // points beyond one per crossing are then the landings on the marker: scores going 1,
            // 3, 4 make three crossings and 4 - 3 = 1 perfect.
            if (g->getScore() != lastScore) {
                ++crossings;
                lastScore = g->getScore();
            }
        }
        ASSERT_EQ(currentGameNo, 6) << "the run did not end";
        scores.push_back(currentNumberScore);
    }
    const int total = std::accumulate(scores.begin(), scores.end(), 0);
    std::string list;
    for (int s : scores) list += std::to_string(s) + " ";
    std::printf("bot scores: %s(mean %.1f, %d crossings, %d perfect)\n", list.c_str(), total / 8.0, crossings,
                total - crossings);
    // A good player: a long run on average, and most crossings on the marker.
    EXPECT_GE(total / 8.0, 30.0);
    // The half is rounded down: with 9 crossings it is 4, so at least 5 extra points are needed.
    EXPECT_GT(total - crossings, crossings / 2);
}

TEST_F(GameBotsTest, StepsHeroBotClimbsLikeAPlayerAndLosesOnceTheSinkingSpeedsUp) {
    std::vector<int> scores;
    for (int run = 0; run < 8; ++run) {
        SCOPED_TRACE(run);
        eng::Director::instance().reset();
        currentGameNo = 0;
        setClock(kClockStart + 977.0 * run);
        runScene(StepsHeroGameScene::createScene());
        tapNode(findByName("play"));
        auto bot = octotap::makeAutoplayer(4);
        ASSERT_NE(bot, nullptr);
        auto& d = eng::Director::instance();
        // Cleared after Play is pressed, so that the effect count starts from zero just as taps
        // does.
        audio().clearEvents();
        // The -1000 stands for "long ago": a first tap at frame 0 is 1000 frames after it and
        // passes both checks, so only later taps are really measured.
        int lastTap = -1000, lastLanding = -1000, lastScore = 0, taps = 0;
        for (int frame = 0; frame < 60 * 60 * 10 && currentGameNo == 0; ++frame) {
            auto* g = layer<StepsHeroGameScene>();
            if (!g) break;
            bot->beforeFrame(d, *g);
            step();
            // Every jump plays its swipe.
            if (const int n = audio().effectCount("swipe.wav"); n > taps) {
                taps = n;
                EXPECT_GE(frame - lastTap, 9) << "two taps within 0.15 s";
                EXPECT_GE(frame - lastLanding, 12) << "faster than a 0.2 s reaction to the landing";
                lastTap = frame;
            }
            // A change of score is taken as the landing. It is noted after the tap check, so a tap
            // heard in the same frame is measured from the landing before.
            if (g->getScore() != lastScore) {
                lastScore = g->getScore();
                lastLanding = frame;
            }
        }
        ASSERT_EQ(currentGameNo, 4) << "the run did not end";
        scores.push_back(currentNumberScore);
    }
    std::sort(scores.begin(), scores.end());
    std::string list;
    for (int s : scores) list += std::to_string(s) + " ";
    std::printf("bot scores: %s\n", list.c_str());
    // Half the runs get past the first three speeds; and every run ended, none beyond what its taps can outrun.
    EXPECT_GE(scores[scores.size() / 2], 36);
    // After the sort the last score is the highest, so this one check bounds every run.
    EXPECT_LT(scores.back(), 126);
}

TEST_F(GameBotsTest, DragonBallBotClimbsPastDragonsWithAPersonsTiming) {
    auto& director = eng::Director::instance();
    std::vector<int> scores;
    int caught = 0;
    for (int run = 0; run < 6; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        director.reset();
        clockFollowsPlay(kClockStart + 1000.0 * run + 0.37 * run);
        auto bot = octotap::makeAutoplayer(3);
        ASSERT_NE(bot, nullptr);
        std::vector<uint64_t> downs;
        // Set before play() opens the game, so presses made on the way in may be noted too; the
        // clear() below leaves only those made during play.
        director.setTouchObserver([&](eng::TouchPhase phase, int, eng::Vec2, uint64_t frame) {
            if (phase == eng::TouchPhase::Down) downs.push_back(frame);
        });
        DragonBallGameScene* g = play<DragonBallGameScene>();
        ASSERT_NE(g, nullptr);
        downs.clear();
        const uint64_t start = director.getTotalFrames();
        // At most a minute and a half of play.
        for (int f = 0; f < 60 * 90 && !g->getIsGameOver(); ++f) {
            bot->beforeFrame(director, *g);
            step();
        }
        director.setTouchObserver(nullptr);
        scores.push_back(g->getScore());
        // Adds 1 for a run that ended in a loss and 0 for one stopped by the time limit.
        caught += g->getIsGameOver();
        ASSERT_FALSE(downs.empty());
        EXPECT_GE(downs.front() - start, 12u) << "no press before a reaction time";
        // More than 9 means at least 10 frames, about 0.167 s between presses.
        for (size_t i = 1; i < downs.size(); ++i) EXPECT_GT(downs[i] - downs[i - 1], 9u) << "press " << i;
    }
    ::testing::Test::RecordProperty("scores", ::testing::PrintToString(scores));
    std::printf("bot scores: %s\n", ::testing::PrintToString(scores).c_str());
    std::vector<int> sorted = scores;
    std::sort(sorted.begin(), sorted.end());
    // Index 3 of six sorted scores: at least three runs must reach 5.
    EXPECT_GE(sorted[sorted.size() / 2], 5) << "it climbs";
    EXPECT_LT(sorted.front(), sorted.back()) << "scores spread";
    EXPECT_GE(caught, 1) << "and it loses sometimes";
}

TEST_F(GameBotsTest, ComeFlyBotPlaysLikeAPersonAndItsRunsDiffer) {
    std::vector<int32_t> scores;
    for (int run = 0; run < 4; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        eng::Director::instance().reset();
        audio().clearEvents();
        logs().clear();
        currentGameNo = 0;
        setClock(kClockStart + 17.0 * run);
        play<ComeFlyGameScene>();
        const double playedAt = eng::Director::instance().getTotalTime();
        auto bot = octotap::makeAutoplayer(5);
        ASSERT_NE(bot, nullptr);
        auto& d = eng::Director::instance();
        for (int frame = 0; frame < 60 * 60 * 10 && currentGameNo == 0; ++frame) {
            ComeFlyGameScene* g = layer<ComeFlyGameScene>();
            if (!g) break;
            // Once the game is over the bot is left out but the steps go on, because the game
            // still needs frames to reach the point where currentGameNo is set.
            if (g->isGameStarted() && !g->getIsGameOver()) bot->beforeFrame(d, *g);
            step();
        }
        ASSERT_EQ(currentGameNo, 5) << "the run did not end";
        scores.push_back(currentNumberScore);
        // Holds every effect played, so the loop below keeps only the swipes, the sound taken as
        // the mark of a tap.
        const auto taps = audio().events(eng::AudioEvent::Kind::PlayEffect);
        std::vector<double> times;
        for (const auto& e : taps)
            if (e.fileName == "swipe.wav") times.push_back(e.time);
        ASSERT_FALSE(times.empty());
        EXPECT_GE(times.front() - playedAt, 0.2) << "a look at the course before the first tap";
        // The 1e-6 allows for rounding when two times in seconds are subtracted; a gap of exactly
        // 0.15 s could otherwise come out just short.
        for (size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], 0.15 - 1e-6);
    }
    std::string list;
    for (int32_t s : scores) list += std::to_string(s) + " ";
    std::printf("bot scores: %s\n", list.c_str());
    EXPECT_GT(*std::max_element(scores.begin(), scores.end()), *std::min_element(scores.begin(), scores.end()));
    EXPECT_GE(std::accumulate(scores.begin(), scores.end(), 0) / 4, 10) << "it collects coins, run after run";
}

TEST_F(GameBotsTest, PixelSwordBotMakesCombosAndItsScoresSpread) {
    std::vector<int> scores;
    int combos = 0;
    for (int run = 0; run < 8; ++run) {
        eng::Director::instance().reset();
        setClock(kClockStart + 97.0 * run);
        eng::Random::setSource(nullptr);
        runScene(PixelSwordGameScene::createScene());
        tapNode(findByName("play"));
        auto bot = octotap::makeAutoplayer(7);
        ASSERT_NE(bot, nullptr);
        auto& d = eng::Director::instance();
        int bestCombo = 0;
        for (int frame = 0; frame < 60 * 120; ++frame) {
            PixelSwordGameScene* g = layer<PixelSwordGameScene>();
            // Checked before the bot acts, so it is never handed a missing layer or a dead hero.
            if (!g || g->getIsDead()) break;
            bot->beforeFrame(d, *g);
            step();
            // The layer is looked up again because step() may have replaced it. The highest value
            // is kept, so a combo that has since been lost still counts.
            if (auto* now = layer<PixelSwordGameScene>()) bestCombo = std::max(bestCombo, now->getHitsNum());
        }
        PixelSwordGameScene* g = layer<PixelSwordGameScene>();
        ASSERT_NE(g, nullptr);
        scores.push_back(g->getScore());
        // Counts runs and not combos: a best of 2 and a best of 7 each add 1.
        combos += bestCombo >= 2;
    }
    std::string list;
    for (int s : scores) list += std::to_string(s) + " ";
    std::printf("bot scores: %s\n", list.c_str());
    EXPECT_GT(*std::max_element(scores.begin(), scores.end()), *std::min_element(scores.begin(), scores.end()));
    EXPECT_GE(combos, 4) << "the bot chains kills in most runs";
    EXPECT_GT(*std::max_element(scores.begin(), scores.end()), 10);
}

TEST_F(GameBotsTest, PixelJumpBotClimbsAndDiesAtBothRowsOfSpikes) {
    // Twenty runs from different clock starts: the platforms, the hero and the bot's hand all follow the clock.
    auto& director = eng::Director::instance();
    std::vector<int> scores;
    int top = 0, bottom = 0;
    for (int run = 0; run < 20; ++run) {
        SCOPED_TRACE(run);
        director.reset();
        setClock(kClockStart + 977.0 * run);
        runScene(PixelJumpGameScene::createScene());
        tapNode(findByName("play"));
        // This pointer is used for the whole run and after it, so the test relies on the layer
        // staying in place when the hero dies.
        PixelJumpGameScene* g = layer<PixelJumpGameScene>();
        ASSERT_NE(g, nullptr);
        auto bot = octotap::makeAutoplayer(8);
        ASSERT_NE(bot, nullptr);
        for (int f = 0; f < 60 * 600 && !g->getIsDead(); ++f) {
            bot->beforeFrame(director, *g);
            step();
        }
        ASSERT_TRUE(g->getIsDead()) << "the run did not end in ten minutes";
        // Stuck at the top spikes with gravity off; lying on the bottom ones with it on.
        (g->getHero()->getPhysicsBody()->isGravityEnabled() ? bottom : top) += 1;
        scores.push_back(g->getScore());
    }
    std::sort(scores.begin(), scores.end());
    std::printf("bot scores: %s (%d top, %d bottom)\n", ::testing::PrintToString(scores).c_str(), top, bottom);
    // A good player: most runs climb past the first wide gaps, the scores spread, and both rows take runs.
    EXPECT_GE(scores[scores.size() / 2], 20);
    // The best run must be more than twice the worst: with a lowest score of 12, 24 fails and 25
    // passes.
    EXPECT_GT(scores.back(), 2 * scores.front());
    EXPECT_GE(top, 1);
    EXPECT_GE(bottom, 1);
}
