#pragma once
// Sound output for tests: plays nothing and lists every call, with its settings and when it came.

#include "engine/audio/AudioBackend.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// One call made on the sound output.
struct AudioEvent {
    enum class Kind { PreloadMusic, PlayMusic, SetMusicVolume, PauseMusic, ResumeMusic, PreloadEffect, PlayEffect };
    Kind kind = Kind::PlayEffect;
    std::string path;      ///< full path as passed in ("" for volume, pause and resume)
    std::string fileName;  ///< last component of `path`, e.g. "hit.wav"
    bool loop = false;     ///< PlayMusic only
    float pitch = 1.0f;    ///< PlayEffect only
    float pan = 0.0f;      ///< PlayEffect only, -1 left to 1 right
    float gain = 1.0f;     ///< PlayEffect only, 0 to 1
    float volume = 0.0f;   ///< SetMusicVolume only, 0 to 1 as passed (not clamped)
    double time = 0.0;     ///< the clock's reading when the call came (seconds, or whatever the clock counts)
};

/// Records instead of playing. Owned by whoever installs it (usually AudioEngine); lives as its owner says.
/// Tracks the music state like a real channel: playing after playMusic, paused by pauseMusic while
/// playing, playing again by resumeMusic while paused (loops never end; a single play also never ends).
class RecordingAudioBackend final : public AudioBackend {
public:
    /// Source of AudioEvent::time; the default clock always reads 0. Tests pass their frame clock.
    void setClock(std::function<double()> clock);

    void preloadMusic(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void setMusicVolume(float volume) override;
    void pauseMusic() override;
    void resumeMusic() override;
    [[nodiscard]] bool isMusicPlaying() const override;
    void preloadEffect(const std::string& path) override;
    void playEffect(const std::string& path, float pitch, float pan, float gain) override;

    /// Every call so far, oldest first.
    [[nodiscard]] const std::vector<AudioEvent>& events() const { return events_; }
    /// The calls of one kind, oldest first.
    [[nodiscard]] std::vector<AudioEvent> events(AudioEvent::Kind kind) const;
    /// Number of effects played whose file name (last path component) is `fileName`.
    [[nodiscard]] int effectCount(std::string_view fileName) const;
    /// Number of effects played in total.
    [[nodiscard]] int effectCount() const;
    /// File names of the effects played, in order.
    [[nodiscard]] std::vector<std::string> effectsPlayed() const;
    /// True after pauseMusic stopped playing music, until resumeMusic or playMusic.
    [[nodiscard]] bool isMusicPaused() const { return state_ == MusicState::Paused; }
    /// File name of the track last started ("" before any).
    [[nodiscard]] const std::string& currentMusic() const { return currentMusic_; }
    /// True when the track last started loops.
    [[nodiscard]] bool musicLoops() const { return musicLoops_; }
    /// Music volume last set, clamped to 0..1 like a real channel (1 before any call).
    [[nodiscard]] float musicVolume() const { return musicVolume_; }
    /// Forgets the recorded calls; the music state stays.
    void clearEvents() { events_.clear(); }

private:
    enum class MusicState { Stopped, Playing, Paused };

    AudioEvent& record(AudioEvent::Kind kind, const std::string& path);

    std::function<double()> clock_;
    std::vector<AudioEvent> events_;
    MusicState state_ = MusicState::Stopped;
    std::string currentMusic_;
    bool musicLoops_ = false;
    float musicVolume_ = 1.0f;
};

}  // namespace eng
