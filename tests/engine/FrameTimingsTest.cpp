// Every part of a frame's work is in its timings: building a scene at its fade's middle in the step that
// builds it, making a new scene's textures on the fade's black frames in a phase of their own; a frame drawn
// after several steps holds them all, one drawn without a step none, and each step is seen on its own.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "EngineFixture.h"
#include "engine/platform/FixedStepClock.h"
#include "engine/platform/WindowPass.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

using namespace eng;

namespace {

double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

struct Seen {
    std::vector<FrameTimings> steps, frames;
    Seen() {
        Director::instance().setStepObserver([this](const FrameTimings& t) { steps.push_back(t); });
        Director::instance().setFrameObserver([this](const FrameTimings& t) { frames.push_back(t); });
    }
};

}  // namespace

using FrameTimingsTest = EngineTest;

TEST_F(FrameTimingsTest, BuildingAScenesAtTheFadesMiddleIsTimedInTheStepThatBuildsIt) {
    auto& d = Director::instance();
    runScene();
    Seen seen;
    double buildMs = 0;
    size_t builtInStep = 0;
    d.replaceSceneWhenReady(
        [&] {
            const auto t0 = std::chrono::steady_clock::now();
            auto scene = Scene::create();
            while (msSince(t0) < 3) {}  // a scene that takes a while to build
            buildMs = msSince(t0);
            builtInStep = seen.steps.size();  // the step running now, seen once it ends
            return scene;
        },
        0.2f, [] { return true; });
    step(30);
    ASSERT_FALSE(d.isInTransition());
    ASSERT_GT(buildMs, 0) << "the scene was built";
    ASSERT_EQ(seen.steps.size(), 30u);
    ASSERT_EQ(seen.frames.size(), 30u);
    EXPECT_GE(seen.steps[builtInStep].sceneBuild, buildMs);
    EXPECT_GE(seen.steps[builtInStep].step(), buildMs);
    EXPECT_GE(seen.frames[builtInStep].total(), buildMs) << "the frame of that step holds it";
    EXPECT_EQ(seen.frames[builtInStep].sceneBuild, seen.steps[builtInStep].sceneBuild);
}

TEST_F(FrameTimingsTest, ANewScenesTexturesAreTimedOnTheFramesThatMakeThem) {
    auto& d = Director::instance();
    SurfacePtr target = makeRgbaSurface(64, 64);
    RendererPtr renderer(SDL_CreateSoftwareRenderer(target.get()));
    ASSERT_TRUE(renderer);
    d.setFrameSize(64, 64);
    d.setRenderer(renderer.get());
    runScene();
    step(2);
    SurfacePtr pixels = makeRgbaSurface(1024, 1024);
    SDL_FillRect(pixels.get(), nullptr, SDL_MapRGBA(pixels->format, 200, 100, 50, 255));
    auto picture = std::make_shared<Texture>(std::move(pixels), "large");
    auto scene = Scene::create();
    scene->addChild(Sprite::createWithTexture(picture))->setPosition(30, 30);
    d.replaceScene(std::move(scene), 0.2f);

    int framesMaking = 0;
    for (int frame = 1; frame <= 40; ++frame) {
        SCOPED_TRACE(frame);
        const bool madeBefore = picture->hasDeviceTexture(renderer.get());
        step();
        const FrameTimings& t = d.lastFrameTimings();
        if (picture->hasDeviceTexture(renderer.get()) && !madeBefore) {
            ++framesMaking;
            EXPECT_GT(t.textures, 0);
        }
        if (!d.isInTransition()) {
            EXPECT_EQ(t.textures, 0) << "no fade, no textures to make for it";
        }
        EXPECT_GT(t.raster, 0);
    }
    EXPECT_EQ(framesMaking, 1) << "the large picture's texture is made once";
    d.reset();
    TextureCache::instance().releaseDeviceTextures();
}

TEST_F(FrameTimingsTest, AWindowsFrameHoldsTheStepsSinceTheFrameBeforeAndEachStepIsSeenOnItsOwn) {
    auto& d = Director::instance();
    runScene();
    Seen seen;
    WindowPass pass;
    auto stepGame = [&d](long long) {
        d.stepGame(static_cast<float>(FixedStepClock::kStep));
        return true;
    };
    (void)pass.run(d, 0, stepGame);  // the first pass shows the first frame, before any step
    const WindowPass::Result two = pass.run(d, 2.5 * FixedStepClock::kStep, stepGame);
    pass.requestPresent();  // a window exposed again
    const WindowPass::Result none = pass.run(d, 0, stepGame);
    const WindowPass::Result one = pass.run(d, FixedStepClock::kStep, stepGame);
    ASSERT_EQ(two.steps, 2);
    ASSERT_EQ(none.steps, 0);
    ASSERT_EQ(one.steps, 1);
    ASSERT_EQ(seen.steps.size(), 3u);
    ASSERT_EQ(seen.frames.size(), 4u);

    EXPECT_EQ(seen.frames[0].steps, 0);
    EXPECT_EQ(seen.frames[1].steps, 2);
    EXPECT_EQ(seen.frames[1].input, seen.steps[0].input + seen.steps[1].input);
    EXPECT_EQ(seen.frames[1].physics, seen.steps[0].physics + seen.steps[1].physics);
    EXPECT_NEAR(seen.frames[1].step(), seen.steps[0].step() + seen.steps[1].step(), 1e-9);  // summed apart
    EXPECT_EQ(seen.frames[2].steps, 0);
    EXPECT_EQ(seen.frames[2].step(), 0) << "a frame without a new step repeats no step's phases";
    EXPECT_GT(seen.frames[2].drawList, 0);
    EXPECT_EQ(seen.frames[3].steps, 1);
    EXPECT_EQ(seen.frames[3].step(), seen.steps[2].step());
    for (const FrameTimings& s : seen.steps) {
        EXPECT_EQ(s.steps, 1);
        EXPECT_EQ(s.draw(), 0) << "a step draws nothing";
    }
}
