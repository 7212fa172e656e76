#pragma once
// Test helper: collects log lines while alive, then puts the previous sink back.

#include "engine/base/Log.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

/// Captures every log line (any thread) from construction to destruction; restores the previous sink.
/// Non-copyable; captures nest (the innermost one gets the lines while it lives).
class LogCapture {
public:
    LogCapture() : state_(std::make_shared<State>()) {
        previous_ = setLogSink([state = state_](const std::string& line) {
            std::lock_guard lock(state->mutex);
            state->lines.push_back(line);
        });
    }
    ~LogCapture() { setLogSink(std::move(previous_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// A copy of the lines captured so far, oldest first.
    [[nodiscard]] std::vector<std::string> lines() const {
        std::lock_guard lock(state_->mutex);
        return state_->lines;
    }
    /// Number of captured lines that contain `part`.
    [[nodiscard]] size_t count(const std::string& part) const {
        std::lock_guard lock(state_->mutex);
        return static_cast<size_t>(std::count_if(state_->lines.begin(), state_->lines.end(), [&](const std::string& l) {
            return l.find(part) != std::string::npos;
        }));
    }
    /// True when some captured line contains `part`.
    [[nodiscard]] bool contains(const std::string& part) const { return count(part) > 0; }
    /// Forgets the lines captured so far.
    void clear() {
        std::lock_guard lock(state_->mutex);
        state_->lines.clear();
    }

private:
    struct State {
        std::mutex mutex;
        std::vector<std::string> lines;
    };
    std::shared_ptr<State> state_;
    LogSink previous_;
};

}  // namespace eng
