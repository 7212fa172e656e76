#pragma once
// The desktop program's command line.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace octotap {

struct CommandLine {
    bool help = false;
    bool version = false;
    bool verbose = false;            ///< debug lines on stderr
    std::optional<bool> fullscreen;  ///< --fullscreen / --window; unset: as last time
    bool headless = false;
    long long frames = -1;
    std::string screenshot;
    std::vector<std::pair<long long, std::string>> screenshotsAt;
    int width = 0, height = 0;
    std::optional<int> language;  ///< 1 Chinese, 0 English; unset: the system locale
    std::string dataDir;
    std::string assetsDir;
    std::string script;
    // Play harness.
    bool bot = false;
    int game = 0;                      ///< 0: none chosen
    int runs = 0;                      ///< 0: no limit
    std::string afterRun = "restart";  ///< what the bot presses on the results screen: restart or home
    bool tour = false;  ///< the bot opens every game once (a run of each, then Home), then the program ends
    std::string record;
    std::optional<long long> seed;
    std::string stats;
    long long monkey = 0;
};

/// Parses argv. On a bad argument returns nullopt and sets error to one line naming it.
std::optional<CommandLine> parseCommandLine(int argc, char** argv, std::string& error);
/// Checks the files and folders the command line names before the run starts: the assets folder holds the
/// game's pictures, a script is a file, every output can be written. Returns "" or one line naming the option.
std::string checkCommandLineFiles(const CommandLine& c);
/// The --help text.
std::string usageText();

}  // namespace octotap
