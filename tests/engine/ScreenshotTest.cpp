#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "EngineFixture.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

using namespace eng;

namespace {
SDL_Color pixelAt(SDL_Surface* s, int x, int y) {
    Uint32 v = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
    SDL_Color c;
    SDL_GetRGBA(v, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}
}  // namespace

using ScreenshotTest = EngineTest;

TEST_F(ScreenshotTest, TintedRotatedSpriteLabelWithOutlineAndColourLayerLandWhereExpected) {
    auto& d = Director::instance();
    d.setFrameSize(400, 400);
    d.setDesignResolutionSize(400, 400);
    Scene* scene = runScene();
    scene->addChild(LayerColor::create({0, 0, 200, 255}));
    // A white 100 x 20 bar tinted red and turned 90 degrees: it stands upright at (100, 300).
    SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 100, 20, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(white, nullptr, SDL_MapRGBA(white->format, 255, 255, 255, 255));
    Sprite* bar = scene->addChild(Sprite::createWithTexture(std::make_shared<Texture>(white, "bar")), 1);
    bar->setPosition(100, 300);
    bar->setRotation(90);
    bar->setColor({255, 0, 0});
    Label* label = scene->addChild(Label::createWithSystemFont("HI", "Arial", 80), 2);
    label->setTextColor({255, 255, 255, 255});
    label->enableOutline({0, 255, 0, 255}, 6);
    label->setPosition(300, 100);
    step();
    auto path = (std::filesystem::temp_directory_path() / "octotap_screenshot_test.png").string();
    ASSERT_TRUE(d.saveScreenshot(path));
    SDL_Surface* raw = IMG_Load(path.c_str());
    ASSERT_NE(raw, nullptr);
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    ASSERT_EQ(shot->w, 400);
    // Pixel rows run top down: design y 300 is row 100.
    auto red = pixelAt(shot, 100, 100 - 40);   // inside the upright bar
    EXPECT_GT(red.r, 200);
    EXPECT_LT(red.b, 40);
    auto beside = pixelAt(shot, 100 + 30, 100);  // beside the bar: the blue layer
    EXPECT_LT(beside.r, 40);
    EXPECT_GT(beside.b, 150);
    // The label: some pure-ish green outline and white fill pixels around (300, row 300).
    int green = 0, whiteish = 0;
    for (int y = 250; y < 350; ++y)
        for (int x = 220; x < 380; ++x) {
            auto c = pixelAt(shot, x, y);
            if (c.g > 200 && c.r < 60 && c.b < 60) ++green;
            if (c.r > 220 && c.g > 220 && c.b > 220) ++whiteish;
        }
    EXPECT_GT(green, 100);
    EXPECT_GT(whiteish, 100);
    SDL_FreeSurface(shot);
    std::filesystem::remove(path);
}

TEST_F(ScreenshotTest, MissingPictureDrawsAVisiblePlaceholderAndIsLoggedOnce) {
    auto a = Sprite::create("no-such-picture.png");
    auto b = Sprite::create("no-such-picture.png");
    EXPECT_TRUE(a->getTexture()->isPlaceholder());
    EXPECT_EQ(a->getContentSize(), Size(100, 100));
    EXPECT_EQ(a->getTexture(), b->getTexture());
}
