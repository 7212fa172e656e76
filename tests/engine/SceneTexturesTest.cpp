// When and at what size pictures reach the window's renderer: a new scene's textures are made on the black
// frames of its fade, as many a frame as the texture budget says fit, never in the frame that first shows it; a large
// picture from a file is decoded and kept at the detail the screen shows it at, and read finer from its
// file when it is shown larger. A software renderer stands in for the window's.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "EngineFixture.h"
#include "TempDir.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/store/FileUtils.h"

using namespace eng;

namespace {

// A software renderer drawing into a surface of the frame's size, as the display's.
struct Display {
    SurfacePtr target;
    RendererPtr renderer;
    Display(int w, int h) : target(makeRgbaSurface(w, h)), renderer(SDL_CreateSoftwareRenderer(target.get())) {
        Director::instance().setFrameSize(w, h);
        Director::instance().setRenderer(renderer.get());
    }
    ~Display() {
        Director::instance().reset();
        TextureCache::instance().releaseDeviceTextures();
    }
    [[nodiscard]] SDL_Color at(int x, int y) const {
        const auto* p = static_cast<const Uint8*>(target->pixels) + y * target->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
};

std::shared_ptr<Texture> solidPicture(int w, int h, const char* name) {
    SurfacePtr s = makeRgbaSurface(w, h);
    SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 200, 100, 50, 255));
    return std::make_shared<Texture>(std::move(s), name);
}

bool draws(const DrawList& list, const std::vector<std::shared_ptr<Texture>>& pictures) {
    for (const DrawBatch& b : list.batches())
        for (const auto& p : pictures)
            if (b.texture == p.get()) return true;
    return false;
}

}  // namespace

using SceneTexturesTest = EngineTest;

TEST_F(SceneTexturesTest, ANewScenesTexturesAreMadeOnBlackFramesBeforeItIsFirstShown) {
    // Three pictures of a million texels each, then four small ones. The texture budget's clock moves only
    // as textures are made, `msPerTexture` each, so a black frame's other work takes no time: the first
    // black frame makes one large picture (the start budget), and what it took sets what the next may make.
    struct Row {
        const char* name;
        bool window, builtAtMiddle;
        double msPerTexture;
        std::vector<long> madeEachFrame;  // textures made, in each frame that made any
        int fadeFrames;                   // from the request to the end of the fade
    } rows[] = {
        // 2 ms a million texels: the ceiling's four million fit in the second black frame, all the rest.
        {"window, fast making, scene built before the fade", true, false, 2, {1, 6}, 12 + 1},
        // After the frame that builds the scene, which makes none.
        {"window, fast making, scene built at the fade's middle", true, true, 2, {1, 6}, 12 + 2},
        // 40 ms a million texels: 0.4 million fit, one large picture a frame, then the small ones together.
        {"window, slow making, scene built before the fade", true, false, 40, {1, 1, 1, 4}, 12 + 3},
        {"window, slow making, scene built at the fade's middle", true, true, 40, {1, 1, 1, 4}, 12 + 4},
        {"headless, scene built before the fade", false, false, 2, {}, 12},
        {"headless, scene built at the fade's middle", false, true, 2, {}, 12},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto& d = Director::instance();
        d.reset();
        std::unique_ptr<Display> display;
        if (row.window) display = std::make_unique<Display>(64, 64);
        runScene();
        // The white picture the fade's black is drawn with is made before, so that only the scene's count.
        if (row.window) (void)TextureCache::instance().white()->sdlTexture(d.getRenderer());
        d.setTextureBudgetClock(
            [&row] { return static_cast<double>(Texture::deviceTexturesMade()) * row.msPerTexture; });
        std::vector<std::shared_ptr<Texture>> all;
        const int side = 1024;
        static_assert(long{side} * side == TextureBudget::kStartTexels);
        for (int i = 0; i < 3; ++i) all.push_back(solidPicture(side, side, "large"));
        for (int i = 0; i < 4; ++i) all.push_back(solidPicture(8, 8, "small"));
        auto build = [&all] {
            auto scene = Scene::create();
            for (const auto& p : all) scene->addChild(Sprite::createWithTexture(p))->setPosition(300, 300);
            return scene;
        };
        if (row.builtAtMiddle)
            d.replaceSceneWhenReady(build, 0.2f, [] { return true; });
        else
            d.replaceScene(build(), 0.2f);

        int frames = 0, firstShown = 0;
        std::vector<long> madeEachFrame;
        while (d.isInTransition() && frames < 100) {
            const long madeBefore = Texture::deviceTexturesMade();
            step();
            ++frames;
            const long made = Texture::deviceTexturesMade() - madeBefore;
            if (made > 0) madeEachFrame.push_back(made);
            const bool shown = draws(d.drawList(), all);
            if (shown && !firstShown) firstShown = frames;
            if (shown) {
                EXPECT_EQ(made, 0) << "frame " << frames << " shows the scene and makes its textures";
            }
        }
        EXPECT_EQ(madeEachFrame, row.madeEachFrame);
        EXPECT_EQ(frames, row.fadeFrames);
        EXPECT_GT(firstShown, 0) << "the new scene brightens from black";
        for (const auto& p : all) EXPECT_EQ(p->hasDeviceTexture(d.getRenderer()), row.window);
    }
}

TEST_F(SceneTexturesTest, ALargePictureFromAFileIsKeptAtTheDetailTheScreenShowsItAt) {
    // A red ramp across a 1024 x 1024 picture, which the display shows 256 pixels wide: each screen pixel
    // is the mean of four of its columns.
    enginetest::TempDir dir;
    {
        SurfacePtr ramp(SDL_CreateRGBSurfaceWithFormat(0, 1024, 1024, 24, SDL_PIXELFORMAT_RGB24));
        for (int y = 0; y < 1024; ++y)
            for (int x = 0; x < 1024; ++x) {
                auto* p = static_cast<Uint8*>(ramp->pixels) + y * ramp->pitch + x * 3;
                p[0] = static_cast<Uint8>(x / 4), p[1] = 60, p[2] = static_cast<Uint8>(x % 4 * 40);
            }
        ASSERT_EQ(IMG_SavePNG(ramp.get(), (dir / "ramp.png").string().c_str()), 0);
    }
    FileUtils::instance().addSearchPath(dir.path().string());
    auto& cache = TextureCache::instance();
    cache.removeAll();
    auto& d = Director::instance();
    Display display(384, 512);  // a quarter of the 1536 x 2048 design
    Scene* scene = runScene();
    const long mainThreadDecodes = cache.mainThreadDecodes();
    cache.prefetch({"ramp.png"});  // decoded on a worker, for the display
    Sprite* sprite = scene->addChild(Sprite::create("ramp.png"));
    sprite->setPosition(768, 1024);
    Texture& picture = *sprite->getTexture();
    ASSERT_NE(picture.surface(), nullptr);
    EXPECT_EQ(picture.surface()->w, 256) << "kept in memory as a sixteenth of its pixels";
    EXPECT_EQ(cache.mainThreadDecodes(), mainThreadDecodes);
    auto texelsWide = [&] {
        int w = 0;
        SDL_QueryTexture(picture.sdlTexture(d.getRenderer(), 0), nullptr, nullptr, &w, nullptr);
        return w;
    };

    step();
    EXPECT_EQ(texelsWide(), 256);
    EXPECT_EQ(picture.surface(), nullptr) << "its pixels live on the renderer only";
    for (int i : {0, 37, 128, 255}) {
        const SDL_Color c = display.at(64 + i, 256);
        EXPECT_NEAR(c.r, i, 1) << "screen column " << i;
        EXPECT_NEAR(c.b, 60, 1) << "the mean of 0, 40, 80, 120";
    }

    struct Row {
        const char* name;
        std::function<void()> change;
        int texelsWide;
        bool madeAgain;
    } rows[] = {
        {"shown twice as large: made again, finer, from the file", [&] { sprite->setScale(2); }, 512, true},
        {"back to its own size: the finer texture stays", [&] { sprite->setScale(1); }, 512, false},
        {"a window of the design's size: its own pixels", [&] { d.setFrameSize(1536, 2048); }, 1024, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.change();
        const long before = Texture::deviceTexturesMade();
        step();
        EXPECT_EQ(Texture::deviceTexturesMade() - before, row.madeAgain ? 1 : 0);
        EXPECT_EQ(texelsWide(), row.texelsWide);
    }
    EXPECT_EQ(picture.pixelWidth(), 1024) << "its size in the scene is its own";
}
