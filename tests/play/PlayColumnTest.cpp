// Each game played by its bot on a tall phone and on a wide window: play keeps to the column in the middle
// of the screen (the whole screen on the phone), its score and gauges inside it, its hero and every body
// within reach of it, while the background and the scenery beside it cover the screen to its sides.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/physics/PhysicsBody.h"
#include "games/BackToBankGameScene.h"
#include "games/ComeFlyGameScene.h"
#include "games/DragonBallGameScene.h"
#include "games/PixelJumpGameScene.h"
#include "games/PixelSwordGameScene.h"
#include "games/StepsHeroGameScene.h"
#include "games/StickHeroGameScene.h"
#include "games/SwipeFistGameScene.h"
#include "harness/BotDriver.h"
#include "support/AppFixture.h"
#include "support/GameRows.h"
#include "support/PictureFile.h"
#include "support/ScreenWidthsFixture.h"

namespace octotap {

namespace {

struct PlayParts {
    /// The score and the gauges: read on the column, so wholly inside it.
    std::vector<eng::Node*> inside;
    /// The heroes: in the column, though some wrap or fly off its edge.
    std::vector<eng::Node*> heroes;
};

PlayParts playParts(MiniGameScene& game) {
    PlayParts p;
    if (auto* g = dynamic_cast<SwipeFistGameScene*>(&game)) {
        p.inside = {g->getScoreLabel(), g->getPowerBarFrame()};
        p.heroes = {g->getHero()};
    } else if (auto* g2 = dynamic_cast<BackToBankGameScene*>(&game)) {
        p.inside = {g2->getScoreLabel()};
        p.heroes = {g2->getPig()};
    } else if (auto* g3 = dynamic_cast<DragonBallGameScene*>(&game)) {
        p.inside = {g3->getScoreLabel()};
        p.heroes = {g3->getBall()};
    } else if (auto* g4 = dynamic_cast<StepsHeroGameScene*>(&game)) {
        p.inside = {g4->getScoreLabel()};
        p.heroes = {g4->getHero()};
    } else if (auto* g5 = dynamic_cast<ComeFlyGameScene*>(&game)) {
        p.inside = {g5->getScoreLabel(), g5->getEnergyBoard()};
        p.heroes = {g5->getHero()};
    } else if (auto* g6 = dynamic_cast<StickHeroGameScene*>(&game)) {
        p.inside = {g6->getScoreLabel()};
        p.heroes = {g6->getHero()};
    } else if (auto* g7 = dynamic_cast<PixelSwordGameScene*>(&game)) {
        p.inside = {g7->getScoreNumber()};
        p.heroes = {g7->getHero()};
    } else if (auto* g8 = dynamic_cast<PixelJumpGameScene*>(&game)) {
        p.inside = {g8->getScoreNumber(), g8->getPowerBarFrame()};
        p.heroes = {g8->getHero()};
    }
    return p;
}

struct ColumnRow {
    std::string name;
    int width;
    int game;
};

std::vector<ColumnRow> rows() {
    std::vector<ColumnRow> out;
    for (const ScreenWidth& w : kScreenWidths)
        for (int g = 1; g <= GameCatalogue::kGameCount; ++g)
            out.push_back({w.name + std::string(GameCatalogue::sceneClassName(g)), w.width, g});
    return out;
}

struct ColumnRowName {
    std::string operator()(const ::testing::TestParamInfo<ColumnRow>& row) const { return row.param.name; }
};

bool isBlack(const SDL_Surface& s, int x, int y) {
    const auto* p = static_cast<const uint8_t*>(s.pixels) + y * s.pitch + x * 4;
    return p[0] == 0 && p[1] == 0 && p[2] == 0;
}

}  // namespace

class PlayColumnTest : public AppFixture, public ::testing::WithParamInterface<ColumnRow> {};

TEST_P(PlayColumnTest, PlayKeepsToTheColumnAndTheSceneryReachesTheSides) {
    const ColumnRow& row = GetParam();
    auto& director = eng::Director::instance();
    eng::Clock::setSource([] { return kClockStart + eng::Director::instance().getTotalTime(); });
    setFrameSize(row.width, 2048);
    launchApp();
    step();
    ASSERT_FLOAT_EQ(visibleSize().width, static_cast<float>(row.width));
    const float design = PlayColumn::kMaxWidth;
    const auto screenWidth = static_cast<float>(row.width);
    const float left = screenWidth > design ? (screenWidth - design) / 2 : 0;
    const float width = screenWidth > design ? design : screenWidth;
    const Box column{left, 0, left + width, 2048};
    // Crows set out a quarter of the width beyond the edges, game 1's enemies a fixed way from the middle;
    // nothing of play starts further out than a quarter of the design width.
    const Box reach{left - design / 4, -1e9f, left + width + design / 4, 1e9f};

    BotPlan plan;
    plan.games = {row.game};
    plan.runs = 1;
    BotDriver driver(plan);
    int looks = 0;
    bool shot = false;
    for (int f = 0; f < 60 * 20 && !driver.finished(); ++f) {
        driver.beforeFrame(director);
        step();
        auto* game = layer<MiniGameScene>();
        if (!game || !game->isGameStarted() || f % 15 != 0) continue;
        ASSERT_FLOAT_EQ(game->getPlayColumn().left, left);
        ASSERT_FLOAT_EQ(game->getPlayColumn().width, width);
        ++looks;
        const PlayParts parts = playParts(*game);
        for (eng::Node* n : parts.inside) {
            if (!n) continue;
            const Box b = worldBox(n);
            EXPECT_TRUE(inside(b, column)) << "frame " << f << ": " << n->getName() << pictureOf(n)
                                           << " leaves the column: " << b.minX << ".." << b.maxX;
        }
        for (eng::Node* n : parts.heroes) {
            if (!n) continue;
            const Box b = worldBox(n);
            const float x = (b.minX + b.maxX) / 2, size = b.maxX - b.minX;
            EXPECT_TRUE(x >= column.minX - size && x <= column.maxX + size)
                << "frame " << f << ": the hero is at x " << x << ", off the column " << left << ".." << left + width;
        }
        // Bodies moved by the game's actions or standing (what is flung away or falls is on its way out).
        for (eng::Node* n : findAll([](eng::Node* c) { return c->getPhysicsBody() != nullptr; }, game)) {
            const eng::Vec2 v = n->getPhysicsBody()->getVelocity();
            if (v.x != 0 || v.y != 0) continue;
            const Box b = worldBox(n);
            const float x = (b.minX + b.maxX) / 2;
            EXPECT_TRUE(x >= reach.minX - 1 && x <= reach.maxX + 1)
                << "frame " << f << ": the body of " << n->getName() << pictureOf(n) << " is out at " << b.minX << ".."
                << b.maxX;
        }
        // Half a second into play, the whole screen is drawn: nothing black along its left and right edges
        // above the lowest third (game 6's black columns stand there).
        if (!shot && f > 30) {
            shot = true;
            const std::string path = (dataDir() / "play.png").string();
            ASSERT_TRUE(screenshot(path));
            const eng::SurfacePtr png = loadRgbaPicture(path);
            ASSERT_NE(png, nullptr);
            int black = 0;
            for (int x : {0, 1, png->w - 2, png->w - 1})
                for (int y = 0; y < png->h * 2 / 3; ++y) black += isBlack(*png, x, y);
            EXPECT_EQ(black, 0) << "the screen's sides are not covered";
        }
    }
    EXPECT_GE(looks, 10) << "the game was played too briefly to judge";
    EXPECT_TRUE(shot);
    EXPECT_FALSE(driver.stuck());
}

INSTANTIATE_TEST_SUITE_P(WidthsAndGames, PlayColumnTest, ::testing::ValuesIn(rows()), ColumnRowName());

}  // namespace octotap
