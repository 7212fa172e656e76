#pragma once
// What the engine's audio player needs from a sound output: one music channel and one-shot effects.

#include <string>

namespace eng {

/// A sound output behind AudioEngine; owned by AudioEngine, called on the main thread only.
/// Paths are full file paths (already resolved through the search paths). Every call must succeed
/// silently when there is nothing to play on, so a headless run behaves like one with speakers.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// Loads the music file so the first playMusic of it does not stall the frame.
    virtual void preloadMusic(const std::string& path) = 0;
    /// Starts `path` on the music channel (replacing what plays there); `loop` repeats it for ever.
    virtual void playMusic(const std::string& path, bool loop) = 0;
    /// Music volume, 0 (silent) to 1 (full); values outside are clamped. Kept across tracks.
    virtual void setMusicVolume(float volume) = 0;
    /// Pauses the music channel; nothing happens when no music plays or it is paused already.
    virtual void pauseMusic() = 0;
    /// Resumes paused music; nothing happens when it is not paused.
    virtual void resumeMusic() = 0;
    /// True while music has been started, has not ended and is not paused.
    [[nodiscard]] virtual bool isMusicPlaying() const = 0;

    /// Loads the effect file into memory so playing it later costs nothing.
    virtual void preloadEffect(const std::string& path) = 0;
    /// Plays `path` once. `pitch` 1 = as recorded; `pan` -1 (left) to 1 (right), 0 centre;
    /// `gain` 0 to 1. Effects overlap each other and the music.
    virtual void playEffect(const std::string& path, float pitch, float pan, float gain) = 0;
};

}  // namespace eng
