#include "DesktopMain.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "DesktopSession.h"
#include "LinkArguments.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/AppRunner.h"
#include "engine/platform/Services.h"
#include "engine/scene/Director.h"
#include "engine/store/FileUtils.h"
#include "engine/store/UserDefault.h"
#include "harness/TouchScript.h"
#include "shell/GameApp.h"

namespace {
constexpr eng::LogTag kLog{"desktop"};
}  // namespace

namespace fs = std::filesystem;

namespace octotap {

namespace {

// The link leads to the real binary even when the program was started through PATH or a symbolic
// link. If it cannot be read, the current folder stands in.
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
    // Returned without a test, because checkCommandLineFiles has already looked for res/homebg.png
    // in it.
    if (!given.empty()) return given;
    const fs::path dir = executableDir();
    std::error_code ec;
    for (const fs::path& candidate : {dir / OCTOTAP_INSTALL_ASSETS_REL, dir / "assets"})
        if (isAssetsFolder(candidate)) return candidate.lexically_normal();
    // equivalent compares the folders themselves and not their spelling, so a build folder reached
    // through a symbolic link still matches. With ec, a build folder that no longer exists gives
    // false instead of throwing.
    if (fs::equivalent(dir, OCTOTAP_BUILD_DIR, ec) && isAssetsFolder(OCTOTAP_SOURCE_ASSETS)) {
        eng::log(kLog, "assets: %s (an uninstalled build: the source tree's)", OCTOTAP_SOURCE_ASSETS);
        return OCTOTAP_SOURCE_ASSETS;
    }
    return {};
}

/// The assets folder to use, logged; empty when there is none.
fs::path chooseAssets(const std::string& given) {
    const fs::path found = findAssets(given);
    // findAssets has already logged the source tree's folder with its own note, so that one is not
    // logged a second time.
    if (!found.empty() && found != OCTOTAP_SOURCE_ASSETS) eng::log(kLog, "assets: %s", found.c_str());
    return found;
}

// The fullscreen choice is kept with the settings.
constexpr const char* kFullscreenKey = "FULLSCREENKEY";

/// Says why the program cannot run as asked; the exit code of a bad command line.
int refuse(const std::string& why) {
    std::fprintf(stderr, "octotap: %s\n", why.c_str());
    return 2;
}

/// The replayed touches of --script (none without it), or nullopt with `error` set.
std::optional<std::vector<ScriptedTouch>> loadScript(const CommandLine& cl, std::string& error) {
    if (cl.script.empty()) return std::vector<ScriptedTouch>{};
    auto script = readTouchScript(cl.script, error);
    if (!script) error = "--script " + error;
    return script;
}

/// The engine's services as the command line sets them: the asset and data folders, the language and,
/// with --seed, a fixed clock start.
void setUpServices(const CommandLine& cl, const fs::path& assets) {
    eng::FileUtils::instance().setAssetRoot(assets);
    if (!cl.dataDir.empty()) {
        std::error_code ec;
        fs::create_directories(cl.dataDir, ec);
        eng::UserDefault::instance().setDataDir(cl.dataDir);
    }
    if (cl.language) eng::Services::setLanguageOverride(*cl.language);
    if (cl.seed) {
        // A fixed clock start that advances with the frames, so time-seeded draws repeat run after run.
        double start = static_cast<double>(*cl.seed);
        eng::Clock::setSource([start] { return start + eng::Director::instance().getTotalTime(); });
    }
}

/// The run loop's options: headless or a window (fullscreen as asked or as last time, and remembered).
eng::RunOptions runOptions(const CommandLine& cl, const fs::path& assets) {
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
    return options;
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
    const std::optional<CommandLine> parsed = parseLinkArguments(argc, argv, error);
#else
    const std::optional<CommandLine> parsed = parseCommandLine(argc, argv, error);
#endif
    if (!parsed) return refuse(error);
    const CommandLine& cl = *parsed;
    if (cl.help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    if (cl.version) {
        std::printf("octotap %s\n", OCTOTAP_VERSION);
        return 0;
    }
    if (const std::string bad = checkCommandLineFiles(cl); !bad.empty()) return refuse(bad);
    auto script = loadScript(cl, error);
    if (!script) return refuse(error);
    if (cl.headless) {
        // No window and no sound device: SDL would otherwise try the real ones.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    if (cl.verbose) eng::setLogVerbose(true);

    const fs::path assets = chooseAssets(cl.assetsDir);
    if (assets.empty())
        return refuse("cannot find the game's assets next to " + executableDir().string() + " or in " +
                      (executableDir() / OCTOTAP_INSTALL_ASSETS_REL).lexically_normal().string() +
                      "; use --assets DIR");
    setUpServices(cl, assets);
    DesktopSession session(cl, std::move(*script), launched);
    if (const std::string bad = session.open(); !bad.empty()) return refuse(bad);
    eng::RunOptions options = runOptions(cl, assets);
    session.watch(options);
    GameApp app;
    return session.finish(eng::runApplication(app, options));
}

}  // namespace octotap
