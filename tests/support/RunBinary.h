#pragma once
// Runs the built game binary headless, as a player or a script would, and keeps what it printed.
#include <sys/wait.h>

#include <cstdio>
#include <string>

struct BinaryResult {
    int code;            ///< exit code, -1 when it did not exit normally
    std::string output;  ///< stdout and stderr together
};

/// Runs `binary` with `args` (shell words) in the environment `env` (shell words for env(1), such as
/// "-u DISPLAY SDL_AUDIODRIVER=disk"), started by `launcher` (shell words, such as tools/with-x-server) if given.
inline BinaryResult runBinaryIn(const std::string& env, const std::string& binary, const std::string& args,
                                const std::string& launcher = "") {
    std::string cmd = launcher + " env " + env + " '" + binary + "' " + args + " 2>&1";
    BinaryResult r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

/// Runs the binary with `args` (shell words) on SDL's dummy video and audio drivers.
inline BinaryResult runBinary(const std::string& args) {
    return runBinaryIn("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy", OCTOTAP_BINARY, args);
}
