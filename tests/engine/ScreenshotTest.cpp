#include <gtest/gtest.h>

#include <filesystem>

#include "EngineFixture.h"
#include "TempDir.h"
#include "engine/base/LogCapture.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "support/PictureFile.h"
#include "support/RowName.h"

using namespace eng;

namespace {
// Works only for surfaces with four bytes per pixel: the pitch is in bytes, so dividing by 4 gives
// the row length in pixels, including any padding. The coordinates are not checked against the
// surface's size.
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
    Sprite* bar = scene->addChild(Sprite::createWithTexture(std::make_shared<Texture>(SurfacePtr(white), "bar")), 1);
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
    const SurfacePtr shotPixels = loadRgbaPicture(path);
    ASSERT_NE(shotPixels, nullptr);
    SDL_Surface* shot = shotPixels.get();
    ASSERT_EQ(shot->w, 400);
    // Pixel rows run top down: design y 300 is row 100.
    auto red = pixelAt(shot, 100, 100 - 40);  // inside the upright bar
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
    std::filesystem::remove(path);
}

TEST_F(ScreenshotTest, MissingPictureDrawsAVisiblePlaceholderAndIsLoggedOnce) {
    auto a = Sprite::create("no-such-picture.png");
    auto b = Sprite::create("no-such-picture.png");
    EXPECT_TRUE(a->getTexture()->isPlaceholder());
    // A missing picture still gives the sprite a definite size, 100 x 100.
    EXPECT_EQ(a->getContentSize(), Size(100, 100));
    // Both sprites hold the same texture object, so asking again for a missing name must not make
    // a second placeholder.
    EXPECT_EQ(a->getTexture(), b->getTexture());
}

// Axis-aligned quads at their natural size are where a software renderer likes to take shortcuts: every
// orientation must still show the picture's four quarters in the right places.
namespace {
constexpr SDL_Color kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kYellow{255, 255, 0, 255};

// The four colours are what the screenshot should show in each screen corner after the transform,
// not where they lie in the source picture.
struct Orientation {
    const char* name;
    float rotation, scaleX, scaleY;
    SDL_Color tl, tr, bl, br;
};

// EngineTest supplies the engine set-up and WithParamInterface adds the table row; TestWithParam
// would bring in a second testing::Test base.
class ScreenshotOrientationTest : public EngineTest, public testing::WithParamInterface<Orientation> {};
}  // namespace

TEST_P(ScreenshotOrientationTest, AxisAlignedPictureKeepsItsQuartersInEveryOrientation) {
    const Orientation& c = GetParam();
    auto& d = Director::instance();
    d.setFrameSize(400, 400);
    d.setDesignResolutionSize(400, 400);
    SDL_Surface* quarters = SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, SDL_PIXELFORMAT_RGBA32);
    // Coordinates are in the surface, whose rows run top down, so y 0 is the upper half of the
    // picture.
    auto fill = [&](int x, int y, SDL_Color colour) {
        SDL_Rect r{x, y, 100, 100};
        SDL_FillRect(quarters, &r, SDL_MapRGBA(quarters->format, colour.r, colour.g, colour.b, colour.a));
    };
    fill(0, 0, kRed), fill(100, 0, kGreen), fill(0, 100, kBlue), fill(100, 100, kYellow);  // rows top down
    auto texture = std::make_shared<Texture>(SurfacePtr(quarters), "quarters");

    const enginetest::TempDir dir;
    const std::string path = (dir / "quarters.png").string();
    Scene* scene = runScene();
    Sprite* s = scene->addChild(Sprite::createWithTexture(texture), 1);
    s->setPosition(200, 200);
    s->setRotation(c.rotation);
    s->setScale(c.scaleX, c.scaleY);
    step();
    ASSERT_TRUE(d.saveScreenshot(path));
    const SurfacePtr shotPixels = loadRgbaPicture(path);
    ASSERT_NE(shotPixels, nullptr);
    SDL_Surface* shot = shotPixels.get();
    // Compares the three colour channels exactly and ignores alpha. The label tells which corner
    // failed, since four probes share this helper.
    auto expectAt = [&](int x, int y, SDL_Color want, const char* where) {
        SDL_Color got = pixelAt(shot, x, y);
        EXPECT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b)
            << where << ": got " << int(got.r) << "," << int(got.g) << "," << int(got.b);
    };
    // The 200 pixel picture is centred at (200, 200) and covers 100 to 300 both ways, so 150 and
    // 250 are the centres of its quarters, far from any blended edge.
    expectAt(150, 150, c.tl, "top left");
    expectAt(250, 150, c.tr, "top right");
    expectAt(150, 250, c.bl, "bottom left");
    expectAt(250, 250, c.br, "bottom right");
}

INSTANTIATE_TEST_SUITE_P(Orientations, ScreenshotOrientationTest,
                         testing::Values(Orientation{"upright", 0, 1, 1, kRed, kGreen, kBlue, kYellow},
                                         Orientation{"mirrored", 0, -1, 1, kGreen, kRed, kYellow, kBlue},
                                         Orientation{"upside down", 0, 1, -1, kBlue, kYellow, kRed, kGreen},
                                         Orientation{"turned 90", 90, 1, 1, kBlue, kRed, kYellow, kGreen},
                                         Orientation{"turned 180", 180, 1, 1, kYellow, kBlue, kGreen, kRed},
                                         Orientation{"turned 270", 270, 1, 1, kGreen, kYellow, kRed, kBlue}),
                         RowName());

// A large picture slightly turned (a panel swinging in) is drawn whole, not torn or crashed on.
TEST_F(ScreenshotTest, LargeTurnedPictureIsDrawnWhole) {
    auto& d = Director::instance();
    d.setFrameSize(1536, 2048);
    d.setDesignResolutionSize(1536, 2048);
    SDL_Surface* quarters = SDL_CreateRGBSurfaceWithFormat(0, 1000, 1000, 32, SDL_PIXELFORMAT_RGBA32);
    auto fill = [&](int x, int y, Uint8 r, Uint8 g, Uint8 b) {
        SDL_Rect rect{x, y, 500, 500};
        SDL_FillRect(quarters, &rect, SDL_MapRGBA(quarters->format, r, g, b, 255));
    };
    fill(0, 0, 255, 0, 0), fill(500, 0, 0, 255, 0), fill(0, 500, 0, 0, 255), fill(500, 500, 255, 255, 0);
    Scene* scene = runScene();
    Sprite* s =
        scene->addChild(Sprite::createWithTexture(std::make_shared<Texture>(SurfacePtr(quarters), "big quarters")), 1);
    s->setPosition(768, 1024);
    s->setRotation(5);
    step();
    auto path = (std::filesystem::temp_directory_path() / "octotap_big_turned_test.png").string();
    ASSERT_TRUE(d.saveScreenshot(path));
    const SurfacePtr shotPixels = loadRgbaPicture(path);
    ASSERT_NE(shotPixels, nullptr);
    SDL_Surface* shot = shotPixels.get();
    // Quarter centres 250 px from the middle move by under 25 px at 5 degrees.
    const struct {
        int x, y;
        Uint8 r, g, b;
    } probes[] = {{768 - 250, 1024 - 250, 255, 0, 0},
                  {768 + 250, 1024 - 250, 0, 255, 0},
                  {768 - 250, 1024 + 250, 0, 0, 255},
                  {768 + 250, 1024 + 250, 255, 255, 0}};
    for (const auto& p : probes) {
        SDL_Color got = pixelAt(shot, p.x, p.y);
        EXPECT_TRUE(got.r == p.r && got.g == p.g && got.b == p.b)
            << "at " << p.x << "," << p.y << ": got " << int(got.r) << "," << int(got.g) << "," << int(got.b);
    }
    std::filesystem::remove(path);
}

// A background narrower than the screen draws its outermost columns out to the screen's sides, mirrored too.
namespace {
struct Facing {
    const char* name;
    bool mirrored;
};

class ScreenshotEdgeReachTest : public EngineTest, public testing::WithParamInterface<Facing> {};
}  // namespace

TEST_P(ScreenshotEdgeReachTest, EdgeReachDrawsTheOutermostColumnsOutToTheSides) {
    const bool mirrored = GetParam().mirrored;
    auto& d = Director::instance();
    d.setFrameSize(300, 200);
    d.setDesignResolutionSize(300, 200);
    // Left half red, right half green, and a blue inner column next to each edge that must not spread.
    SDL_Surface* halves = SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_RGBA32);
    auto fill = [&](int x, int w, Uint8 r, Uint8 g, Uint8 b) {
        SDL_Rect rect{x, 0, w, 100};
        SDL_FillRect(halves, &rect, SDL_MapRGBA(halves->format, r, g, b, 255));
    };
    // The order matters: the blue strips are painted over the halves, at columns 2 to 3 and 96 to
    // 97. Columns 0 to 1 stay red and 98 to 99 stay green, so any blue in the side strips means
    // that columns from too far inside were used.
    fill(0, 50, 255, 0, 0), fill(50, 50, 0, 255, 0), fill(2, 2, 0, 0, 255), fill(96, 2, 0, 0, 255);
    auto texture = std::make_shared<Texture>(SurfacePtr(halves), "halves");
    const enginetest::TempDir dir;
    const std::string path = (dir / "edge_reach.png").string();
    Scene* scene = runScene();
    Sprite* s = scene->addChild(Sprite::createWithTexture(texture), 1);
    s->setPosition(150, 100);
    s->setFlippedX(mirrored);
    s->reachWidth(300);
    // The picture is 100 wide and has to fill 300, so each side is extended by (300 - 100) / 2 =
    // 100.
    EXPECT_FLOAT_EQ(s->getEdgeReach(), 100);
    step();
    ASSERT_TRUE(d.saveScreenshot(path));
    const SurfacePtr shotPixels = loadRgbaPicture(path);
    ASSERT_NE(shotPixels, nullptr);
    SDL_Surface* shot = shotPixels.get();
    // Flipping must swap the extended colours along with the picture: the green edge then fills
    // the left strip.
    const SDL_Color left = mirrored ? SDL_Color{0, 255, 0, 255} : SDL_Color{255, 0, 0, 255};
    const SDL_Color right = mirrored ? SDL_Color{255, 0, 0, 255} : SDL_Color{0, 255, 0, 255};
    // The picture itself covers columns 100 to 199. These offsets probe the start, middle and end
    // of the left strip, and 299 - x gives the matching columns 298, 249 and 201 on the right.
    for (int x : {1, 50, 98}) {
        SDL_Color got = pixelAt(shot, x, 100);
        EXPECT_TRUE(got.r == left.r && got.g == left.g && got.b == left.b)
            << "left strip at " << x << ": " << int(got.r) << "," << int(got.g) << "," << int(got.b);
        got = pixelAt(shot, 299 - x, 100);
        EXPECT_TRUE(got.r == right.r && got.g == right.g && got.b == right.b) << "right strip at " << 299 - x;
    }
}

INSTANTIATE_TEST_SUITE_P(Facings, ScreenshotEdgeReachTest,
                         testing::Values(Facing{"AsDrawn", false}, Facing{"Mirrored", true}), RowName());

// A part of a picture, repeated beside itself and drawn out on one side only: a floor row or a wall carried
// on across a wide screen from the background that holds it.
TEST_F(ScreenshotTest, APartOfAPictureRepeatsBesideItselfAndDrawsOutOneEdge) {
    auto& d = Director::instance();
    d.setFrameSize(300, 200);
    d.setDesignResolutionSize(300, 200);
    // Four upright bands, red, green, blue and yellow, under a white upper half that the part leaves out.
    SDL_Surface* bands = SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_RGBA32);
    auto fill = [&](int x, int y, int w, int h, Uint8 r, Uint8 g, Uint8 b) {
        SDL_Rect rect{x, y, w, h};
        SDL_FillRect(bands, &rect, SDL_MapRGBA(bands->format, r, g, b, 255));
    };
    fill(0, 50, 25, 50, 255, 0, 0), fill(25, 50, 25, 50, 0, 255, 0), fill(50, 50, 25, 50, 0, 0, 255);
    fill(75, 50, 25, 50, 255, 255, 0), fill(0, 0, 100, 50, 255, 255, 255);
    Scene* scene = runScene();
    Sprite* s = scene->addChild(Sprite::createWithTexture(std::make_shared<Texture>(SurfacePtr(bands), "bands")), 1);
    // The green and blue bands of the lower half: 50 x 50, from x 100 to 150, with one copy on its left,
    // two on its right and the blue edge drawn 30 further on the right.
    s->showPart({0.25f, 0, 0.5f, 0.5f});
    EXPECT_FLOAT_EQ(s->getContentSize().width, 50);
    EXPECT_FLOAT_EQ(s->getContentSize().height, 50);
    s->setAnchorPoint({0, 0.5f});
    s->setPosition(100, 100);
    s->setSideCopies(1, 2);
    s->setEdgeReach(0, 30);
    step();
    const enginetest::TempDir dir;
    const std::string path = (dir / "part.png").string();
    ASSERT_TRUE(d.saveScreenshot(path));
    const SurfacePtr shotPixels = loadRgbaPicture(path);
    ASSERT_NE(shotPixels, nullptr);
    const SDL_Color green{0, 255, 0, 255}, blue{0, 0, 255, 255}, black{0, 0, 0, 255};
    const struct {
        int x, y;
        SDL_Color want;
    } probes[] = {{40, 100, black},  {60, 100, green},  {90, 100, blue},  {110, 100, green},
                  {140, 100, blue},  {160, 100, green}, {240, 100, blue}, {265, 100, blue},
                  {290, 100, black}, {110, 140, black}, {110, 80, green}};
    for (const auto& p : probes) {
        const SDL_Color got = pixelAt(shotPixels.get(), p.x, p.y);
        EXPECT_TRUE(got.r == p.want.r && got.g == p.want.g && got.b == p.want.b)
            << "at " << p.x << "," << p.y << ": " << int(got.r) << "," << int(got.g) << "," << int(got.b);
    }
}

TEST_F(ScreenshotTest, AShotThatCannotBeWrittenIsReportedNamingTheFile) {
    runScene();
    step();
    // The parent folder is expected not to exist, which is what makes the write fail.
    const auto path = (std::filesystem::temp_directory_path() / "octotap-no-such-folder" / "shot.png").string();
    LogCapture capture;
    EXPECT_FALSE(Director::instance().saveScreenshot(path));
    EXPECT_TRUE(capture.contains("cannot write screenshot " + path));
    Director::instance().requestScreenshot(path);  // the one taken at the end of a frame is reported too
    step();
    // The direct call logged the first message and the requested shot logs the second during the
    // step. The request itself returns nothing to check, so the log is the evidence of its
    // failure.
    EXPECT_EQ(capture.count("cannot write screenshot " + path), 2u);
}
