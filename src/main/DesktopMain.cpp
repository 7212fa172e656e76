#include "DesktopMain.h"

#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "CommandLine.h"
#include "LinkArguments.h"
#include "app/GameCatalogue.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/AppRunner.h"
#include "engine/platform/Application.h"
#include "engine/platform/Services.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/store/FileUtils.h"
#include "engine/store/UserDefault.h"
#include "harness/Autoplayer.h"
#include "harness/BotDriver.h"
#include "harness/Monkey.h"
#include "harness/RunStats.h"
#include "harness/TouchScript.h"
#include "shell/GameApp.h"

namespace {
constexpr eng::LogTag kLog{"desktop"};
}  // namespace

namespace fs = std::filesystem;

namespace octotap {

namespace {

fs::path executableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : exe.parent_path();
}

bool isAssetsFolder(const fs::path& folder) {
    std::error_code ec;
    return fs::is_regular_file(folder / "res" / "homebg.png", ec);
}

/// --assets; else the install prefix of the binary (bin/../share/octotap/assets) or an assets folder next
/// to it; else, only for the binary left in the build folder it was built in, the source tree's assets.
/// Empty when none is found (a copied binary never falls back to a source tree it may not match).
fs::path findAssets(const std::string& given) {
    if (!given.empty()) return given;
    const fs::path dir = executableDir();
    std::error_code ec;
    for (const fs::path& candidate : {dir / OCTOTAP_INSTALL_ASSETS_REL, dir / "assets"})
        if (isAssetsFolder(candidate)) return candidate.lexically_normal();
    if (fs::equivalent(dir, OCTOTAP_BUILD_DIR, ec) && isAssetsFolder(OCTOTAP_SOURCE_ASSETS)) {
        eng::log(kLog, "assets: %s (an uninstalled build: the source tree's)", OCTOTAP_SOURCE_ASSETS);
        return OCTOTAP_SOURCE_ASSETS;
    }
    return {};
}

/// The assets folder to use, logged; empty when there is none.
fs::path chooseAssets(const std::string& given) {
    const fs::path found = findAssets(given);
    if (!found.empty() && found != OCTOTAP_SOURCE_ASSETS) eng::log(kLog, "assets: %s", found.c_str());
    return found;
}

// The fullscreen choice is kept with the settings.
constexpr const char* kFullscreenKey = "FULLSCREENKEY";

/// Milliseconds since the process started: since OCTOTAP_LAUNCH_NS (CLOCK_MONOTONIC nanoseconds taken by
/// a launcher just before it started us, for cold-start measurements), else since `fallback`.
double msSinceLaunch(const timespec& fallback) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const double nowNs = static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
    double startNs = static_cast<double>(fallback.tv_sec) * 1e9 + static_cast<double>(fallback.tv_nsec);
    if (const char* env = std::getenv("OCTOTAP_LAUNCH_NS")) {
        char* end = nullptr;
        const double v = std::strtod(env, &end);
        if (end && *end == 0 && v > 0 && v <= nowNs) startNs = v;
    }
    return (nowNs - startNs) / 1e6;
}

#ifdef __EMSCRIPTEN__
/// In the browser the arguments are the page's address (?args=), which anyone can link to: only what a
/// player's link needs is kept (one line names the rest), and a link that gets even that wrong starts the
/// game as a plain visit would, rather than leave the page loading for ever.
std::optional<CommandLine> parseLinkArguments(int argc, char** argv, std::string& error) {
    std::vector<std::string> ignored;
    std::vector<std::string> kept = linkArguments(std::vector<std::string>(argv + 1, argv + argc), ignored);
    if (!ignored.empty()) {
        std::string list;
        for (const std::string& a : ignored) list += (list.empty() ? "" : " ") + a;
        eng::log(kLog, "the page's address may set only %s; ignored: %s", linkOptionNames().c_str(), list.c_str());
    }
    std::vector<char*> args{argv[0]};
    for (std::string& a : kept) args.push_back(a.data());
    if (auto parsed = parseCommandLine(static_cast<int>(args.size()), args.data(), error)) return parsed;
    eng::log(kLog, "the page's address: %s; the game starts without its arguments", error.c_str());
    return CommandLine{};
}
#endif

}  // namespace

int runDesktop(int argc, char** argv) {
    timespec launched{};
    clock_gettime(CLOCK_MONOTONIC, &launched);
    std::string error;
#ifdef __EMSCRIPTEN__
    auto parsed = parseLinkArguments(argc, argv, error);
#else
    auto parsed = parseCommandLine(argc, argv, error);
#endif
    if (!parsed) {
        std::fprintf(stderr, "octotap: %s\n", error.c_str());
        return 2;
    }
    CommandLine cl = *parsed;
    if (cl.help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    if (cl.version) {
        std::printf("octotap %s\n", OCTOTAP_VERSION);
        return 0;
    }
    if (const std::string bad = checkCommandLineFiles(cl); !bad.empty()) {
        std::fprintf(stderr, "octotap: %s\n", bad.c_str());
        return 2;
    }
    std::vector<ScriptedTouch> script;
    if (!cl.script.empty()) {
        auto s = readTouchScript(cl.script, error);
        if (!s) {
            std::fprintf(stderr, "octotap: --script %s\n", error.c_str());
            return 2;
        }
        script = std::move(*s);
    }
    if (cl.bot && cl.game && !makeAutoplayer(cl.game)) {
        std::fprintf(stderr, "octotap: --game %d: game %d (%s) has no bot yet\n", cl.game, cl.game,
                     GameCatalogue::sceneClassName(cl.game));
        return 2;
    }
    if (cl.headless) {
        // No window and no sound device: SDL would otherwise try the real ones.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }

    if (cl.verbose) eng::setLogVerbose(true);
    const fs::path assets = chooseAssets(cl.assetsDir);
    if (assets.empty()) {
        std::fprintf(stderr, "octotap: cannot find the game's assets next to %s or in %s; use --assets DIR\n",
                     executableDir().c_str(),
                     (executableDir() / OCTOTAP_INSTALL_ASSETS_REL).lexically_normal().c_str());
        return 2;
    }
    eng::FileUtils::instance().setAssetRoot(assets);
    if (!cl.dataDir.empty()) {
        std::error_code ec;
        fs::create_directories(cl.dataDir, ec);
        eng::UserDefault::instance().setDataDir(cl.dataDir);
    }
    if (cl.language) eng::Services::setLanguageOverride(*cl.language);
    auto& director = eng::Director::instance();
    if (cl.seed) {
        // A fixed clock start that advances with the frames, so time-seeded draws repeat run after run.
        double start = static_cast<double>(*cl.seed);
        eng::Clock::setSource([start] { return start + eng::Director::instance().getTotalTime(); });
    }

    std::ofstream record;
    if (!cl.record.empty()) {
        record.open(cl.record);
        if (!record) {
            std::fprintf(stderr, "octotap: --record %s: cannot be written\n", cl.record.c_str());
            return 2;
        }
    }

    if (!cl.stats.empty()) {
        // Found out now rather than after a long run.
        std::ofstream probe(cl.stats, std::ios::app);
        if (!probe) {
            std::fprintf(stderr, "octotap: --stats %s: cannot be written\n", cl.stats.c_str());
            return 2;
        }
    }
    std::optional<BotDriver> bot;
    if (cl.bot) {
        BotPlan plan;
        if (cl.game) plan.games = {cl.game};
        plan.runs = cl.runs;
        plan.restart = cl.afterRun == "restart";
        if (cl.tour) {
            plan.games = {1, 2, 3, 4, 5, 6, 7, 8};
            plan.restart = false;
            plan.visitGamesWithoutBot = true;
            plan.stopAfterTour = true;
        }
        bot.emplace(plan);
    }
    std::optional<Monkey> monkey;
    if (cl.monkey > 0) {
        const uint64_t seed = cl.seed ? static_cast<uint64_t>(*cl.seed) : static_cast<uint64_t>(launched.tv_nsec);
        eng::log(kLog, "monkey: %lld events, seed %llu", cl.monkey, static_cast<unsigned long long>(seed));
        monkey.emplace(seed, cl.monkey);
    }
    std::optional<RunStats> stats;
    if (!cl.stats.empty()) stats.emplace();
    int runsSeen = 0;

    eng::RunOptions options;
    options.headless = cl.headless;
    options.frames = cl.frames;
    options.width = cl.width;
    options.height = cl.height;
    options.screenshotsAt = cl.screenshotsAt;
    options.finalScreenshot = cl.screenshot;
    if (!cl.headless) {
        auto& settings = eng::UserDefault::instance();
        options.fullscreen = cl.fullscreen ? *cl.fullscreen : settings.getBoolForKey(kFullscreenKey, false);
        if (cl.fullscreen) {
            settings.setBoolForKey(kFullscreenKey, *cl.fullscreen);
            settings.flushInBackground();
        }
        options.onFullscreenChanged = [](bool on) {
            eng::UserDefault::instance().setBoolForKey(kFullscreenKey, on);
            eng::UserDefault::instance().flushInBackground();
        };
#ifndef __EMSCRIPTEN__  // a page's icons are the page's own (web/icons)
        options.iconPath = (assets / "res" / "appicon.png").string();
#endif
    }
    size_t nextScripted = 0;
    options.beforeFrame = [&](long long frame) {
        if (frame == 1) {
            if (monkey) monkey->onSceneChanged(director.getRunningScene(), 0);
            // The first scene was run at launch, before the observer below existed.
            if (eng::Scene* first = director.getRunningScene())
                eng::logDebug(kLog, "scene: %s", Monkey::layerName(first).c_str());
            director.setSceneObserver([&](eng::Scene* s) {
                eng::logDebug(kLog, "scene: %s", Monkey::layerName(s).c_str());
                if (screenKindOf(s) == ScreenKind::Results) {
                    // The results screen has just stored the finished game's number and score.
                    eng::log(kLog, "run %d: game %d score %d", ++runsSeen, currentGameNo, currentNumberScore);
                    if (stats) stats->addRun(currentGameNo, currentNumberScore);
                }
                if (monkey) monkey->onSceneChanged(s, director.getTotalTime());
                if (stats) stats->sceneEntered(Monkey::layerName(s));
            });
            if (record.is_open())
                director.setTouchObserver([&record](eng::TouchPhase p, int id, eng::Vec2 at, uint64_t f) {
                    ScriptedTouch t{static_cast<long long>(f), static_cast<int>(p), id, at.x, at.y};
                    record << formatTouch(t) << '\n';
                });
            if (stats) director.setStepObserver([&stats](const eng::FrameTimings& t) { stats->addStep(t); });
            if (stats)
                director.setFrameObserver(
                    [&stats, &director, last = std::chrono::steady_clock::now()](const eng::FrameTimings& t) mutable {
                        stats->addFrame(t);
                        const auto now = std::chrono::steady_clock::now();
                        stats->addSwitchFrame(director.isInTransition(),
                                              std::chrono::duration<double, std::milli>(now - last).count());
                        last = now;
                    });
        }
        while (nextScripted < script.size() && script[nextScripted].frame <= frame) {
            const ScriptedTouch& t = script[nextScripted++];
            director.queueTouch(static_cast<eng::TouchPhase>(t.phase), t.id, {t.x, t.y});
        }
        if (bot) bot->beforeFrame(director);
        if (monkey) monkey->beforeFrame(director);
    };
    long long framesRun = 0;
    options.afterFrame = [&](long long frame) {
        framesRun = frame;
        if (frame == 1 && stats) stats->setFirstFrameMs(msSinceLaunch(launched));
        if (bot && bot->finished()) return false;
        if (monkey && monkey->done()) return false;
        return true;
    };

    // What follows the run; in the browser the page ends the run long after runApplication has handed the
    // loop over, so it is called from there.
    auto afterRun = [&](int code) {
        record.close();
        if (stats && !stats->write(cl.stats, error)) {
            std::fprintf(stderr, "octotap: --stats %s\n", error.c_str());
            if (code == 0) code = 1;
        }
        if (code != 0) return code;
        if (monkey) {
            eng::log(kLog, "%s", monkey->summary(framesRun).c_str());
            if (monkey->stuck()) return 3;
        }
        if (bot && bot->stuck()) return 3;
        // Frames ran out during a long run: a good bot, not a fault.
        if (bot && cl.runs > 0 && bot->completedRuns() < cl.runs)
            eng::log(kLog, "bot: %d of %d runs completed in %lld frames", bot->completedRuns(), cl.runs, framesRun);
        return code;
    };
    options.onExit = [&](int code) { eng::log(kLog, "exit code %d", afterRun(code)); };
    GameApp app;
    return afterRun(eng::runApplication(app, options));
}

}  // namespace octotap
