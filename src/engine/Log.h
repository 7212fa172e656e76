#pragma once
// Log lines: one line per call, to stderr or to a sink that tests install. Two levels reach stderr always
// (warnings, and errors, marked "error: "); debug lines (what the game is doing: nodes removed, scene
// changes, advertisement requests) only when verbose. A sink receives every line, debug lines too.

#include <functional>
#include <string>

namespace eng {

/// Receives each log line without the "octotap: " prefix and without the newline.
using LogSink = std::function<void(const std::string& line)>;

/// A warning: formats printf-style and writes one line "octotap: MESSAGE" to stderr (or hands MESSAGE to
/// the sink). Embedded newlines become spaces so one call is always one line. Thread-safe; never throws.
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
/// An error: "octotap: error: MESSAGE" (the sink gets "error: MESSAGE").
void logError(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
/// A debug line: to the sink always, to stderr ("octotap: debug: MESSAGE") only when verbose.
void logDebug(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

/// Debug lines on stderr: off unless set, or unless the environment has OCTOTAP_DEBUG (not empty, not 0).
void setLogVerbose(bool verbose);
[[nodiscard]] bool isLogVerbose();

/// Replaces the sink (nullptr restores stderr) and returns the previous one so callers can restore it.
/// The sink is called outside the log lock; a sink that logs itself writes to stderr, not to itself.
LogSink setLogSink(LogSink sink);

} // namespace eng
