#include "DesktopMain.h"

#include <cxxabi.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <typeinfo>

#include "CommandLine.h"
#include "TouchScript.h"
#include "app/GameApp.h"
#include "engine/AppRunner.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Services.h"
#include "engine/UserDefault.h"

namespace fs = std::filesystem;

namespace octotap {

namespace {

fs::path executableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : exe.parent_path();
}

/// --assets, then an installed prefix next to the binary, then the source tree the binary was built from.
fs::path findAssets(const std::string& given) {
    if (!given.empty()) return given;
    fs::path dir = executableDir();
    for (fs::path candidate : {dir / OCTOTAP_INSTALL_ASSETS_REL, dir / "assets", fs::path(OCTOTAP_SOURCE_ASSETS)}) {
        std::error_code ec;
        if (fs::is_directory(candidate / "res", ec)) return fs::weakly_canonical(candidate, ec);
    }
    return OCTOTAP_SOURCE_ASSETS;
}

std::string demangle(const char* name) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && out ? out.get() : name;
}

/// The class of a scene's first layer, for the scene-change log line.
std::string sceneName(eng::Scene* scene) {
    auto children = scene->getChildren();
    if (children.empty()) return "Scene";
    std::string n = demangle(typeid(*children.front()).name());
    if (auto colons = n.rfind("::"); colons != std::string::npos) n = n.substr(colons + 2);
    return n;
}


}  // namespace

int runDesktop(int argc, char** argv) {
    std::string error;
    auto parsed = parseCommandLine(argc, argv, error);
    if (!parsed) {
        std::fprintf(stderr, "octotap: %s\n", error.c_str());
        return 2;
    }
    CommandLine cl = *parsed;
    if (cl.help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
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
    if (cl.headless) {
        // No window and no sound device: SDL would otherwise try the real ones.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }

    eng::FileUtils::instance().setAssetRoot(findAssets(cl.assetsDir));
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

    eng::RunOptions options;
    options.headless = cl.headless;
    options.frames = cl.frames;
    options.width = cl.width;
    options.height = cl.height;
    options.screenshotsAt = cl.screenshotsAt;
    options.finalScreenshot = cl.screenshot;
    size_t nextScripted = 0;
    options.beforeFrame = [&](long long frame) {
        if (frame == 1) {
            director.setSceneObserver([](eng::Scene* s) { eng::log("scene: %s", sceneName(s).c_str()); });
            if (record.is_open())
                director.setTouchObserver([&record](eng::TouchPhase p, int id, eng::Vec2 at, uint64_t f) {
                    ScriptedTouch t{static_cast<long long>(f), static_cast<int>(p), id, at.x, at.y};
                    record << formatTouch(t) << '\n';
                });
        }
        while (nextScripted < script.size() && script[nextScripted].frame <= frame) {
            const ScriptedTouch& t = script[nextScripted++];
            director.queueTouch(static_cast<eng::TouchPhase>(t.phase), t.id, {t.x, t.y});
        }
    };

    GameApp app;
    int code = eng::runApplication(app, options);
    record.close();
    return code;
}

}  // namespace octotap
