// A label drawn from glyphs looks as the same label rasterised whole, rasterises no glyph again as its text
// changes, and follows the output's pixel scale as a rasterised label does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "EngineFixture.h"
#include "TempDir.h"
#include "engine/render/Texture.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/Label.h"
#include "support/PictureFile.h"
#include "support/RowName.h"

using namespace eng;

namespace {

struct LabelStyle {
    float size = 200;
    float outline = 4;
    Color4B fill = Color4B::WHITE;
    Color4B ring{164, 57, 57, 255};
};

std::unique_ptr<Label> makeLabel(const std::string& text, const LabelStyle& style, bool fromGlyphs) {
    auto label = Label::createWithSystemFont(text, "Arial", style.size);
    label->setTextColor(style.fill);
    if (style.outline > 0) label->enableOutline(style.ring, style.outline);
    label->setDrawnFromGlyphs(fromGlyphs);
    // Whole output pixels at the bottom-left, so both labels meet the pixel grid alike.
    label->setAnchorPoint({0, 0});
    return label;
}

SurfacePtr screenshot() {
    // A folder of this process's own: the test's rows run side by side, each in a process of its own.
    const enginetest::TempDir dir;
    const std::string path = (dir / "shot.png").string();
    if (!Director::instance().saveScreenshot(path)) return nullptr;
    return loadRgbaPicture(path);
}

int channelDifference(const SDL_Surface* shot, int ax, int ay, int bx, int by) {
    const auto* a = static_cast<const Uint8*>(shot->pixels) + ay * shot->pitch + ax * 4;
    const auto* b = static_cast<const Uint8*>(shot->pixels) + by * shot->pitch + bx * 4;
    int most = 0;
    for (int c = 0; c < 4; ++c) most = std::max(most, std::abs(a[c] - b[c]));
    return most;
}

struct Comparison {
    long pixels = 0;     // in the label's rectangle
    long differing = 0;  // in any channel, by any amount
    long inked = 0;      // pixels of the rasterised label that differ from the background
};

struct GlyphRow {
    const char* name;
    const char* text;
    LabelStyle style;
    int frameWidth, frameHeight;  // the output; the design stays 1536 x 2048
};

class GlyphLabelLooksTest : public EngineTest, public testing::WithParamInterface<GlyphRow> {};

// Both labels are drawn on an opaque grey in the same shot, one above the other, and compared pixel by pixel.
// A glyph's cell holds it exactly as the whole label's line paints it (outline ring, then fill, in the same
// compositing), at the place the font engine gives it, kerning included, so the two match to the pixel except
// where two glyphs' cells overlap: there a glyph's ring lies over its neighbour's edge drawn quad over quad,
// where the whole label paints every ring before any fill. That touches a few pixels between glyphs whose
// outlines reach each other (21 of 90,024 in the thick-outlined row); a glyph one pixel off its place changes
// thousands (4,406 of 66,240 in the kerned row when kerning was rounded glyph by glyph), so a thousandth of
// the label's pixels is the bound.
constexpr double kMostDifferingShare = 0.001;

TEST_P(GlyphLabelLooksTest, MatchesTheLabelRasterisedWhole) {
    const GlyphRow& row = GetParam();
    auto& d = Director::instance();
    d.setFrameSize(row.frameWidth, row.frameHeight);
    Scene* scene = runScene();
    scene->addChild(LayerColor::create({90, 120, 140, 255}));
    Label* whole = scene->addChild(makeLabel(row.text, row.style, false), 1);
    Label* glyphs = scene->addChild(makeLabel(row.text, row.style, true), 1);
    whole->setPosition(64, 1200);
    glyphs->setPosition(64, 400);
    step();
    ASSERT_TRUE(glyphs->isDrawnFromGlyphs());
    ASSERT_FALSE(whole->isDrawnFromGlyphs());
    ASSERT_NE(whole->getTexture(), nullptr);
    EXPECT_EQ(glyphs->getContentSize().width, whole->getContentSize().width);
    EXPECT_EQ(glyphs->getContentSize().height, whole->getContentSize().height);

    const SurfacePtr shot = screenshot();
    ASSERT_NE(shot, nullptr);
    const float scale = Label::rasterScale();
    const int w = whole->getTexture()->pixelWidth();
    const int h = whole->getTexture()->pixelHeight();
    const int left = static_cast<int>(64 * scale);
    const int wholeTop = shot->h - static_cast<int>(1200 * scale) - h;
    const int glyphsTop = shot->h - static_cast<int>(400 * scale) - h;
    ASSERT_GE(wholeTop, 0);
    ASSERT_LE(left + w, shot->w);
    Comparison c;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            ++c.pixels;
            if (channelDifference(shot.get(), left + x, wholeTop + y, left + x, glyphsTop + y) > 0) ++c.differing;
            if (channelDifference(shot.get(), left + x, wholeTop + y, 0, wholeTop) > 25) ++c.inked;
        }
    EXPECT_GT(c.inked, c.pixels / 10) << "the text is drawn at all";
    EXPECT_LE(static_cast<double>(c.differing), kMostDifferingShare * static_cast<double>(c.pixels))
        << c.differing << " of " << c.pixels << " pixels differ";
}

INSTANTIATE_TEST_SUITE_P(
    Labels, GlyphLabelLooksTest,
    testing::Values(GlyphRow{"score_digits", "1234567890", {}, 1536, 2048},
                    GlyphRow{"score_in_a_half_size_window", "907", {}, 768, 1024},
                    GlyphRow{"plain_negative_number", "-38", {60, 0}, 1536, 2048},
                    GlyphRow{"red_on_a_double_density_screen", "+15", {100, 6, {229, 0, 79, 255}}, 3072, 4096},
                    GlyphRow{"kerned_words", "AVA Wave 7", {100, 4}, 1536, 2048},
                    GlyphRow{"chinese_in_the_fallback_face", "分数 12", {80, 4}, 1536, 2048}),
    RowName());

using GlyphLabelTest = EngineTest;

TEST_F(GlyphLabelTest, AScoreThatChangesRasterisesNoGlyphAfterItsFirst) {
    Scene* scene = runScene();
    Label* score = scene->addChild(makeLabel("0", {}, true));
    step();
    const long afterFirst = GlyphAtlas::glyphsRasterised();
    Label* another = scene->addChild(makeLabel("77", {}, true));
    for (int value = 1; value <= 120; ++value) {
        score->setString(std::to_string(value * 37));
        step();
        EXPECT_EQ(score->getTexture(), nullptr) << "no picture of the whole text";
    }
    another->setString("-1");  // a character the score had not shown
    step();
    EXPECT_EQ(GlyphAtlas::glyphsRasterised(), afterFirst + 1)
        << "every digit rasterised once, shared by both labels; only '-' is new";
    EXPECT_EQ(score->getString(), "4440");
}

TEST_F(GlyphLabelTest, FollowsThePixelScaleAndKeepsItsSizeInUnits) {
    Scene* scene = runScene();
    Label* score = scene->addChild(makeLabel("2048", {}, true));
    step();
    const Size atDesign = score->getContentSize();
    ASSERT_GT(atDesign.height, 150);

    Director::instance().setFrameSize(768, 1024);
    const long before = GlyphAtlas::glyphsRasterised();
    step();
    const Size halfSize = score->getContentSize();
    EXPECT_NEAR(halfSize.width, atDesign.width, 4);
    EXPECT_NEAR(halfSize.height, atDesign.height, 4);
    EXPECT_GT(GlyphAtlas::glyphsRasterised(), before) << "glyphs made anew at the window's pixel scale";
    auto half = Label::createWithSystemFont("2048", "Arial", 200);
    half->enableOutline(Color4B{164, 57, 57, 255}, 4);
    EXPECT_EQ(halfSize.height, half->getContentSize().height) << "as high as the label rasterised at that scale";

    const long atHalf = GlyphAtlas::glyphsRasterised();
    Director::instance().setFrameSize(1536, 2048);
    step();
    EXPECT_EQ(score->getContentSize().height, atDesign.height);
    EXPECT_EQ(GlyphAtlas::glyphsRasterised(), atHalf) << "the design scale's glyphs were kept";
}

TEST_F(GlyphLabelTest, TextOfSeveralLinesIsStillRasterisedWhole) {
    Scene* scene = runScene();
    Label* label = scene->addChild(makeLabel("12\n34", {}, true));
    step();
    EXPECT_FALSE(label->isDrawnFromGlyphs());
    ASSERT_NE(label->getTexture(), nullptr);
    label->setString("1234");
    step();
    EXPECT_TRUE(label->isDrawnFromGlyphs());
    EXPECT_EQ(label->getTexture(), nullptr);
}

}  // namespace
