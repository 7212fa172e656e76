// The engine's own costs at scale, each against the bare library call it wraps where there is one.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/store/FileUtils.h"
#include "engine/store/UserDefault.h"
#include "engine/text/TextRasterizer.h"

namespace {

constexpr int kSprites = 2000;
constexpr int kActions = 10000;
constexpr const char* kPicture = "pagedot.png";  // 40 x 40
constexpr float kSpriteScale = 0.2f;             // 8 x 8 pixels on screen: the fill stays small

struct Placement {
    float x, y, degrees;
};

std::vector<Placement> placements() {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(0, 1536), y(0, 2048), r(1, 359);
    std::vector<Placement> out(kSprites);
    for (auto& p : out) p = {x(rng), y(rng), r(rng)};
    return out;
}

void setUpEngine() {
    static bool done = false;
    if (done) return;
    done = true;
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    SDL_Init(SDL_INIT_VIDEO);
    eng::FileUtils::instance().setAssetRoot(OCTOTAP_SOURCE_ASSETS);
    eng::FileUtils::instance().addSearchPath("res");
}

/// A running scene of kSprites rotated sprites of one picture.
void runSpriteScene() {
    auto& d = eng::Director::instance();
    d.reset();
    d.setFrameSize(1536, 2048);
    d.setDesignResolutionSize(1536, 2048);
    auto scene = eng::Scene::create();
    for (const Placement& p : placements()) {
        auto s = eng::Sprite::create(kPicture);
        s->setPosition(p.x, p.y);
        s->setRotation(p.degrees);
        s->setScale(kSpriteScale);
        scene->addChild(std::move(s));
    }
    d.runWithScene(std::move(scene));
    d.drawFrame(1.0f / 60);
}

struct SoftwareTarget {
    explicit SoftwareTarget(int w = 1536, int h = 2048)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32)),
          renderer(SDL_CreateSoftwareRenderer(surface)) {}
    SDL_Surface* surface;
    SDL_Renderer* renderer;
    ~SoftwareTarget() {
        eng::TextureCache::instance().releaseDeviceTextures();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

// The engine walks the tree and appends transformed, tinted quads to its draw list.
void BM_DrawListBuild(benchmark::State& state) {
    setUpEngine();
    runSpriteScene();
    auto& d = eng::Director::instance();
    for (auto _ : state) {
        d.buildDrawList();
        benchmark::DoNotOptimize(d.drawList().vertices().data());
    }
    state.counters["quads"] = d.drawList().quadCount();
    d.reset();
}
BENCHMARK(BM_DrawListBuild)->Unit(benchmark::kMicrosecond);

// The same quads written straight into one vertex array and handed to SDL_RenderGeometry, flushed on
// SDL's software renderer: the least any engine could do to show them. Argument 0: the full 1536 x 2048
// target (fill included); 1: a 16 x 16 target that clips nearly every pixel (the submission alone).
void BM_RawRenderGeometry(benchmark::State& state) {
    setUpEngine();
    const bool clipped = state.range(0) == 1;
    SoftwareTarget target(clipped ? 16 : 1536, clipped ? 16 : 2048);
    SDL_Surface* img = IMG_Load((std::string(OCTOTAP_SOURCE_ASSETS) + "/res/" + kPicture).c_str());
    SDL_Texture* tex = SDL_CreateTextureFromSurface(target.renderer, img);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    const float half = 20 * kSpriteScale;
    const auto places = placements();
    std::vector<SDL_Vertex> v(kSprites * 4);
    std::vector<int> idx(kSprites * 6);
    for (int i = 0; i < kSprites; ++i) {
        const int b = i * 4;
        int* q = &idx[static_cast<size_t>(i) * 6];
        q[0] = b, q[1] = b + 1, q[2] = b + 2, q[3] = b, q[4] = b + 2, q[5] = b + 3;
    }
    const SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    const float cx[4] = {-half, half, half, -half}, cy[4] = {-half, -half, half, half};
    for (auto _ : state) {
        for (int i = 0; i < kSprites; ++i) {
            const Placement& p = places[static_cast<size_t>(i)];
            const float a = -p.degrees * 3.14159265f / 180, c = std::cos(a), s = std::sin(a);
            for (int k = 0; k < 4; ++k) {
                SDL_Vertex& out = v[static_cast<size_t>(i) * 4 + static_cast<size_t>(k)];
                const float x = p.x + cx[k] * c - cy[k] * s, y = p.y + cx[k] * s + cy[k] * c;
                out.position = {x, 2048 - y};
                out.color = {255, 255, 255, 255};
                out.tex_coord = uv[k];
            }
        }
        SDL_RenderGeometry(target.renderer, tex, v.data(), static_cast<int>(v.size()), idx.data(),
                           static_cast<int>(idx.size()));
        SDL_RenderFlush(target.renderer);
    }
    SDL_DestroyTexture(tex);
    SDL_FreeSurface(img);
}
BENCHMARK(BM_RawRenderGeometry)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The engine's whole path for the same quads: draw-list build and its submission, flushed.
void BM_DrawListBuildAndSubmit(benchmark::State& state) {
    setUpEngine();
    runSpriteScene();
    SoftwareTarget target;
    auto& d = eng::Director::instance();
    for (auto _ : state) {
        d.buildDrawList();
        eng::submitDrawList(target.renderer, d.drawList());
        SDL_RenderFlush(target.renderer);
    }
    d.reset();
}
BENCHMARK(BM_DrawListBuildAndSubmit)->Unit(benchmark::kMicrosecond);

// One frame's action phase with kActions running actions (one per node; nodes draw nothing).
void BM_ActionStep(benchmark::State& state) {
    setUpEngine();
    auto& d = eng::Director::instance();
    d.reset();
    auto scene = eng::Scene::create();
    for (int i = 0; i < kActions; ++i) {
        auto n = eng::Node::create();
        n->setPosition(static_cast<float>(i % 1536), static_cast<float>(i % 2048));
        n->runAction(eng::RepeatForever::create(eng::Sequence::create(eng::MoveBy::create(0.5f, {10, 0}),
                                                                      eng::RotateBy::create(0.25f, 90),
                                                                      eng::MoveBy::create(0.5f, {-10, 0}))));
        scene->addChild(std::move(n));
    }
    d.runWithScene(std::move(scene));
    d.drawFrame(1.0f / 60);
    for (auto _ : state) {
        d.drawFrame(1.0f / 60);
        state.SetIterationTime(d.lastFrameTimings().actions / 1000.0);
    }
    state.counters["actions"] = kActions;
    d.reset();
}
BENCHMARK(BM_ActionStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The score label as every game shows it: "Arial" 200, white with a 4-unit outline, a three-digit score
// rasterised afresh, at the output's pixel scale in percent: 100 at the design size (headless), 50 in a
// 768 x 1024 window.
void BM_ScoreLabelRasterize(benchmark::State& state) {
    const float pixelScale = static_cast<float>(state.range(0)) / 100.0f;
    eng::TextStyle style;
    style.fontSize = 200;
    style.outlineColor = {164, 57, 57, 255};
    style.outlineWidth = 4;
    int score = 100;
    for (auto _ : state) {
        eng::SurfacePtr s = eng::rasterizeText(std::to_string(score++), style, pixelScale);
        benchmark::DoNotOptimize(s.get());
        if (score > 999) score = 100;
    }
}
BENCHMARK(BM_ScoreLabelRasterize)->Arg(100)->Arg(50)->Unit(benchmark::kMicrosecond);

// The four settings writes of a results screen (games finished, a best score, the review counters), as the
// main thread sees them: each a set and a save, with the save made there (0, flush) or handed to the writer
// thread (1, flushInBackground). The store lives in a folder beside the working directory, on a real disk.
// The time is taken by hand around the main thread's part, and the iterations are fixed: left to choose its own
// count, the library would run tens of thousands of screens for the few microseconds each one takes on the
// main thread, each followed by an untimed wait for the disk (over 12 minutes on a slow disk).
void BM_ResultsScreenSettingsWrites(benchmark::State& state) {
    namespace fs = std::filesystem;
    using Clock = std::chrono::steady_clock;
    auto& store = eng::UserDefault::instance();
    const fs::path dir = fs::current_path() / "bench-settings";
    if (!store.setDataDir(dir)) state.SkipWithError("cannot use the settings folder");
    const bool inBackground = state.range(0) == 1;
    const char* keys[] = {"GAMETIMES", "BEST_3", "ASKREVIEW", "REVIEWED"};
    int n = 0;
    for (auto _ : state) {
        ++n;
        const auto start = Clock::now();
        for (const char* key : keys) {
            store.setIntegerForKey(key, n);
            if (inBackground)
                store.flushInBackground();
            else
                benchmark::DoNotOptimize(store.flush());
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        store.waitForWrites();  // the next screen's writes find the writer idle, as they would in play
    }
    store.finishWrites();
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_ResultsScreenSettingsWrites)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
