#pragma once
// The game's audio player: one music channel and one-shot effects, asked for by file name.

#include "engine/audio/AudioBackend.h"

#include <memory>
#include <string>
#include <unordered_set>

namespace eng {

/// Process-wide audio player; the instance lives until exit and owns its backend. Main thread only.
/// Names are looked up through FileUtils' search paths; a name found nowhere is logged once (per
/// backend) and the call does nothing. With no audio device every call still returns normally.
class AudioEngine {
public:
    /// The single instance, created on first use. Its backend is SDL2_mixer until setBackend says otherwise.
    [[nodiscard]] static AudioEngine& instance();

    /// Installs `backend` (nullptr: the SDL2_mixer output, made on next use) and returns the previous
    /// one (nullptr when none was made yet), so a test can put it back.
    std::unique_ptr<AudioBackend> setBackend(std::unique_ptr<AudioBackend> backend);
    /// The backend in use; creates the SDL2_mixer one if none is set. Valid until the next setBackend.
    [[nodiscard]] AudioBackend& backend();
    /// Releases the backend (closing the audio device); the next call makes a fresh SDL2_mixer one.
    void shutdown();

    /// Loads the track `name` ahead of playing it.
    void preloadMusic(const std::string& name);
    /// Starts the track `name` on the music channel; `loop` repeats it for ever.
    void playMusic(const std::string& name, bool loop = true);
    /// Music volume, 0 to 1 (clamped); it carries over to later tracks.
    void setMusicVolume(float volume);
    /// The music volume last set, 0 to 1 (1 before any call).
    [[nodiscard]] float musicVolume() const { return musicVolume_; }
    /// Pauses the music; no effect when none plays.
    void pauseMusic();
    /// Resumes paused music; no effect when it is not paused.
    void resumeMusic();
    /// True while the music channel plays (started, not ended, not paused).
    [[nodiscard]] bool isMusicPlaying();

    /// Loads the effect `name` ahead of playing it.
    void preloadEffect(const std::string& name);
    /// Plays the effect `name` once: pitch 1 = as recorded, pan -1 left .. 1 right, gain 0..1.
    void playEffect(const std::string& name, float pitch = 1.0f, float pan = 0.0f, float gain = 1.0f);

    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

private:
    AudioEngine() = default;
    ~AudioEngine() = default;

    /// Full path of `name`, or "" (logged once per name) when found nowhere.
    [[nodiscard]] std::string resolve(const std::string& name, const char* what);

    std::unique_ptr<AudioBackend> backend_;
    std::unordered_set<std::string> reportedMissing_;
    float musicVolume_ = 1.0f;
};

}  // namespace eng
