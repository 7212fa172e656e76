#include "engine/base/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace eng {
namespace {

std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}

LogSink& currentSink() {
    static LogSink sink;
    return sink;
}

// Set while a sink runs on this thread, so a sink that logs cannot recurse into itself.
thread_local bool insideSink = false;

void writeStderr(const std::string& line) {
    // A single fputs per line keeps lines from different threads whole.
    std::string out = "octotap: " + line + "\n";
    std::fputs(out.c_str(), stderr);
    std::fflush(stderr);
}

// Both take a printf format and its arguments as a va_list; the callers' own format attributes (log,
// logError, logDebug) check them.
__attribute__((format(printf, 1, 0))) std::string format(const char* fmt, va_list args) {
    if (fmt == nullptr) return "(null log format)";
    char small[512];
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    if (needed < 0) return std::string("(bad log format: ") + fmt + ")";
    if (static_cast<size_t>(needed) < sizeof small) return std::string(small, static_cast<size_t>(needed));
    std::vector<char> big(static_cast<size_t>(needed) + 1);
    std::vsnprintf(big.data(), big.size(), fmt, args);
    return std::string(big.data(), static_cast<size_t>(needed));
}

enum class Level { Debug, Warning, Error };

// -1: not decided yet (the environment decides on first use).
std::atomic<int> verbose{-1};

bool verboseNow() {
    int v = verbose.load();
    if (v < 0) {
        const char* env = std::getenv("OCTOTAP_DEBUG");
        v = env && *env && std::strcmp(env, "0") != 0 ? 1 : 0;
        verbose.store(v);
    }
    return v == 1;
}

__attribute__((format(printf, 3, 0))) void write(LogTag tag, Level level, const char* fmt, va_list args) {
    try {
        std::string message = format(fmt, args);
        while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
        for (char& c : message) {
            if (c == '\n' || c == '\r') c = ' ';
        }
        const std::string prefix = std::string("[") + (tag.name ? tag.name : "?") + "] ";
        const std::string line = prefix + (level == Level::Error ? "error: " : "") + message;

        LogSink sink;
        {
            std::lock_guard lock(sinkMutex());
            sink = currentSink();
        }
        if (sink && !insideSink) {
            insideSink = true;
            try {
                sink(line);
            } catch (...) {
                insideSink = false;
                writeStderr("log sink threw; line was: " + line);
                return;
            }
            insideSink = false;
        } else if (level != Level::Debug) {
            writeStderr(line);
        } else if (verboseNow()) {
            writeStderr(prefix + "debug: " + message);
        }
    } catch (...) {
        // Out of memory while logging: drop the line rather than take the game down.
    }
}

}  // namespace

void log(LogTag tag, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    write(tag, Level::Warning, fmt, args);
    va_end(args);
}

void logError(LogTag tag, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    write(tag, Level::Error, fmt, args);
    va_end(args);
}

void logDebug(LogTag tag, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    write(tag, Level::Debug, fmt, args);
    va_end(args);
}

void setLogVerbose(bool on) { verbose.store(on ? 1 : 0); }

bool isLogVerbose() { return verboseNow(); }

LogSink setLogSink(LogSink sink) {
    std::lock_guard lock(sinkMutex());
    LogSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

}  // namespace eng
