#pragma once
// Test helper: routes the audio player into a recording for one scope, then puts the old output back.

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"

#include <memory>

namespace eng {

/// Installs a RecordingAudioBackend into AudioEngine for its lifetime; the recording is owned by
/// AudioEngine meanwhile and valid until this object dies, which restores the previous backend.
class ScopedAudioRecording {
public:
    ScopedAudioRecording() {
        auto recording = std::make_unique<RecordingAudioBackend>();
        recording_ = recording.get();
        previous_ = AudioEngine::instance().setBackend(std::move(recording));
    }
    ~ScopedAudioRecording() { AudioEngine::instance().setBackend(std::move(previous_)); }
    ScopedAudioRecording(const ScopedAudioRecording&) = delete;
    ScopedAudioRecording& operator=(const ScopedAudioRecording&) = delete;

    /// What was played while this scope lived.
    [[nodiscard]] RecordingAudioBackend& recording() const { return *recording_; }
    [[nodiscard]] RecordingAudioBackend* operator->() const { return recording_; }

private:
    RecordingAudioBackend* recording_ = nullptr;  // owned by AudioEngine while installed
    std::unique_ptr<AudioBackend> previous_;
};

}  // namespace eng
