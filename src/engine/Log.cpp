#include "engine/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace eng {
namespace {

// A function-local static is built on first use, so logging works from the constructors of other
// statics too.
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

std::string format(const char* fmt, va_list args) {
    if (fmt == nullptr) return "(null log format)";
    char small[512];
    va_list copy;
    va_copy(copy, args);
    // Measures and formats in one go, using up the copy so that args is still fresh for a second
    // pass. The result excludes the terminator: 511 characters fit in small, 512 need the heap
    // buffer of 513.
    const int needed = std::vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    if (needed < 0) return std::string("(bad log format: ") + fmt + ")";
    if (static_cast<size_t>(needed) < sizeof small) return std::string(small, static_cast<size_t>(needed));
    std::vector<char> big(static_cast<size_t>(needed) + 1);
    std::vsnprintf(big.data(), big.size(), fmt, args);
    return std::string(big.data(), static_cast<size_t>(needed));
}

} // namespace

void log(const char* fmt, ...) {
    try {
        va_list args;
        va_start(args, fmt);
        std::string line = format(fmt, args);
        va_end(args);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        for (char& c : line) {
            if (c == '\n' || c == '\r') c = ' ';
        }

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
        } else {
            writeStderr(line);
        }
    } catch (...) {
        // Out of memory while logging: drop the line rather than take the game down.
    }
}

// Returns the former sink so a caller can put it back; an empty sink brings back stderr.
LogSink setLogSink(LogSink sink) {
    std::lock_guard lock(sinkMutex());
    LogSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

} // namespace eng
