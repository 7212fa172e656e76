// Every screen from a tall phone to a wide window: the backgrounds cover the whole visible area, and our
// cards, panels and titles, with everything placed on them, stay inside it with a margin.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "app/GameCatalogue.h"
#include "app/GameFrame.h"
#include "common/ScreenFit.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "games/MiniGameScene.h"
#include "screens/GameOverScene.h"
#include "screens/HomeScene.h"
#include "shell/GameScenes.h"
#include "support/GameTestFixture.h"

namespace {

// A 9:19.5 phone and a 16:9 window, at the fixed visible height of 2048.
constexpr int kWidths[] = {946, 3641};

struct Box {
    float minX, minY, maxX, maxY;
};

/// Where a node's content rectangle, widened by `reach` on the left and right, lands on the screen.
Box worldBox(const eng::Node* n, float reach = 0) {
    const eng::Size s = n->getContentSize();
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (eng::Vec2 c : {eng::Vec2{-reach, 0}, eng::Vec2{s.width + reach, 0}, eng::Vec2{-reach, s.height},
                        eng::Vec2{s.width + reach, s.height}}) {
        const eng::Vec2 p = n->convertToWorldSpace(c);
        b = {std::min(b.minX, p.x), std::min(b.minY, p.y), std::max(b.maxX, p.x), std::max(b.maxY, p.y)};
    }
    return b;
}

bool inside(const Box& in, const Box& out, float slack = 0.5f) {
    return in.minX >= out.minX - slack && in.maxX <= out.maxX + slack && in.minY >= out.minY - slack &&
           in.maxY <= out.maxY + slack;
}

/// The largest step, in summed RGB levels, between a pixel of the picture's outermost columns and the median
/// of the 31 around it in its column: a wide window draws those columns out, so a star or any other small
/// detail on them becomes a line across the screen. A gradient or a hill's edge steps by a few levels.
int edgeColumnSpike(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return -1;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgb) return -1;
    int worst = 0;
    const auto* pixels = static_cast<const uint8_t*>(rgb->pixels);
    for (int x : {0, rgb->w - 1}) {
        std::vector<int> column(static_cast<size_t>(rgb->h));
        for (int y = 0; y < rgb->h; ++y) {
            const uint8_t* p = pixels + y * rgb->pitch + x * 4;
            column[static_cast<size_t>(y)] = p[0] + p[1] + p[2];
        }
        for (int y = 0; y < rgb->h; ++y) {
            std::vector<int> window(column.begin() + std::max(0, y - 15), column.begin() + std::min(rgb->h, y + 16));
            std::nth_element(window.begin(), window.begin() + static_cast<long>(window.size() / 2), window.end());
            worst = std::max(worst, std::abs(column[static_cast<size_t>(y)] - window[window.size() / 2]));
        }
    }
    SDL_FreeSurface(rgb);
    return worst;
}

/// The lowest row, counted from the top, that the picture paints (alpha above 16), or -1.
int lowestPaintedRow(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return -1;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return -1;
    int lowest = -1;
    const auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x)
            if (pixels[y * rgba->pitch + x * 4 + 3] > 16) lowest = y;
    SDL_FreeSurface(rgba);
    return lowest;
}

}  // namespace

class ScreenWidthsTest : public GameTestFixture {
protected:
    void useWidth(int width) {
        eng::Director::instance().reset();
        setFrameSize(width, 2048);
        ASSERT_FLOAT_EQ(visibleSize().width, static_cast<float>(width));
    }
    [[nodiscard]] Box screen() const { return {0, 0, visibleSize().width, visibleSize().height}; }
    /// The screen less the side margin our pictures keep.
    [[nodiscard]] Box screenInsideMargin() const {
        return {kScreenSideMargin, 0, visibleSize().width - kScreenSideMargin, visibleSize().height};
    }

    void expectCovers(const eng::Sprite* background, const char* what) {
        ASSERT_NE(background, nullptr) << what;
        EXPECT_TRUE(inside(screen(), worldBox(background, background->getEdgeReach())))
            << what << " leaves part of the screen uncovered";
        // Pictures drawn out to the sides show their outermost columns as bands: they must be calm.
        static std::set<std::string> checked;
        const std::string picture = pictureOf(background);
        if (background->getEdgeReach() > 0 && checked.insert(picture).second) {
            const int spike = edgeColumnSpike(eng::FileUtils::instance().fullPathForFilename(picture));
            EXPECT_GE(spike, 0) << picture << " does not load";
            EXPECT_LT(spike, 40) << what << " " << picture << ": a detail on its outermost columns is drawn out "
                                 << "into a line across a wide screen";
        }
    }
    /// The picture lies inside the screen's margin and every label, button and picture under `group`
    /// lies on it.
    void expectFitsWithAllOnIt(const eng::Sprite* picture, eng::Node* group, const std::string& what) {
        ASSERT_NE(picture, nullptr) << what;
        const Box p = worldBox(picture);
        EXPECT_TRUE(inside(p, screenInsideMargin())) << what << " reaches the screen's sides: " << p.minX << ".."
                                                     << p.maxX;
        auto onIt = findAll(
            [&](eng::Node* n) {
                return n != picture && (dynamic_cast<eng::Label*>(n) || dynamic_cast<eng::MenuItemImage*>(n) ||
                                        !pictureOf(n).empty());
            },
            group);
        EXPECT_FALSE(onIt.empty()) << what;
        for (eng::Node* n : onIt) {
            const Box b = worldBox(n);
            EXPECT_TRUE(inside(b, p)) << what << ": " << n->getName() << pictureOf(n) << " hangs off it ("
                                      << b.minX << ".." << b.maxX << ", " << b.minY << ".." << b.maxY << ")";
        }
    }
};

TEST_F(ScreenWidthsTest, HomeAndReviewPromptInBothLanguages) {
    for (int width : kWidths)
        for (int lang : {0, 1}) {
            SCOPED_TRACE(testing::Message() << width << " lang " << lang);
            useWidth(width);
            setLanguage(lang);
            GameCatalogue::setHomeVisits(9);  // this visit is the tenth: the prompt shows
            runScene(HomeScene::createScene());
            expectCovers(findSprite("homebg.png"), "home background");

            // The title, at the peak of its wobble, keeps the margin from the sides and the sound switch.
            eng::Node* title = findByName("title");
            ASSERT_NE(title, nullptr);
            Box t = worldBox(title);
            const float centre = (t.minX + t.maxX) / 2;
            const float peakHalf = (t.maxX - t.minX) / 2 / title->getScaleX() * 1.05f;
            t.minX = centre - peakHalf;
            t.maxX = centre + peakHalf;
            EXPECT_TRUE(inside(t, screenInsideMargin()));
            const Box sound = worldBox(findByName("soundbutton"));
            EXPECT_LE(t.maxX, sound.minX - kScreenSideMargin + 0.5f) << "the title runs into the sound switch";
            // Its letters clear the first row of icons, whichever of the two is at the top of its wobble.
            const std::string titlePicture = pictureOf(title);
            const int lowest = lowestPaintedRow(eng::FileUtils::instance().fullPathForFilename(titlePicture));
            ASSERT_GE(lowest, 0) << titlePicture;
            const float titleScale = title->getParent()->getScale(), titleY = title->getPositionY();
            const float lettersBelowCentre = (static_cast<float>(lowest + 1) - title->getContentSize().height / 2) *
                                             titleScale;
            const Box icon = worldBox(layer<HomeScene>()->getPagesLayer()->getChildByTag(2));
            const float iconTopAtPeak = (icon.minY + icon.maxY) / 2 + (icon.maxY - icon.minY) / 2 * 1.05f;
            EXPECT_GT(titleY - lettersBelowCentre * 1.05f, icon.maxY) << titlePicture << " at its peak meets the icons";
            EXPECT_GT(titleY - lettersBelowCentre, iconTopAtPeak) << "the icons at their peak meet " << titlePicture;

            auto* prompt = layer<HomeScene>()->getReviewLayer();
            ASSERT_NE(prompt, nullptr);
            expectCovers(findSprite("shblock.png", prompt), "review shade");
            const eng::Sprite* panel = findSprite("askreviewbg.png", prompt);
            ASSERT_NE(panel, nullptr);
            expectFitsWithAllOnIt(panel, panel->getParent(), "review panel");
        }
}

TEST_F(ScreenWidthsTest, HomeIconsOnBothPagesKeepTheMarginAtTheTopOfTheirWobble) {
    for (int width : kWidths) {
        SCOPED_TRACE(width);
        useWidth(width);
        runScene(HomeScene::createScene());
        eng::Node* pages = layer<HomeScene>()->getPagesLayer();
        ASSERT_NE(pages, nullptr);
        ASSERT_EQ(pages->getChildrenCount(), 8u);
        for (eng::Node* icon : pages->getChildren()) {
            SCOPED_TRACE(icon->getTag());
            // Seen on its own page, grown about its centre to the top of the wobble, with its title label.
            const float pageOffset = visibleSize().width * static_cast<float>((icon->getTag() - 1) / 6);
            Box b = worldBox(icon);
            const float cx = (b.minX + b.maxX) / 2 - pageOffset, half = (b.maxX - b.minX) / 2 * 1.05f;
            b.minX = cx - half;
            b.maxX = cx + half;
            EXPECT_TRUE(inside(b, screenInsideMargin())) << "icon reaches the sides: " << b.minX << ".." << b.maxX;
            ASSERT_FALSE(icon->getChildren().empty());
            Box label = worldBox(icon->getChildren()[0]);
            label.minX -= pageOffset;
            label.maxX -= pageOffset;
            EXPECT_TRUE(inside(label, b)) << "its title hangs off the icon: " << label.minX << ".." << label.maxX;
        }
        // The two columns stay apart: the icons of a row do not touch.
        const Box left = worldBox(pages->getChildByTag(1)), right = worldBox(pages->getChildByTag(2));
        EXPECT_GE(right.minX - left.maxX, 40) << "the columns crowd together";
    }
}

TEST_F(ScreenWidthsTest, ReviewTextClearsTheHeaderBandWithEvenRoomAroundItAndTheButtons) {
    for (int lang : {0, 1}) {
        SCOPED_TRACE(lang);
        useWidth(1536);
        setLanguage(lang);
        GameCatalogue::setHomeVisits(9);
        runScene(HomeScene::createScene());
        eng::Node* prompt = layer<HomeScene>()->getReviewLayer();
        ASSERT_NE(prompt, nullptr);
        const Box panel = worldBox(findSprite("askreviewbg.png", prompt));
        auto labels = findAll([](eng::Node* n) { return dynamic_cast<eng::Label*>(n) != nullptr; }, prompt);
        ASSERT_EQ(labels.size(), 1u);
        const Box text = worldBox(labels[0]);
        const Box button = worldBox(findByName("go", prompt));
        EXPECT_FLOAT_EQ(worldBox(findByName("later", prompt)).minY, button.minY);
        // The header band is the top 46 units of the panel, its rim the bottom 14.
        const float above = panel.maxY - 46 - text.maxY, between = text.minY - button.maxY,
                    below = button.minY - (panel.minY + 14);
        EXPECT_GE(above, 40) << "the text is close under the header band";
        EXPECT_NEAR(above, between, 1);
        EXPECT_NEAR(above, below, 1);
    }
}

TEST_F(ScreenWidthsTest, EveryInstructionCardAndGameBackground) {
    for (int width : kWidths)
        for (int gameNo = 1; gameNo <= 8; ++gameNo) {
            SCOPED_TRACE(testing::Message() << width << " game " << gameNo);
            useWidth(width);
            runScene(GameScenes::createGameScene(gameNo));
            auto* game = layer<MiniGameScene>();
            ASSERT_NE(game, nullptr);
            const GameFrame& frame = *gameFrame(gameNo);
            if (!frame.backgrounds.empty()) {
                const eng::Sprite* bg = nullptr;
                for (const char* name : frame.backgrounds)
                    if (!bg) bg = findSprite(name, game);
                expectCovers(bg, "game background");
            }
            eng::Sprite* overlay = game->getInstructionOverlay();
            ASSERT_NE(overlay, nullptr);
            expectFitsWithAllOnIt(findSprite(frame.instructionPicture, overlay), overlay, "instruction card");
        }
}

TEST_F(ScreenWidthsTest, ResultsPanelWithBadgeAndButtons) {
    for (int width : kWidths)
        for (int gameNo : {1, 3, 7}) {
            SCOPED_TRACE(testing::Message() << width << " game " << gameNo);
            useWidth(width);
            GameCatalogue::setBestScore(gameNo, 0);
            runScene(GameOverScene::createScene(gameNo, 12345));  // a new best: the badge shows
            ASSERT_NE(findByName("newbest"), nullptr);
            expectCovers(dynamic_cast<eng::Sprite*>(findByName("background")), "results background");
            const auto* panel = dynamic_cast<eng::Sprite*>(findByName("panel"));
            ASSERT_NE(panel, nullptr);
            expectFitsWithAllOnIt(panel, panel->getParent(), "results panel");
        }
}
