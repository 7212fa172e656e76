// The game as its bots play it, headless at 1536 x 2048, measured from inside the process:
//   bench_play --game G [--frames N]   CPU frame cost (median, p99) and physics steps of one game
//   bench_play --tour                  every screen once: the longest frame across the scene switches
//                                      and the peak resident memory
// Prints one JSON object per run on stdout.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/AppRunner.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/store/FileUtils.h"
#include "engine/store/UserDefault.h"
#include "harness/Autoplayer.h"
#include "harness/BotDriver.h"
#include "harness/Monkey.h"
#include "harness/RunStats.h"
#include "shell/GameApp.h"

namespace fs = std::filesystem;

// Runs the bot through eng::runApplication with observers that collect a sample after each frame,
// then turns the samples into one JSON line. Exit code 2 means bad arguments, 1 a failed run or a
// stuck bot, 0 a printed result.
int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    int game = 0;
    long long frames = 10000;
    bool tour = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // A value flag given last has no value to take, so it fails this test and ends in the
        // usage branch.
        if (a == "--game" && i + 1 < argc)
            game = std::atoi(argv[++i]);
        else if (a == "--frames" && i + 1 < argc)
            frames = std::atoll(argv[++i]);
        else if (a == "--tour")
            tour = true;
        else {
            std::fprintf(stderr, "usage: bench_play --game N [--frames N] | --tour\n");
            return 2;
        }
    }
    if (!tour && !octotap::makeAutoplayer(game)) {
        std::fprintf(stderr, "bench_play: game %d has no bot\n", game);
        return 2;
    }

    // The process id in the name keeps two runs at once out of each other's settings, and the
    // folder is removed after the run.
    const fs::path data = fs::temp_directory_path() / ("octotap-bench-" + std::to_string(::getpid()));
    fs::create_directories(data);
    eng::FileUtils::instance().setAssetRoot(OCTOTAP_SOURCE_ASSETS);
    eng::UserDefault::instance().setDataDir(data.string());
    // Code that reads eng::Clock sees a fixed start plus the director's running time, so it does
    // not depend on when the benchmark is started.
    eng::Clock::setSource([] { return 1'700'000'000.0 + eng::Director::instance().getTotalTime(); });

    octotap::BotPlan plan;
    if (tour) {
        for (int g = 1; g <= 8; ++g) plan.games.push_back(g);
        plan.restart = false;
        plan.visitGamesWithoutBot = true;
        plan.stopAfterTour = true;
    } else {
        plan.games = {game};
    }
    octotap::BotDriver bot(plan);
    auto& d = eng::Director::instance();

    std::vector<float> frameMs, physicsMs;
    size_t bodiesMax = 0;
    double longest = 0;
    std::string longestOn;
    eng::RunOptions options;
    options.headless = true;
    // For a tour this is only an upper limit: the run normally ends earlier, when afterFrame sees
    // that the bot has finished.
    options.frames = tour ? 200000 : frames;
    options.width = 1536;
    options.height = 2048;
    options.beforeFrame = [&](long long frame) {
        // Both observers are installed once, as the first frame is about to run. They capture
        // main's locals by reference, so those must outlive every frame.
        if (frame == 1 && tour)
            d.setSceneObserver([&](eng::Scene* s) {
                // Progress goes to stderr because stdout carries only the JSON.
                std::fprintf(stderr, "bench_play: frame %lld: %s\n", static_cast<long long>(d.getTotalFrames()),
                             octotap::Monkey::layerName(s).c_str());
            });
        if (frame == 1)
            d.setFrameObserver([&](const eng::FrameTimings& t) {
                frameMs.push_back(static_cast<float>(t.total()));
                eng::Scene* s = d.getRunningScene();
                eng::PhysicsWorld* world = s ? s->getPhysicsWorld() : nullptr;
                // Frames of a scene without a physics world add no sample, so they cannot pull the
                // physics median towards zero; physics_frames can therefore be smaller than
                // frames.
                if (world) {
                    physicsMs.push_back(static_cast<float>(t.physics));
                    bodiesMax = std::max(bodiesMax, world->getBodyCount());
                }
                // The comparison is strict, so of two equally long frames the first one keeps its
                // screen name.
                if (t.total() > longest) {
                    longest = t.total();
                    longestOn = octotap::Monkey::layerName(s);
                }
            });
        bot.beforeFrame(d);
    };
    options.afterFrame = [&](long long) { return !bot.finished(); };
    octotap::GameApp app;
    const int code = eng::runApplication(app, options);
    std::error_code ec;
    // With an error code passed in, a cleanup that fails neither throws nor changes the result.
    fs::remove_all(data, ec);
    if (code != 0 || bot.stuck()) return 1;

    rusage usage{};
    // On Linux ru_maxrss is the peak of the whole process in kibibytes, hence the division by 1024
    // below: 204800 prints as 200.0.
    getrusage(RUSAGE_SELF, &usage);
    const auto f = octotap::RunStats::summarise(frameMs);
    const auto p = octotap::RunStats::summarise(physicsMs);
    if (tour)
        std::printf(
            "{\"tour\": true, \"frames\": %zu, \"runs\": %d, \"longest_frame_ms\": %.3f, \"longest_on\": \"%s\", "
            "\"peak_rss_mb\": %.1f}\n",
            frameMs.size(), bot.completedRuns(), longest, longestOn.c_str(),
            static_cast<double>(usage.ru_maxrss) / 1024.0);
    else
        std::printf(
            "{\"game\": %d, \"frames\": %zu, \"runs\": %d, \"frame_median_ms\": %.4f, \"frame_p99_ms\": %.4f, "
            "\"frame_max_ms\": %.3f, \"physics_frames\": %zu, \"physics_median_ms\": %.4f, "
            "\"physics_p99_ms\": %.4f, \"physics_max_ms\": %.4f, \"bodies_max\": %zu}\n",
            game, frameMs.size(), bot.completedRuns(), f.median, f.p99, f.max, physicsMs.size(), p.median, p.p99, p.max,
            bodiesMax);
    return 0;
}
