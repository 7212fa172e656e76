// The real SDL2_mixer output, on SDL's dummy audio driver (set by the test main): it opens, plays
// music and overlapping effects, and survives files it cannot read.

#include "TestWav.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/base/LogCapture.h"
#include "engine/store/FileUtils.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Gives each test two readable sounds and one file that is no sound, in a temporary folder named
// after the process id so that test processes running side by side do not share it. The folder is
// deleted after each test, once the mixers local to the test body are gone.
class MixerAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("octotap_mixer_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        testwav::writeTone(dir_ / "tone.wav", 1.5);
        testwav::writeTone(dir_ / "music.wav", 3.0, 220.0);
        std::ofstream(dir_ / "broken.wav") << "this is not a sound";
    }
    void TearDown() override { fs::remove_all(dir_); }
    [[nodiscard]] std::string path(const char* name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

TEST_F(MixerAudioBackendTest, PlaysMusicAndOverlappingEffectsOnTheDummyDevice) {
    eng::MixerAudioBackend mixer;
    if (!mixer.open()) GTEST_SKIP() << "no audio device could be opened: " << mixer.openError();

    // The game's background track is MP3; the mixer must be able to decode it.
    EXPECT_TRUE(Mix_HasMusicDecoder("MP3")) << "SDL2_mixer was built without MP3 support";

    mixer.preloadMusic(path("music.wav"));
    mixer.playMusic(path("music.wav"), true);
    mixer.setMusicVolume(0.3f);
    EXPECT_TRUE(mixer.isMusicPlaying());
    // A volume of -1 asks SDL2_mixer for the current volume without changing it; 0.3 * 128 is
    // 38.4, which ends up as 38.
    EXPECT_EQ(Mix_VolumeMusic(-1), 38);  // 0.3 of 128
    mixer.pauseMusic();
    EXPECT_FALSE(mixer.isMusicPlaying());
    // SDL2_mixer itself must report the music as paused, not merely the backend's own state.
    EXPECT_EQ(Mix_PausedMusic(), 1);
    mixer.resumeMusic();
    EXPECT_TRUE(mixer.isMusicPlaying());

    // More effects at once than the channels first opened: all of them sound together.
    const int count = eng::MixerAudioBackend::kInitialEffectChannels + 8;
    mixer.preloadEffect(path("tone.wav"));
    // The third argument runs through -1, 0 and 1 in turn, so the effects differ in more than
    // their number.
    for (int i = 0; i < count; ++i) mixer.playEffect(path("tone.wav"), 1.0f, static_cast<float>(i % 3) - 1.0f, 0.5f);
    EXPECT_EQ(mixer.playingEffects(), count);
    EXPECT_GE(mixer.effectChannels(), count);
    EXPECT_TRUE(mixer.isMusicPlaying());
}

TEST_F(MixerAudioBackendTest, TheGamesMp3TrackDecodesAndLoops) {
    const std::string track = std::string(OCTOTAP_SOURCE_ASSETS) + "/sound/backgroundmusic.mp3";
    if (!fs::exists(track)) GTEST_SKIP() << "no " << track << " in this checkout";
    eng::MixerAudioBackend mixer;
    if (!mixer.open()) GTEST_SKIP() << "no audio device could be opened: " << mixer.openError();
    // Created after the device is open, so the log holds only what playing the track writes.
    eng::LogCapture logs;
    mixer.playMusic(track, true);
    EXPECT_TRUE(mixer.isMusicPlaying());
    EXPECT_FALSE(logs.contains("cannot")) << (logs.lines().empty() ? "" : logs.lines().front());
}

TEST_F(MixerAudioBackendTest, UnreadableFilesAreLoggedOnceAndPlayNothing) {
    eng::MixerAudioBackend mixer;
    if (!mixer.open()) GTEST_SKIP() << "no audio device could be opened: " << mixer.openError();
    eng::LogCapture logs;

    mixer.playEffect(path("broken.wav"), 1.0f, 0.0f, 1.0f);
    // The same unreadable file again: the count below still expects a single log line, so a
    // repeated failure must not fill the log.
    mixer.playEffect(path("broken.wav"), 1.0f, 0.0f, 1.0f);
    mixer.playMusic(path("broken.wav"), true);

    EXPECT_EQ(mixer.playingEffects(), 0);
    EXPECT_FALSE(mixer.isMusicPlaying());
    EXPECT_EQ(logs.count("cannot load effect '" + path("broken.wav") + "'"), 1u);
    EXPECT_EQ(logs.count("cannot load music '" + path("broken.wav") + "'"), 1u);
}

TEST_F(MixerAudioBackendTest, GameCallsByNameReachTheDevice) {
    auto& files = eng::FileUtils::instance();
    // The search paths belong to the shared FileUtils instance; they are copied here and put back
    // at the end, so later tests in this process find their files as before.
    const auto saved = files.searchPaths();
    files.addSearchPath(dir_.string());
    // Drops lookups remembered from before the folder was added, so the names below are resolved
    // against the new search path.
    files.purgeCachedEntries();

    auto& audio = eng::AudioEngine::instance();
    auto owned = std::make_unique<eng::MixerAudioBackend>();
    // Ownership moves to the audio engine in the next step; this plain pointer is for asking the
    // mixer directly and is valid only while the engine holds it.
    eng::MixerAudioBackend* mixer = owned.get();
    auto previous = audio.setBackend(std::move(owned));
    // A failed open does not skip here, because GTEST_SKIP returns from the test at once and would
    // leave the engine with this backend and the changed search paths.
    if (mixer->open()) {
        audio.playEffect("tone.wav");
        audio.playEffect("tone.wav", 1.0f, 0.25f, 0.75f);
        EXPECT_EQ(mixer->playingEffects(), 2);
        audio.playMusic("music.wav", false);
        EXPECT_TRUE(audio.isMusicPlaying());
    }
    // Both answers are copied out before the backend is handed back, since the mixer pointer must
    // not be used after that.
    const bool opened = mixer->isOpen();
    const std::string why = mixer->openError();
    audio.setBackend(std::move(previous));  // closes this device
    files.clearSearchPaths();
    for (const auto& p : saved) files.addSearchPath(p);
    files.purgeCachedEntries();
    if (!opened) GTEST_SKIP() << "no audio device could be opened: " << why;
}

// Forces the open to fail by naming a driver SDL does not have, then checks that the calls still
// behave and the failure is logged just once.
TEST_F(MixerAudioBackendTest, WithoutADeviceEveryCallStillWorksSilently) {
    // SDL picks its audio driver when the subsystem starts, so this needs it not running yet.
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0) GTEST_SKIP() << "SDL audio already running in this process";
    const char* old = SDL_getenv("SDL_AUDIODRIVER");
    // Kept as a copy, because the pointer from SDL_getenv may no longer be valid once the variable
    // is set again.
    const std::string saved = old != nullptr ? old : "";
    SDL_setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    eng::LogCapture logs;
    {
        // The inner scope destroys the mixer before the final check that SDL audio is not running.
        // Nothing here calls open(): the first calls have to try the device themselves, which is
        // why openError() is filled afterwards.
        eng::MixerAudioBackend mixer;
        mixer.preloadEffect(path("tone.wav"));
        mixer.playEffect(path("tone.wav"), 1.0f, 0.0f, 1.0f);
        mixer.playMusic(path("music.wav"), true);
        mixer.setMusicVolume(0.3f);
        EXPECT_FALSE(mixer.isOpen());
        EXPECT_FALSE(mixer.openError().empty());
        // The channel state still answers as it would with speakers, so the game logic is the same.
        EXPECT_TRUE(mixer.isMusicPlaying());
        mixer.pauseMusic();
        EXPECT_FALSE(mixer.isMusicPlaying());
        mixer.resumeMusic();
        EXPECT_TRUE(mixer.isMusicPlaying());
        // Unlike music, effects are not counted as playing without a device.
        EXPECT_EQ(mixer.playingEffects(), 0);
    }
    SDL_setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    // Several calls needed the device, but its absence is reported once.
    EXPECT_EQ(logs.count("no audio device"), 1u);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

}  // namespace
