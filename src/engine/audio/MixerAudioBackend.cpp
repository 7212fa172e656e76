/*
 * Plays music and effects through SDL2_mixer, opening the device lazily and caching each loaded
 * file by path. Calls that need the device go through open(), which tries once and remembers the
 * outcome. After that, music() and chunk() return the cached pointer or load the file, and
 * freeChannel() picks where an effect sounds. musicState_ is kept apart from the mixer so that
 * play, pause and resume still give consistent answers without a device. The maps own the loaded
 * data, so the raw pointers handed around are valid only while this object lives.
 */
#include "engine/audio/MixerAudioBackend.h"

#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace {
constexpr eng::LogTag kLog{"audio"};
}  // namespace

namespace eng {
namespace {

// Caller values can come from game arithmetic; a NaN must not reach the mixer as a volume.
float clampOr(float value, float lo, float hi, float fallback) {
    if (!std::isfinite(value)) return fallback;
    return std::clamp(value, lo, hi);
}

// Maps 0..1 onto the mixer's integer scale, which ends at MIX_MAX_VOLUME (128): 0.5 gives 64, and
// 0.3 gives 38.4, rounded to 38. Callers pass values already clamped.
int mixerVolume(float unit) { return static_cast<int>(std::lround(unit * MIX_MAX_VOLUME)); }

}  // namespace

// unique_ptr skips its deleter for a null pointer, so the null entries kept for failed loads never
// get here.
void MixerAudioBackend::MixerDeleter::operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
void MixerAudioBackend::MixerDeleter::operator()(Mix_Music* m) const { Mix_FreeMusic(m); }

MixerAudioBackend::~MixerAudioBackend() {
    // Files are loaded only after open() succeeded, so without an open device both maps are empty
    // and there is nothing to release.
    if (state_ != DeviceState::Open) return;
    // Playback stops first, so that nothing is still sounding from the data freed below. Left to
    // the member destructors, the maps would be emptied only after this body, when the mixer is
    // already closed.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    // Every effect and track goes before the device closes.
    chunks_.clear();
    tracks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    if (weInitedAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudioBackend::open() {
    if (state_ != DeviceState::NotTried) return state_ == DeviceState::Open;
    // Set before the first attempt, so each early return below leaves the state at Unavailable and
    // later calls return false without trying or logging again.
    state_ = DeviceState::Unavailable;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        openError_ = std::string("SDL audio: ") + SDL_GetError();
        log(kLog, "no audio device (%s); the game runs without sound", openError_.c_str());
        return false;
    }
    weInitedAudio_ = true;
    const int wanted = MIX_INIT_MP3;
    if ((Mix_Init(wanted) & wanted) != wanted) {
        // Effects (WAV) still work; only the MP3 music would be silent.
        log(kLog, "MP3 decoding unavailable (%s); music will not play", Mix_GetError());
    }
    // Two output channels give the stereo that panning needs. 1024 is the buffer length in sample
    // frames, about 23 ms at 44100 Hz.
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        openError_ = std::string("SDL_mixer: ") + Mix_GetError();
        log(kLog, "no audio device (%s); the game runs without sound", openError_.c_str());
        // Undoes the earlier steps in reverse order. Clearing weInitedAudio_ records that the
        // subsystem reference has been given back.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        weInitedAudio_ = false;
        return false;
    }
    channels_ = Mix_AllocateChannels(kInitialEffectChannels);
    // The device may open after a volume was chosen, as setMusicVolume() stores the value before
    // calling open(), so the stored one is applied here.
    Mix_VolumeMusic(mixerVolume(musicVolume_));
    state_ = DeviceState::Open;
    return true;
}

Mix_Music* MixerAudioBackend::music(const std::string& path) {
    if (auto it = tracks_.find(path); it != tracks_.end()) return it->second.get();
    Mix_Music* m = Mix_LoadMUS(path.c_str());
    // A failed load is remembered too, so a broken file is reported once, not on every play.
    if (m == nullptr) log(kLog, "cannot load music '%s': %s", path.c_str(), Mix_GetError());
    tracks_.emplace(path, m);
    return m;
}

Mix_Chunk* MixerAudioBackend::chunk(const std::string& path) {
    if (auto it = chunks_.find(path); it != chunks_.end()) return it->second.get();
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (c == nullptr) log(kLog, "cannot load effect '%s': %s", path.c_str(), Mix_GetError());
    chunks_.emplace(path, c);
    return c;
}

void MixerAudioBackend::preloadMusic(const std::string& path) {
    if (open()) (void)music(path);
}

void MixerAudioBackend::playMusic(const std::string& path, bool loop) {
    if (!open()) {
        // Without a device the track counts as playing until it is paused, and even a track played
        // once never ends.
        musicState_ = MusicState::Playing;
        return;
    }
    Mix_Music* m = music(path);
    if (m == nullptr) {
        // A track that cannot be loaded still replaces the current one: the old music stops
        // instead of running on under a Stopped state.
        Mix_HaltMusic();
        musicState_ = MusicState::Stopped;
        return;
    }
    // SDL_mixer counts plays, not repeats: -1 is for ever, 0 is once.
    if (Mix_PlayMusic(m, loop ? -1 : 0) != 0) {
        log(kLog, "cannot play music '%s': %s", path.c_str(), Mix_GetError());
        musicState_ = MusicState::Stopped;
        return;
    }
    Mix_VolumeMusic(mixerVolume(musicVolume_));
    musicState_ = MusicState::Playing;
}

void MixerAudioBackend::setMusicVolume(float volume) {
    // The fallback is the current volume, so a NaN or infinity changes nothing.
    musicVolume_ = clampOr(volume, 0.0f, 1.0f, musicVolume_);
    if (open()) Mix_VolumeMusic(mixerVolume(musicVolume_));
}

void MixerAudioBackend::pauseMusic() {
    // The state check comes before open(), so a pause with no music started does not open the
    // device.
    if (musicState_ != MusicState::Playing) return;
    musicState_ = MusicState::Paused;
    if (open()) Mix_PauseMusic();
}

void MixerAudioBackend::resumeMusic() {
    if (musicState_ != MusicState::Paused) return;
    musicState_ = MusicState::Playing;
    if (open()) Mix_ResumeMusic();
}

bool MixerAudioBackend::isMusicPlaying() const {
    // musicState_ stays at Playing when a track runs out, which is why the mixer is asked as well
    // when the device is open.
    if (musicState_ != MusicState::Playing) return false;
    // A track played once ends by itself; without a device there is nothing to ask.
    if (state_ == DeviceState::Open) return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
    return true;
}

void MixerAudioBackend::preloadEffect(const std::string& path) {
    if (open()) (void)chunk(path);
}

int MixerAudioBackend::freeChannel() {
    // Group -1 covers all channels, and the result is -1 when none is free.
    int ch = Mix_GroupAvailable(-1);
    if (ch >= 0 || channels_ >= kMaxEffectChannels) return ch;
    const int before = channels_;
    // Doubles the pool up to the limit: 16, 32, 64, 128, 256. New channels are numbered after the
    // old ones, so when 16 busy channels become 32, channel 16 is the first free one and is
    // returned.
    channels_ = Mix_AllocateChannels(std::min(channels_ * 2, kMaxEffectChannels));
    return channels_ > before ? before : -1;
}

void MixerAudioBackend::playEffect(const std::string& path, float pitch, float pan, float gain) {
    if (!open()) return;
    if (pitch != 1.0f && !pitchWarned_) {
        pitchWarned_ = true;
        log(kLog, "effect pitch %.3f requested for '%s'; pitch changes are not supported, playing at 1",
            static_cast<double>(pitch), path.c_str());
    }
    Mix_Chunk* c = chunk(path);
    if (c == nullptr) return;
    const int ch = freeChannel();
    if (ch < 0) {
        if (!channelsFullWarned_) {
            channelsFullWarned_ = true;
            log(kLog, "all %d effect channels busy; dropping '%s'", channels_, path.c_str());
        }
        return;
    }
    const float p = clampOr(pan, -1.0f, 1.0f, 0.0f);
    const float g = clampOr(gain, 0.0f, 1.0f, 1.0f);
    // Panning only lowers the side opposite to the pan and keeps the near side at 255. A pan of
    // 0.5 gives left 128 (127.5 rounded) and right 255; -0.25 gives left 255 and right 191. At 0
    // both are 255.
    const auto left = static_cast<Uint8>(std::lround(255.0f * (p <= 0.0f ? 1.0f : 1.0f - p)));
    const auto right = static_cast<Uint8>(std::lround(255.0f * (p >= 0.0f ? 1.0f : 1.0f + p)));
    // Channels are reused: set both every time so an earlier effect's pan or gain never lingers.
    Mix_Volume(ch, mixerVolume(g));
    Mix_SetPanning(ch, left, right);
    // The 0 counts extra repeats, so the effect sounds once.
    if (Mix_PlayChannel(ch, c, 0) < 0) log(kLog, "cannot play effect '%s': %s", path.c_str(), Mix_GetError());
}

int MixerAudioBackend::playingEffects() const { return state_ == DeviceState::Open ? Mix_Playing(-1) : 0; }

}  // namespace eng
