#pragma once
// Sound output on SDL2_mixer: MP3 (or WAV/OGG) music on the music channel, WAV effects on mixing channels.

#include "engine/audio/AudioBackend.h"

#include <memory>
#include <string>
#include <unordered_map>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng {

/// Plays through SDL2_mixer. Owns the loaded chunks and tracks; frees them and closes the device when
/// destroyed. The device opens on the first call; when it cannot be opened (no sound card, headless
/// machine) that is logged once and every later call does nothing, while the music state
/// (playing/paused) is still kept so callers see the same answers as with a device.
/// Pitch: SDL2_mixer cannot resample a chunk on the fly, so a pitch other than 1 is ignored
/// (logged once); the game always plays effects at pitch 1.
class MixerAudioBackend final : public AudioBackend {
public:
    /// Output sample rate (Hz), channel count and the number of effect channels opened at first.
    static constexpr int kFrequency = 44100;
    static constexpr int kInitialEffectChannels = 16;
    /// Effect channels never grow beyond this; a play with all of them busy is dropped (logged once).
    static constexpr int kMaxEffectChannels = 256;

    MixerAudioBackend() = default;
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    void preloadMusic(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void setMusicVolume(float volume) override;
    void pauseMusic() override;
    void resumeMusic() override;
    [[nodiscard]] bool isMusicPlaying() const override;
    void preloadEffect(const std::string& path) override;
    void playEffect(const std::string& path, float pitch, float pan, float gain) override;

    /// Opens the device now if not tried yet; true when it is open. Later calls return the same answer.
    [[nodiscard]] bool open();
    /// True once the device has been opened successfully.
    [[nodiscard]] bool isOpen() const { return state_ == DeviceState::Open; }
    /// Why the device could not be opened ("" while it is open or not tried yet).
    [[nodiscard]] const std::string& openError() const { return openError_; }
    /// Number of effect channels sounding right now (0 without a device).
    [[nodiscard]] int playingEffects() const;
    /// Number of effect channels allocated (grows when every channel is busy).
    [[nodiscard]] int effectChannels() const { return channels_; }
    /// The music volume last set, 0 to 1.
    [[nodiscard]] float musicVolume() const { return musicVolume_; }

private:
    enum class DeviceState { NotTried, Open, Unavailable };
    enum class MusicState { Stopped, Playing, Paused };

    /// Frees a loaded effect or track when its owner lets it go.
    struct MixerDeleter {
        void operator()(Mix_Chunk* c) const;
        void operator()(Mix_Music* m) const;
    };

    [[nodiscard]] Mix_Music* music(const std::string& path);
    [[nodiscard]] Mix_Chunk* chunk(const std::string& path);
    [[nodiscard]] int freeChannel();

    DeviceState state_ = DeviceState::NotTried;
    std::string openError_;
    bool weInitedAudio_ = false;
    int channels_ = 0;
    float musicVolume_ = 1.0f;
    MusicState musicState_ = MusicState::Stopped;
    bool pitchWarned_ = false;
    bool channelsFullWarned_ = false;
    // A path that failed to load keeps a null entry, so it is reported once.
    std::unordered_map<std::string, std::unique_ptr<Mix_Chunk, MixerDeleter>> chunks_;
    std::unordered_map<std::string, std::unique_ptr<Mix_Music, MixerDeleter>> tracks_;
};

}  // namespace eng
