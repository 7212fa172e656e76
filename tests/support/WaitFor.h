#pragma once
// Waiting on a condition with a bound, for tests that watch another process: a loaded machine only makes
// the wait longer, never the test's outcome different.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <optional>
#include <thread>

/// Checks `ready` every 20 ms until it holds or `seconds` have passed; whether it came to hold.
inline bool waitFor(const std::function<bool()>& ready, int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!ready()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

/// The wait status of the child `pid` once it has ended, or nullopt when it was still running after
/// `seconds` (it is then killed, so that no run outlives its test).
inline std::optional<int> waitForExit(pid_t pid, int seconds) {
    int status = 0;
    if (waitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, seconds)) return status;
    ::kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return std::nullopt;
}
