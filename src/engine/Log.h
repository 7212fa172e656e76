#pragma once
// Debug log lines: one line per call, to stderr or to a sink that tests install.

#include <functional>
#include <string>

namespace eng {

/// Receives each log line without the "octotap: " prefix and without the newline.
using LogSink = std::function<void(const std::string& line)>;

/// Formats printf-style and writes one line "octotap: MESSAGE" to stderr (or hands MESSAGE to the sink).
/// Embedded newlines become spaces so one call is always one line. Thread-safe; never throws.
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

/// Replaces the sink (nullptr restores stderr) and returns the previous one so callers can restore it.
/// The sink is called outside the log lock; a sink that logs itself writes to stderr, not to itself.
LogSink setLogSink(LogSink sink);

} // namespace eng
