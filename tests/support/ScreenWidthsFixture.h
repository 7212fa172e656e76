#pragma once
// Screens from a tall phone to a wide window: where a node lands on the screen, and the checks that a
// background covers the whole visible area and that a card or panel, with everything on it, keeps inside.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "common/ScreenFit.h"
#include "engine/scene/Menu.h"
#include "engine/text/Label.h"
#include "support/GameTestFixture.h"
#include "support/PictureFile.h"

namespace octotap {

/// The narrowest phone (21:9) and a 16:9 window, at the fixed visible height of 2048.
struct ScreenWidth {
    const char* name;
    int width;
};
inline constexpr ScreenWidth kScreenWidths[] = {{"Phone", 877}, {"Window", 3641}};

struct Box {
    float minX, minY, maxX, maxY;
};

/// Where a node's content rectangle, widened by `reach` on the left and right, lands on the screen.
inline Box worldBox(const eng::Node* n, float reach = 0) {
    const eng::Size s = n->getContentSize();
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (eng::Vec2 c : {eng::Vec2{-reach, 0}, eng::Vec2{s.width + reach, 0}, eng::Vec2{-reach, s.height},
                        eng::Vec2{s.width + reach, s.height}}) {
        const eng::Vec2 p = n->convertToWorldSpace(c);
        b = {std::min(b.minX, p.x), std::min(b.minY, p.y), std::max(b.maxX, p.x), std::max(b.maxY, p.y)};
    }
    return b;
}

inline bool inside(const Box& in, const Box& out, float slack = 0.5f) {
    return in.minX >= out.minX - slack && in.maxX <= out.maxX + slack && in.minY >= out.minY - slack &&
           in.maxY <= out.maxY + slack;
}

/// The largest step, in summed RGB levels, between a pixel of the picture's outermost columns and the median
/// of the 31 around it in its column: a wide window draws those columns out, so a star or any other small
/// detail on them becomes a line across the screen. A gradient or a hill's edge steps by a few levels.
inline int edgeColumnSpike(const std::string& path) {
    const eng::SurfacePtr rgb = loadRgbaPicture(path);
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
    return worst;
}

/// Each test chooses its width; the checks below report what of the screen is at fault.
class ScreenWidthsFixture : public GameTestFixture {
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
        EXPECT_TRUE(inside(p, screenInsideMargin()))
            << what << " reaches the screen's sides: " << p.minX << ".." << p.maxX;
        auto onIt = findAll(
            [&](eng::Node* n) {
                return n != picture &&
                       (dynamic_cast<eng::Label*>(n) || dynamic_cast<eng::MenuItemImage*>(n) || !pictureOf(n).empty());
            },
            group);
        EXPECT_FALSE(onIt.empty()) << what;
        for (eng::Node* n : onIt) {
            const Box b = worldBox(n);
            EXPECT_TRUE(inside(b, p)) << what << ": " << n->getName() << pictureOf(n) << " hangs off it (" << b.minX
                                      << ".." << b.maxX << ", " << b.minY << ".." << b.maxY << ")";
        }
    }
};

/// A row of a test over screen widths: its width, and a language or a game where the test takes one.
struct WidthRow {
    std::string name;
    int width;
    int value;
};

/// Every width with every value, named after both ("PhoneChinese", "WindowStickHeroGameScene").
inline std::vector<WidthRow> atEveryWidth(const std::vector<std::pair<std::string, int>>& values) {
    std::vector<WidthRow> rows;
    for (const ScreenWidth& w : kScreenWidths)
        for (const auto& [name, value] : values) rows.push_back({w.name + name, w.width, value});
    return rows;
}

}  // namespace octotap
