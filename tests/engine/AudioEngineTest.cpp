// The audio player as the game sees it: names looked up through the search paths, settings handed on.

#include "TestWav.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/ScopedAudioRecording.h"
#include "engine/base/LogCapture.h"
#include "engine/store/FileUtils.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using eng::AudioEngine;
using eng::AudioEvent;
using Kind = eng::AudioEvent::Kind;

namespace {

// Points the shared FileUtils at a temporary folder holding two short tones, so names resolve to
// known files. The earlier search paths are kept and put back, since that instance outlives the
// test.
class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        dir_ = fs::temp_directory_path() / ("octotap_audio_" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "sound");
        testwav::writeTone(dir_ / "sound" / "hit.wav", 0.05);
        testwav::writeTone(dir_ / "sound" / "theme.wav", 0.2);
        auto& files = eng::FileUtils::instance();
        savedPaths_ = files.searchPaths();
        files.clearSearchPaths();
        files.addSearchPath((dir_ / "sound").string());
        // A lookup remembered from an earlier test could otherwise answer for the new search path.
        // The record of names already reported is cleared too, because a missing name is logged
        // only once.
        files.purgeCachedEntries();
        files.resetNotFoundLog();
    }
    void TearDown() override {
        auto& files = eng::FileUtils::instance();
        files.clearSearchPaths();
        // Adding the paths in their saved order restores the order of the search. The purge after
        // it drops entries that point into the folder about to be deleted.
        for (const auto& p : savedPaths_) files.addSearchPath(p);
        files.purgeCachedEntries();
        fs::remove_all(dir_);
    }
    [[nodiscard]] std::string pathOf(const char* name) const { return (dir_ / "sound" / name).string(); }

    fs::path dir_;
    std::vector<std::string> savedPaths_;
};

TEST_F(AudioEngineTest, NamesAreResolvedAndSettingsReachTheBackendInOrder) {
    eng::ScopedAudioRecording rec;
    double now = 0.0;
    // The clock reads the local variable by reference, so each assignment to it below sets the
    // time stamped on the events that follow.
    rec->setClock([&] { return now; });
    auto& audio = AudioEngine::instance();

    audio.preloadMusic("theme.wav");
    audio.preloadEffect("hit.wav");
    now = 1.5;
    audio.playMusic("theme.wav", true);
    audio.setMusicVolume(0.3f);
    now = 2.25;
    audio.playEffect("hit.wav", 1.0f, -0.5f, 0.8f);
    audio.playEffect("hit.wav");

    const auto& ev = rec->events();
    // Six calls give six events, one each. This has to be an ASSERT, because the loop below
    // indexes a table of six by the event number.
    ASSERT_EQ(ev.size(), 6u);
    const Kind kinds[] = {Kind::PreloadMusic,   Kind::PreloadEffect, Kind::PlayMusic,
                          Kind::SetMusicVolume, Kind::PlayEffect,    Kind::PlayEffect};
    for (size_t i = 0; i < ev.size(); ++i) EXPECT_EQ(ev[i].kind, kinds[i]) << "event " << i;

    // The backend gets the full path found by the search, while fileName and the counts further
    // down go by the bare name.
    EXPECT_EQ(ev[0].path, pathOf("theme.wav"));
    EXPECT_EQ(ev[1].path, pathOf("hit.wav"));
    EXPECT_EQ(ev[2].fileName, "theme.wav");
    EXPECT_TRUE(ev[2].loop);
    EXPECT_DOUBLE_EQ(ev[2].time, 1.5);
    EXPECT_FLOAT_EQ(ev[3].volume, 0.3f);
    EXPECT_FLOAT_EQ(ev[4].pitch, 1.0f);
    EXPECT_FLOAT_EQ(ev[4].pan, -0.5f);
    EXPECT_FLOAT_EQ(ev[4].gain, 0.8f);
    EXPECT_DOUBLE_EQ(ev[4].time, 2.25);
    // The defaults are the game's one-shot settings: as recorded, centred, full gain.
    EXPECT_FLOAT_EQ(ev[5].pitch, 1.0f);
    EXPECT_FLOAT_EQ(ev[5].pan, 0.0f);
    EXPECT_FLOAT_EQ(ev[5].gain, 1.0f);

    // Only plays are counted: hit.wav was also preloaded once, yet the count is 2.
    EXPECT_EQ(rec->effectCount("hit.wav"), 2);
    EXPECT_EQ(rec->effectCount("theme.wav"), 0);
    EXPECT_EQ(rec->currentMusic(), "theme.wav");
    EXPECT_FLOAT_EQ(audio.musicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(rec->musicVolume(), 0.3f);
}

TEST_F(AudioEngineTest, MissingFilePlaysNothingAndIsLoggedOnce) {
    eng::ScopedAudioRecording rec;
    eng::LogCapture logs;
    auto& audio = AudioEngine::instance();

    // Three lookups of one missing name, from playing and from preloading, share a single log
    // line. None of them reaches the backend.
    audio.playEffect("nothere.wav");
    audio.playEffect("nothere.wav");
    audio.preloadEffect("nothere.wav");
    audio.playMusic("nomusic.mp3", true);

    EXPECT_TRUE(rec->events().empty());
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_EQ(logs.count("[audio] effect 'nothere.wav' not found"), 1u);
    EXPECT_EQ(logs.count("[audio] music 'nomusic.mp3' not found"), 1u);
}

TEST_F(AudioEngineTest, MusicPauseAndResumeFollowTheChannelState) {
    eng::ScopedAudioRecording rec;
    auto& audio = AudioEngine::instance();
    struct Step {
        const char* call;
        bool playingAfter;
    };
    // Pausing before anything plays, pausing twice and resuming playing music change nothing.
    const Step steps[] = {{"pause", false}, {"resume", false}, {"play", true},   {"resume", true},
                          {"pause", false}, {"pause", false},  {"resume", true}, {"play", true}};
    for (const Step& s : steps) {
        const std::string call = s.call;
        if (call == "play") audio.playMusic("theme.wav", true);
        if (call == "pause") audio.pauseMusic();
        if (call == "resume") audio.resumeMusic();
        EXPECT_EQ(audio.isMusicPlaying(), s.playingAfter) << "after " << call;
    }
    // The calls that change nothing are still passed to the backend: the table has three pauses
    // and three resumes, and the same number of events is recorded.
    EXPECT_EQ(rec->events(Kind::PauseMusic).size(), 3u);
    EXPECT_EQ(rec->events(Kind::ResumeMusic).size(), 3u);
}

TEST_F(AudioEngineTest, SetBackendHandsBackThePreviousOne) {
    auto& audio = AudioEngine::instance();
    auto first = std::make_unique<eng::RecordingAudioBackend>();
    // setBackend takes ownership, so this plain pointer is good only while the backend stays
    // installed.
    auto* firstRaw = first.get();
    auto saved = audio.setBackend(std::move(first));
    {
        // The recording installs a backend of its own for this block and puts the previous one
        // back at its end. The effect played here is therefore counted by the inner one and not by
        // the first.
        eng::ScopedAudioRecording inner;
        audio.playEffect("hit.wav");
        EXPECT_EQ(inner->effectCount("hit.wav"), 1);
    }
    EXPECT_EQ(&audio.backend(), firstRaw);
    EXPECT_EQ(firstRaw->effectCount(), 0);
    // The backend handed back here is the first one. Nobody keeps it, so it is destroyed in this
    // statement and firstRaw must not be used afterwards.
    audio.setBackend(std::move(saved));
}

}  // namespace
