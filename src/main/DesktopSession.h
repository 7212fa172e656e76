#pragma once
// What one run of the desktop program drives and watches besides the game itself: the replayed touch
// script, the recording of touches, the bot or the monkey, the --stats summary and the log of runs.
#include <time.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "engine/platform/AppRunner.h"
#include "harness/BotDriver.h"
#include "harness/Monkey.h"
#include "harness/RunStats.h"
#include "harness/TouchScript.h"

namespace octotap {

class DesktopSession {
public:
    /// `cl` must outlive the session; `launched` is when the program started (CLOCK_MONOTONIC).
    DesktopSession(const CommandLine& cl, std::vector<ScriptedTouch> script, timespec launched);
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    /// Opens the outputs the command line names (found out now rather than after a long run) and makes
    /// the bot or monkey it asks for. Returns "" or one line naming the option at fault.
    [[nodiscard]] std::string open();
    /// Hooks the session into the run loop's frames and exit; the session must outlive the run.
    void watch(eng::RunOptions& options);
    /// What follows the run: the summary written, the stuck checks. Returns the program's exit code.
    int finish(int code);

private:
    void onFirstFrame();
    void onSceneChanged(eng::Scene* scene);

    const CommandLine& cl_;
    const std::vector<ScriptedTouch> script_;
    const timespec launched_;
    size_t nextScripted_ = 0;
    std::ofstream record_;
    std::optional<BotDriver> bot_;
    std::optional<Monkey> monkey_;
    std::optional<RunStats> stats_;
    int runsSeen_ = 0;
    long long framesRun_ = 0;
};

}  // namespace octotap
