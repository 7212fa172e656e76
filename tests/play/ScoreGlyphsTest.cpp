// A game's score is drawn from glyphs rasterised once: as its bot scores through two runs, Restart between
// them, no glyph is rasterised after the first frame of play (games 7 and 8 draw their numbers from digit
// pictures, so they have no score label).
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/text/GlyphAtlas.h"
#include "engine/text/Label.h"
#include "games/MiniGameScene.h"
#include "harness/BotDriver.h"
#include "support/AppFixture.h"
#include "support/GameRows.h"

namespace octotap {

namespace {

// The label of the game's layer drawn from glyphs (the score), or null.
eng::Label* glyphLabelIn(const eng::Node& layer) {
    for (eng::Node* child : layer.getChildren())
        if (auto* label = dynamic_cast<eng::Label*>(child); label && label->isDrawnFromGlyphs()) return label;
    return nullptr;
}

}  // namespace

class ScoreGlyphsTest : public AppFixture, public ::testing::WithParamInterface<int> {};

TEST_P(ScoreGlyphsTest, TheScoreRasterisesNoGlyphAfterPlayBegins) {
    // A clock that moves with play, as in a real run: each run is seeded anew, so the bot's runs end.
    eng::Clock::setSource([] { return kClockStart + eng::Director::instance().getTotalTime(); });
    launchApp();
    step();
    octotap::BotPlan plan;
    plan.games = {GetParam()};
    plan.runs = 2;
    plan.restart = true;
    octotap::BotDriver driver(plan);
    auto& director = eng::Director::instance();
    long glyphsAtPlay = -1;
    int32_t highest = 0;
    for (int frame = 0; frame < 60 * 60 * 8 && !driver.finished(); ++frame) {
        driver.beforeFrame(director);
        step();
        const auto* game = layer<MiniGameScene>();
        if (!game || !game->isGameStarted()) continue;
        const eng::Label* score = glyphLabelIn(*game);
        ASSERT_NE(score, nullptr) << "the score label is drawn from glyphs";
        if (glyphsAtPlay < 0) glyphsAtPlay = eng::GlyphAtlas::glyphsRasterised();
        highest = std::max(highest, game->getScore());
    }
    ASSERT_TRUE(driver.finished() && !driver.stuck()) << "the bot did not finish two runs";
    ASSERT_GE(glyphsAtPlay, 0) << "Play was never pressed";
    EXPECT_GT(highest, 0) << "the score changed in play";
    EXPECT_EQ(eng::GlyphAtlas::glyphsRasterised(), glyphsAtPlay);
}

INSTANTIATE_TEST_SUITE_P(GamesWithAScoreLabel, ScoreGlyphsTest, ::testing::Range(1, 7), GameRowName());

}  // namespace octotap
