/*
 * Turns file names into full paths and hands the calls to the installed backend. Preload and play
 * calls go through resolve() first and touch the backend only when a path came back, while volume,
 * pause and resume go straight to it. backend() creates the SDL2_mixer output on demand, so these
 * calls work in any order, even after shutdown().
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/MixerAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/store/FileUtils.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr eng::LogTag kLog{"audio"};
}  // namespace

namespace eng {

AudioEngine& AudioEngine::instance() {
    static AudioEngine engine;
    return engine;
}

std::unique_ptr<AudioBackend> AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    // After the swap the parameter holds the previous backend, so returning it passes ownership to
    // the caller. A null argument leaves backend_ empty, and backend() fills it on next use.
    std::swap(backend_, backend);
    // A new output has heard nothing yet: report missing files to it afresh.
    reportedMissing_.clear();
    return backend;
}

AudioBackend& AudioEngine::backend() {
    if (!backend_) backend_ = std::make_unique<MixerAudioBackend>();
    return *backend_;
}

void AudioEngine::shutdown() {
    backend_.reset();
    reportedMissing_.clear();
}

std::string AudioEngine::resolve(const std::string& name, const char* what) {
    std::string path = FileUtils::instance().fullPathForFilename(name);
    // insert().second is true only the first time a name goes in, so a name requested every frame
    // is logged once. The set is keyed by name alone, whichever kind of sound was asked for.
    if (path.empty() && reportedMissing_.insert(name).second) {
        log(kLog, "%s '%s' not found in the search paths; it will not play", what, name.c_str());
    }
    return path;
}

void AudioEngine::preloadMusic(const std::string& name) {
    if (const std::string path = resolve(name, "music"); !path.empty()) backend().preloadMusic(path);
}

void AudioEngine::playMusic(const std::string& name, bool loop) {
    if (const std::string path = resolve(name, "music"); !path.empty()) backend().playMusic(path, loop);
}

void AudioEngine::setMusicVolume(float volume) {
    // A NaN or infinity leaves the remembered volume unchanged, and 1.5 is remembered as 1. The
    // backend gets the raw value and does its own clamping.
    if (std::isfinite(volume)) musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    backend().setMusicVolume(volume);
}

void AudioEngine::pauseMusic() { backend().pauseMusic(); }

void AudioEngine::resumeMusic() { backend().resumeMusic(); }

bool AudioEngine::isMusicPlaying() { return backend().isMusicPlaying(); }

void AudioEngine::preloadEffect(const std::string& name) {
    if (const std::string path = resolve(name, "effect"); !path.empty()) backend().preloadEffect(path);
}

void AudioEngine::playEffect(const std::string& name, float pitch, float pan, float gain) {
    if (const std::string path = resolve(name, "effect"); !path.empty()) backend().playEffect(path, pitch, pan, gain);
}

}  // namespace eng
