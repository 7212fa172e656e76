#include "CommandLine.h"

#include <unistd.h>

#include <charconv>
#include <cstring>
#include <filesystem>

namespace octotap {

namespace {

bool parseInt(const std::string& s, long long& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

std::string usageText() {
    return "usage: octotap [options]\n"
           "  --headless               run without a window (fixed 1/60 s frames)\n"
           "  --frames N               run N frames, then exit 0\n"
           "  --screenshot PATH        write a PNG of the last frame\n"
           "  --screenshot-at F:PATH   write a PNG of frame F (repeatable)\n"
           "  --size WxH               screen size in pixels (window: its first size)\n"
           "  --lang en|zh             language the game sees (default: the system locale)\n"
           "  --data-dir DIR           where settings and best scores are kept\n"
           "  --assets DIR             the game's assets folder\n"
           "  --script FILE            replay touches: lines 'FRAME down|move|up X Y' in design units\n"
           "  --record FILE            write the run's touches in the --script format\n"
           "  --seed N                 fixed clock start, so the run repeats\n"
           "  --bot                    the running game plays itself (a demo in a window)\n"
           "  --game N                 with --bot: the game (1-8) the bot opens from the home screen\n"
           "  --runs N                 with --bot: exit 0 after N complete runs (3: a menu screen is stuck)\n"
           "  --after-run restart|home with --bot: the results-screen button the bot presses\n"
           "  --tour                   with --bot: every game in turn (a run, then Home), then exit 0\n"
           "  --stats FILE             write a JSON summary at exit: frames, runs, phase timings\n"
           "  --monkey N               send N random touch events (seeded by --seed); exit 3 on a stuck screen\n"
           "  --fullscreen, --window   start fullscreen or in a window (remembered; F11 switches)\n"
           "  --verbose                debug lines on stderr (scene changes, advertisement requests, ...)\n"
           "  --version                the version, then exit\n"
           "  --help                   this text\n"
           "keys: Escape back or quit, Space/Enter press, Left/Right the halves (arrows swipe in game 1), F11 "
           "fullscreen\n"
           "environment: OCTOTAP_DEBUG=1  as --verbose\n"
           "             OCTOTAP_LAUNCH_NS  CLOCK_MONOTONIC nanoseconds at launch, for --stats first_frame_ms\n";
}

std::optional<CommandLine> parseCommandLine(int argc, char** argv, std::string& error) {
    CommandLine c;
    bool afterRunGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            // An empty path would quietly mean "the default" (the real settings folder, say).
            if (out.empty()) {
                error = a + " needs a value, not an empty one";
                return false;
            }
            return true;
        };
        auto number = [&](long long& out, long long min, long long max) {
            std::string v;
            if (!value(v)) return false;
            if (!parseInt(v, out) || out < min || out > max) {
                error = a + ": '" + v + "' is not a whole number from " + std::to_string(min) + " to " +
                        std::to_string(max);
                return false;
            }
            return true;
        };
        std::string v;
        long long n = 0;
        if (a == "--help" || a == "-h") {
            c.help = true;
        } else if (a == "--version") {
            c.version = true;
        } else if (a == "--verbose" || a == "-v") {
            c.verbose = true;
        } else if (a == "--fullscreen") {
            c.fullscreen = true;
        } else if (a == "--window") {
            c.fullscreen = false;
        } else if (a == "--headless") {
            c.headless = true;
        } else if (a == "--bot") {
            c.bot = true;
        } else if (a == "--tour") {
            c.tour = true;
        } else if (a == "--frames") {
            if (!number(c.frames, 0, 1LL << 40)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!value(c.screenshot)) return std::nullopt;
        } else if (a == "--screenshot-at") {
            if (!value(v)) return std::nullopt;
            auto colon = v.find(':');
            long long f = 0;
            if (colon == std::string::npos || !parseInt(v.substr(0, colon), f) || f < 1 || colon + 1 == v.size()) {
                error = "--screenshot-at: '" + v + "' is not FRAME:PATH with a frame of 1 or more";
                return std::nullopt;
            }
            c.screenshotsAt.emplace_back(f, v.substr(colon + 1));
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            auto x = v.find('x');
            long long w = 0, h = 0;
            if (x == std::string::npos || !parseInt(v.substr(0, x), w) || !parseInt(v.substr(x + 1), h) || w < 16 ||
                h < 16 || w > 16384 || h > 16384) {
                error = "--size: '" + v + "' is not WxH in pixels (16 to 16384 each)";
                return std::nullopt;
            }
            c.width = static_cast<int>(w);
            c.height = static_cast<int>(h);
        } else if (a == "--lang") {
            if (!value(v)) return std::nullopt;
            if (v == "en")
                c.language = 0;
            else if (v == "zh")
                c.language = 1;
            else {
                error = "--lang: '" + v + "' is not en or zh";
                return std::nullopt;
            }
        } else if (a == "--data-dir") {
            if (!value(c.dataDir)) return std::nullopt;
        } else if (a == "--assets") {
            if (!value(c.assetsDir)) return std::nullopt;
        } else if (a == "--script") {
            if (!value(c.script)) return std::nullopt;
        } else if (a == "--record") {
            if (!value(c.record)) return std::nullopt;
        } else if (a == "--stats") {
            if (!value(c.stats)) return std::nullopt;
        } else if (a == "--seed") {
            if (!number(n, 0, 1LL << 40)) return std::nullopt;
            c.seed = n;
        } else if (a == "--game") {
            if (!number(n, 1, 8)) return std::nullopt;
            c.game = static_cast<int>(n);
        } else if (a == "--runs") {
            if (!number(n, 1, 1000000)) return std::nullopt;
            c.runs = static_cast<int>(n);
        } else if (a == "--after-run") {
            if (!value(v)) return std::nullopt;
            if (v != "restart" && v != "home") {
                error = "--after-run: '" + v + "' is not restart or home";
                return std::nullopt;
            }
            c.afterRun = v;
            afterRunGiven = true;
        } else if (a == "--monkey") {
            if (!number(c.monkey, 1, 1LL << 40)) return std::nullopt;
        } else {
            error = "unknown argument '" + a + "' (see --help)";
            return std::nullopt;
        }
    }
    // Options of the bot mean nothing without it; saying so beats silently ignoring them.
    for (auto [given, name] : {std::pair{c.game != 0, "--game"}, std::pair{c.runs != 0, "--runs"},
                               std::pair{afterRunGiven, "--after-run"}, std::pair{c.tour, "--tour"}})
        if (given && !c.bot) {
            error = std::string(name) + " needs --bot";
            return std::nullopt;
        }
    if (c.bot && c.monkey) {
        error = "--monkey cannot be used with --bot";
        return std::nullopt;
    }
    if (c.frames == 0 && (!c.screenshot.empty() || !c.screenshotsAt.empty())) {
        error = std::string(c.screenshot.empty() ? "--screenshot-at" : "--screenshot") +
                " needs at least one frame to show (--frames 0)";
        return std::nullopt;
    }
    for (const auto& [frame, path] : c.screenshotsAt)
        if (c.frames >= 0 && frame > c.frames) {
            error = "--screenshot-at " + std::to_string(frame) + ":" + path + ": past the last frame (--frames " +
                    std::to_string(c.frames) + ")";
            return std::nullopt;
        }
    return c;
}

namespace {

namespace fs = std::filesystem;

// Why `path` cannot be written as a new or replaced file, or "".
std::string unwritable(const std::string& path) {
    std::error_code ec;
    const fs::path p(path);
    if (fs::is_directory(p, ec)) return "is a folder, not a file";
    const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec)) return "its folder " + folder.string() + " does not exist";
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return "its folder " + folder.string() + " is not writable";
    if (fs::exists(p, ec) && ::access(p.c_str(), W_OK) != 0) return "is not writable";
    return {};
}

}  // namespace

std::string checkCommandLineFiles(const CommandLine& c) {
    std::error_code ec;
    if (!c.assetsDir.empty()) {
        const fs::path assets(c.assetsDir);
        if (!fs::is_directory(assets, ec)) return "--assets " + c.assetsDir + ": no such folder";
        // The home screen's background is the first picture the game needs; without it this is not
        // the game's assets folder.
        if (!fs::is_regular_file(assets / "res" / "homebg.png", ec))
            return "--assets " + c.assetsDir + ": not the game's assets folder (it has no res/homebg.png)";
    }
    if (!c.script.empty() && !fs::is_regular_file(c.script, ec))
        return "--script " + c.script + ": " +
               (fs::is_directory(c.script, ec) ? "is a folder, not a file" : "no such file");
    if (!c.dataDir.empty() && fs::exists(c.dataDir, ec) && !fs::is_directory(c.dataDir, ec))
        return "--data-dir " + c.dataDir + ": is a file, not a folder";
    const std::pair<const char*, const std::string*> outputs[] = {
        {"--screenshot", &c.screenshot}, {"--stats", &c.stats}, {"--record", &c.record}};
    for (const auto& [option, path] : outputs)
        if (!path->empty())
            if (const std::string why = unwritable(*path); !why.empty())
                return std::string(option) + " " + *path + ": " + why;
    for (const auto& [frame, path] : c.screenshotsAt)
        if (const std::string why = unwritable(path); !why.empty())
            return "--screenshot-at " + std::to_string(frame) + ":" + path + ": " + why;
    return {};
}

}  // namespace octotap
