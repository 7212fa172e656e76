// A headless run that runs on and on (a bot soak, a monkey) stops cleanly on SIGTERM, SIGINT and a hang-up
// (SIGHUP, as SIGTERM), at the end of a frame, with its --stats and --record files written; a window run
// stopped by Ctrl-C ends the same way.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/TempDir.h"
#include "support/RowName.h"
#include "support/WaitFor.h"

namespace octotap {

namespace {

struct Stopped {
    int code = -1;  // exit code, -1 when it did not exit by itself
    bool exitedInTime = false;
};

// Starts an endless headless monkey run, lets it play until its first touches are recorded, sends
// `signal`, and waits up to 20 s.
Stopped runAndSignal(int signal, const std::filesystem::path& dir) {
    const std::filesystem::path record = dir / "touches.txt";
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        const std::string data = (dir / "data").string(), stats = (dir / "stats.json").string();
        execl(OCTOTAP_BINARY, OCTOTAP_BINARY, "--headless", "--monkey", "100000000", "--seed", "3", "--data-dir",
              data.c_str(), "--stats", stats.c_str(), "--record", record.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    Stopped out;
    if (pid < 0) return out;
    // Touches reach the file a buffer at a time, long after the signal handlers are in place.
    std::error_code ec;
    waitFor([&] { return std::filesystem::file_size(record, ec) > 0 && !ec; }, 60);
    ::kill(pid, signal);
    if (const auto status = waitForExit(pid, 20)) {
        out.exitedInTime = true;
        out.code = WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
    }
    return out;
}

std::string slurpFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

namespace {
struct Signal {
    const char* name;
    int signal;
    int code;
};

class StopSignal : public testing::TestWithParam<Signal> {};
}  // namespace

TEST_P(StopSignal, EndsAHeadlessRunWithItsFilesWritten) {
    const Signal& row = GetParam();
    enginetest::TempDir dir;
    const Stopped s = runAndSignal(row.signal, dir.path());
    ASSERT_TRUE(s.exitedInTime) << "the run did not stop";
    EXPECT_EQ(s.code, row.code);
    const std::string stats = slurpFile(dir / "stats.json");
    EXPECT_NE(stats.find("\"frames\""), std::string::npos) << stats.substr(0, 200);
    EXPECT_NE(slurpFile(dir / "touches.txt").find(" down "), std::string::npos) << "the monkey's touches were recorded";
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignal,
                         testing::Values(Signal{"Sigterm", SIGTERM, 0}, Signal{"Sigint", SIGINT, 130},
                                         Signal{"Sighup", SIGHUP, 0}),
                         RowName());

TEST(StopSignal, SigintEndsAWindowedRunWith130AndItsStatsWritten) {
    // A window on an X server of the test's own (which stops the whole run after its own time limit). The
    // game's process id comes through a file; its first frame is the verbose log's first scene line, so
    // the signal reaches a loop that runs, however long a loaded machine takes to get there.
    enginetest::TempDir dir;
    const std::filesystem::path pidFile = dir / "pid", log = dir / "log.txt", stats = dir / "stats.json";
    const std::string command =
        std::string(OCTOTAP_WITH_X_SERVER) + " bash -c 'echo $$ >\"$0\"; exec env -u SDL_VIDEODRIVER " +
        "SDL_AUDIODRIVER=dummy \"$1\" --window --verbose --data-dir \"$2\" --stats \"$3\" 2>\"$4\"' '" +
        pidFile.string() + "' '" + OCTOTAP_BINARY + "' '" + (dir / "data").string() + "' '" + stats.string() + "' '" +
        log.string() + "'";
    const pid_t launcher = fork();
    if (launcher == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(launcher, 0);
    int status = 0;
    bool gone = false;
    const auto launcherEnded = [&] { return gone || (gone = waitpid(launcher, &status, WNOHANG) == launcher); };
    pid_t game = 0;
    const bool running = waitFor(
        [&] {
            if (launcherEnded()) return false;
            std::ifstream(pidFile) >> game;
            return game > 0 && slurpFile(log).find("scene: HomeScene") != std::string::npos;
        },
        90);
    if (running) ::kill(game, SIGINT);
    if (!gone) {
        const auto ended = waitForExit(launcher, running ? 90 : 0);
        ASSERT_TRUE(ended) << "the window run did not stop:\n" << slurpFile(log);
        status = *ended;
    }
    ASSERT_TRUE(running) << "the window's loop did not start, or the run ended before the signal:\n" << slurpFile(log);
    ASSERT_TRUE(WIFEXITED(status)) << slurpFile(log);
    EXPECT_EQ(WEXITSTATUS(status), 130) << "(124: the X server's time limit stopped it)\n" << slurpFile(log);
    const std::string summary = slurpFile(stats);
    EXPECT_NE(summary.find("\"first_frame_ms\""), std::string::npos) << summary;
    EXPECT_TRUE(summary.ends_with("]\n}\n")) << "the whole summary: " << summary;
}

}  // namespace octotap
