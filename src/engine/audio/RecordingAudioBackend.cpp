/*
 * Stores each call as an AudioEvent and keeps a small model of the music channel beside the list.
 * record() fills the fields common to all kinds, then the calling method adds its own settings to
 * the stored event. Calls are recorded even when they change no state, such as a pause with
 * nothing playing. The queries at the end scan the list, so clearEvents() resets their answers but
 * not the music state.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Accepts both slash styles: "sfx/hit.wav" and "sfx\hit.wav" both give "hit.wav". A path without a
// slash comes back whole, and one ending in a slash gives an empty string.
std::string lastComponent(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void RecordingAudioBackend::setClock(std::function<double()> clock) { clock_ = std::move(clock); }

// The returned reference points into events_ and may dangle after the next record() or
// clearEvents(), so callers fill in their fields at once and do not keep it.
AudioEvent& RecordingAudioBackend::record(AudioEvent::Kind kind, const std::string& path) {
    AudioEvent e;
    e.kind = kind;
    e.path = path;
    e.fileName = lastComponent(path);
    // Calling an empty std::function would throw, so without a clock the time is 0.
    e.time = clock_ ? clock_() : 0.0;
    events_.push_back(std::move(e));
    return events_.back();
}

void RecordingAudioBackend::preloadMusic(const std::string& path) { record(AudioEvent::Kind::PreloadMusic, path); }

void RecordingAudioBackend::playMusic(const std::string& path, bool loop) {
    record(AudioEvent::Kind::PlayMusic, path).loop = loop;
    currentMusic_ = lastComponent(path);
    musicLoops_ = loop;
    // Starting a track also ends a pause, whatever the state was before.
    state_ = MusicState::Playing;
}

void RecordingAudioBackend::setMusicVolume(float volume) {
    record(AudioEvent::Kind::SetMusicVolume, "").volume = volume;
    // The event keeps the raw argument while the tracked volume is clamped: 2.0 is recorded as 2.0
    // but tracked as 1. A NaN or infinity is recorded and leaves the tracked volume alone.
    if (std::isfinite(volume)) musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

void RecordingAudioBackend::pauseMusic() {
    record(AudioEvent::Kind::PauseMusic, "");
    if (state_ == MusicState::Playing) state_ = MusicState::Paused;
}

void RecordingAudioBackend::resumeMusic() {
    record(AudioEvent::Kind::ResumeMusic, "");
    if (state_ == MusicState::Paused) state_ = MusicState::Playing;
}

bool RecordingAudioBackend::isMusicPlaying() const { return state_ == MusicState::Playing; }

void RecordingAudioBackend::preloadEffect(const std::string& path) { record(AudioEvent::Kind::PreloadEffect, path); }

void RecordingAudioBackend::playEffect(const std::string& path, float pitch, float pan, float gain) {
    AudioEvent& e = record(AudioEvent::Kind::PlayEffect, path);
    e.pitch = pitch;
    e.pan = pan;
    e.gain = gain;
}

std::vector<AudioEvent> RecordingAudioBackend::events(AudioEvent::Kind kind) const {
    std::vector<AudioEvent> out;
    std::copy_if(events_.begin(), events_.end(), std::back_inserter(out),
                 [kind](const AudioEvent& e) { return e.kind == kind; });
    return out;
}

int RecordingAudioBackend::effectCount(std::string_view fileName) const {
    return static_cast<int>(std::count_if(events_.begin(), events_.end(), [fileName](const AudioEvent& e) {
        // Compares the last path component only, so files of the same name in different folders
        // are counted together.
        return e.kind == AudioEvent::Kind::PlayEffect && e.fileName == fileName;
    }));
}

int RecordingAudioBackend::effectCount() const {
    return static_cast<int>(std::count_if(events_.begin(), events_.end(),
                                          [](const AudioEvent& e) { return e.kind == AudioEvent::Kind::PlayEffect; }));
}

std::vector<std::string> RecordingAudioBackend::effectsPlayed() const {
    std::vector<std::string> out;
    for (const AudioEvent& e : events_) {
        if (e.kind == AudioEvent::Kind::PlayEffect) out.push_back(e.fileName);
    }
    return out;
}

}  // namespace eng
