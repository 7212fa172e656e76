#pragma once
// Log lines: one line per call, to stderr or to a sink that tests install. Two levels reach stderr always
// (warnings, and errors, marked "error: "); debug lines (what the game is doing: nodes removed, scene
// changes, advertisement requests) only when verbose. A sink receives every line, debug lines too.

#include <functional>
#include <string>

namespace eng {

/// Receives each log line without the "octotap: " prefix and without the newline.
using LogSink = std::function<void(const std::string& line)>;

/// The part of the game a line comes from, written in brackets at its start ("[audio] cannot load ...").
/// Each source file names its own: `constexpr eng::LogTag kLog{"audio"};`.
struct LogTag {
    const char* name;
};

/// A warning: formats printf-style and writes one line "octotap: [TAG] MESSAGE" to stderr (or hands
/// "[TAG] MESSAGE" to the sink). Embedded newlines become spaces so one call is always one line.
/// Thread-safe; never throws.
void log(LogTag tag, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
/// An error: "octotap: [TAG] error: MESSAGE" (the sink gets "[TAG] error: MESSAGE").
void logError(LogTag tag, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
/// A debug line: to the sink always ("[TAG] MESSAGE"), to stderr ("octotap: [TAG] debug: MESSAGE") only
/// when verbose.
void logDebug(LogTag tag, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

/// Debug lines on stderr: off unless set, or unless the environment has OCTOTAP_DEBUG (not empty, not 0).
void setLogVerbose(bool verbose);
[[nodiscard]] bool isLogVerbose();

/// Replaces the sink (nullptr restores stderr) and returns the previous one so callers can restore it.
/// The sink is called outside the log lock; a sink that logs itself writes to stderr, not to itself.
LogSink setLogSink(LogSink sink);

}  // namespace eng
