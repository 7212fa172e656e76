// Labels are rasterised at the output's pixel scale: crisp and no bigger than the screen shows them, the same
// size in design units in any window, and rasterised again when the window's scale changes.
#include <gtest/gtest.h>

#include <cmath>

#include "EngineFixture.h"
#include "engine/render/Texture.h"
#include "engine/text/Label.h"
#include "support/RowName.h"

using namespace eng;

namespace {

using LabelTest = EngineTest;

std::unique_ptr<Label> scoreLabel() {
    auto label = Label::createWithSystemFont("128", "Arial", 200);
    label->enableOutline(Color4B{164, 57, 57, 255}, 4);
    return label;
}

struct OutputScale {
    const char* name;
    int widthPx, heightPx;
    float scale;
};

class LabelScaleTest : public EngineTest, public testing::WithParamInterface<OutputScale> {};

TEST_P(LabelScaleTest, TexturePixelsFollowTheOutputScaleAndTheSizeInUnitsStays) {
    const OutputScale& row = GetParam();
    auto atDesign = scoreLabel();
    const Size designSize = atDesign->getContentSize();
    ASSERT_GT(designSize.height, 150);
    ASSERT_EQ(atDesign->getTexture()->pixelHeight(), static_cast<int>(designSize.height))
        << "at the design size a unit is a pixel, as before";

    Director::instance().setFrameSize(row.widthPx, row.heightPx);
    EXPECT_FLOAT_EQ(Label::rasterScale(), row.scale);
    auto label = scoreLabel();
    const Size size = label->getContentSize();
    const Texture* tex = label->getTexture();
    // Font sizes are whole pixels, so the text comes out a pixel or two off the exact ratio.
    EXPECT_NEAR(tex->pixelHeight(), designSize.height * row.scale, 3);
    EXPECT_NEAR(tex->pixelWidth(), designSize.width * row.scale, 3 + 3 * row.scale);
    EXPECT_NEAR(size.height, designSize.height, 3 / row.scale);
    EXPECT_NEAR(size.width, designSize.width, 4 / row.scale);
}

INSTANTIATE_TEST_SUITE_P(Windows, LabelScaleTest,
                         testing::Values(OutputScale{"half-size window", 768, 1024, 0.5f},
                                         OutputScale{"small phone", 390, 844, 844.0f / 2048},
                                         OutputScale{"double density", 3072, 4096, 2.0f}),
                         RowName());

TEST_F(LabelTest, AWindowResizedToAnotherScaleRasterisesTheLabelAgain) {
    Scene* scene = runScene();
    Label* label = scene->addChild(scoreLabel());
    step();
    const int designHeight = label->getTexture()->pixelHeight();
    const Texture* first = label->getTexture();
    step();
    EXPECT_EQ(label->getTexture(), first) << "nothing changed: no new texture";

    Director::instance().setFrameSize(768, 1024);
    step();
    EXPECT_NEAR(label->getTexture()->pixelHeight(), designHeight / 2.0, 2);

    Director::instance().setFrameSize(1536, 2048);
    step();
    EXPECT_EQ(label->getTexture()->pixelHeight(), designHeight);
}

}  // namespace
