// Game 3 shows one of four large backgrounds, drawn at random as it opens, and its results screen draws one
// anew. Only the drawn ones take memory: opened from the home screen at several clock seconds (so the draws
// differ) and played by its bot through two runs, Restart included, the picture cache never keeps more than
// the two a game and its results show, and while the game is played only the one it shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameFrame.h"
#include "engine/render/TextureCache.h"
#include "games/DragonBallGameScene.h"
#include "harness/BotDriver.h"
#include "support/AppFixture.h"
#include "support/RowName.h"

namespace octotap {

namespace {

/// Seconds on the clock after the fixture's start as the game is opened.
struct ClockRow {
    const char* name;
    int seconds;
};

// They draw different backgrounds.
const ClockRow kClockRows[] = {{"second 0", 0}, {"second 1", 1}, {"second 2", 2}, {"second 3", 3}, {"second 5", 5}};

}  // namespace

class DrawnBackgroundTest : public AppFixture, public ::testing::WithParamInterface<ClockRow> {
protected:
    /// The backgrounds of game 3 the cache keeps in memory or is decoding.
    static std::vector<std::string> residentBackgrounds() {
        std::vector<std::string> resident;
        for (const char* name : gameFrame(3)->backgrounds)
            if (eng::TextureCache::instance().isResident(name)) resident.emplace_back(name);
        return resident;
    }
    /// The background the running game scene shows.
    std::string shownBackground() const {
        for (const char* name : gameFrame(3)->backgrounds)
            if (findSprite(name)) return name;
        return "";
    }
};

TEST_P(DrawnBackgroundTest, OnlyTheDrawnBackgroundsAreDecoded) {
    auto& cache = eng::TextureCache::instance();
    cache.removeAll();
    const double start = kClockStart + GetParam().seconds;
    eng::Clock::setSource([start] { return start + eng::Director::instance().getTotalTime(); });
    launchApp();
    step();

    octotap::BotPlan plan;
    plan.games = {3};
    plan.runs = 2;
    plan.restart = true;
    octotap::BotDriver driver(plan);
    auto& director = eng::Director::instance();
    int gameFramesChecked = 0;
    std::vector<std::string> shown;
    for (int frame = 0; frame < 60 * 60 * 8 && !driver.finished(); ++frame) {
        driver.beforeFrame(director);
        step();
        const std::vector<std::string> resident = residentBackgrounds();
        ASSERT_LE(resident.size(), 2u) << "frame " << frame << ": " << ::testing::PrintToString(resident);
        if (!layer<DragonBallGameScene>() || director.isInTransition()) continue;
        // A game is up and no results are coming: its own background is the only one.
        const std::string background = shownBackground();
        ASSERT_FALSE(background.empty());
        if (shown.empty() || shown.back() != background) shown.push_back(background);
        ASSERT_EQ(resident, std::vector<std::string>{background}) << "frame " << frame;
        ++gameFramesChecked;
    }
    ASSERT_TRUE(driver.finished() && !driver.stuck()) << "the bot did not finish two runs";
    EXPECT_GT(gameFramesChecked, 60) << "the game was hardly played";
    EXPECT_FALSE(shown.empty());
}

INSTANTIATE_TEST_SUITE_P(ClockSeconds, DrawnBackgroundTest, ::testing::ValuesIn(kClockRows), RowName());

}  // namespace octotap
