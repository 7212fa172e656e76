#include "CommandLine.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "CommandLineOption.h"

namespace octotap {

namespace {

// How an option is written in --help: its name and its value's name.
std::string spelling(const CommandLineOption& o) {
    return o.value.empty() ? std::string(o.name) : std::string(o.name) + " " + std::string(o.value);
}

std::string helpText(const CommandLineOption& o) {
    std::string text(o.help);
    if (const auto at = text.find("{range}"); at != std::string::npos && o.range)
        text.replace(at, 7, std::to_string(o.range->min) + "-" + std::to_string(o.range->max));
    return text;
}

// `text` broken at spaces into lines of at most `width` characters after the first line's `indent`
// columns, each further line indented as far; every line ends in a newline.
std::string wrapped(const std::string& text, size_t indent, size_t width) {
    std::string out, line;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out += line + "\n" + std::string(indent, ' ');
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        start = end + 1;
    }
    return out + line + "\n";
}

}  // namespace

std::string usageText() {
    constexpr size_t kHelpColumn = 25;  // where the help texts start, after two spaces of indent
    constexpr size_t kHelpWidth = 78;   // so that a line of --help fits 105 columns
    std::string out = "usage: octotap [options]\n";
    std::string shared;  // options written on the line of the next one
    for (const CommandLineOption& o : commandLineOptions()) {
        std::string spelled = shared + spelling(o);
        if (o.help.empty()) {
            shared = spelled + ", ";
            continue;
        }
        shared.clear();
        out += "  " + spelled + std::string(spelled.size() < kHelpColumn ? kHelpColumn - spelled.size() : 1, ' ') +
               wrapped(helpText(o), 2 + kHelpColumn, kHelpWidth);
    }
    return out +
           "keys: in the menus the arrows move the highlight and Space/Enter press it; in play Space/Enter is\n"
           "      the finger, Left/Right tap the halves (the arrows swipe in game 1), P pauses; Escape back or\n"
           "      quit; F11 fullscreen. A game controller: A the finger, B back, Start pause, D-pad and stick the\n"
           "      arrows\n"
           "environment: OCTOTAP_DEBUG=1  as --verbose\n"
           "             OCTOTAP_LAUNCH_NS  CLOCK_MONOTONIC nanoseconds at launch, for --stats first_frame_ms\n";
}

std::optional<CommandLine> parseCommandLine(int argc, char** argv, std::string& error) {
    CommandLine c;
    std::vector<const CommandLineOption*> given;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const CommandLineOption* option = findCommandLineOption(a);
        if (!option) {
            error = "unknown argument '" + a + "' (see --help)";
            return std::nullopt;
        }
        std::string text;
        long long number = 0;
        if (!option->value.empty()) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return std::nullopt;
            }
            text = argv[++i];
            // An empty path would quietly mean "the default" (the real settings folder, say).
            if (text.empty()) {
                error = a + " needs a value, not an empty one";
                return std::nullopt;
            }
            if (const auto& r = option->range;
                r && (!parseWholeNumber(text, number) || number < r->min || number > r->max)) {
                error = a + ": '" + text + "' is not a whole number from " + std::to_string(r->min) + " to " +
                        std::to_string(r->max);
                return std::nullopt;
            }
        }
        if (const std::string why = option->apply(c, text, number); !why.empty()) {
            error = a + ": " + why;
            return std::nullopt;
        }
        given.push_back(option);
    }
    // Options of the bot mean nothing without it; saying so beats silently ignoring them.
    if (!c.bot)
        for (const CommandLineOption& o : commandLineOptions())
            if (o.needsBot && std::find(given.begin(), given.end(), &o) != given.end()) {
                error = std::string(o.name) + " needs --bot";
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
    // Passing ec keeps the filesystem calls from throwing; a query that fails simply answers
    // false.
    std::error_code ec;
    const fs::path p(path);
    if (fs::is_directory(p, ec)) return "is a folder, not a file";
    // A bare name such as "shot.png" has no parent path, so the current folder is the one to test.
    const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec)) return "its folder " + folder.string() + " does not exist";
    // Creating a file needs both write and search permission on its folder.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return "its folder " + folder.string() + " is not writable";
    // A file that already exists must be writable itself, since folder permission alone does not
    // allow its contents to be replaced.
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
    // A file, or a pipe or FIFO a shell hands over (--script <(...)); not a folder or a device, whose
    // reading would fail or never end.
    if (!c.script.empty()) {
        const fs::file_status st = fs::status(c.script, ec);
        if (!fs::is_regular_file(st) && !fs::is_fifo(st))
            return "--script " + c.script + ": " +
                   (fs::is_directory(st) ? "is a folder, not a file"
                    : fs::exists(st)     ? "is neither a file nor a pipe"
                                         : "no such file");
    }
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
