// A headless run that runs on and on (a bot soak, a monkey) stops cleanly on SIGTERM, SIGINT and a hang-up
// (SIGHUP, as SIGTERM), at the end of a frame, with its --stats and --record files written.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/TempDir.h"
#include "support/RowName.h"

namespace octotap {

namespace {

struct Stopped {
    int code = -1;  // exit code, -1 when it did not exit by itself
    bool exitedInTime = false;
};

// Starts an endless headless monkey run, lets it play for two seconds, sends `signal`, and waits up to 20 s.
Stopped runAndSignal(int signal, const std::filesystem::path& dir) {
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        const std::string data = (dir / "data").string(), stats = (dir / "stats.json").string(),
                          record = (dir / "touches.txt").string();
        execl(OCTOTAP_BINARY, OCTOTAP_BINARY, "--headless", "--monkey", "100000000", "--seed", "3", "--data-dir",
              data.c_str(), "--stats", stats.c_str(), "--record", record.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    Stopped out;
    if (pid < 0) return out;
    std::this_thread::sleep_for(std::chrono::seconds(2));
    ::kill(pid, signal);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            out.exitedInTime = true;
            out.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return out;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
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

}  // namespace octotap
