// Every sound function plays its own file once, centred, at full gain and natural pitch.
#include <gtest/gtest.h>

#include "app/SoundHelper.h"
#include "support/GameTestFixture.h"
#include "support/RowName.h"

namespace octotap {

// Calls the SoundHelper functions and checks what the audio engine recorded: which file was
// played, how often and with which settings. The setup adds the sound folder to the search paths,
// because the tables give bare file names. One table drives the functions without arguments, a
// second drives the jump sound chosen by tag, and a last test walks the music through repeated
// pauses and resumes. The counts hold only if the record is empty when a test starts.
class SoundHelperTest : public GameTestFixture {
protected:
    void SetUp() override {
        // The override replaces the base version, so the base setup must be called explicitly for
        // the fixture to be ready.
        GameTestFixture::SetUp();
        eng::FileUtils::instance().addSearchPath("sound");
    }
};

namespace {
// The pointer type takes no arguments, so the jump sound, which needs a tag, cannot be a row here
// and has its own table.
struct Effect {
    const char* name;
    void (*play)();
    const char* file;
};

class SoundEffectTest : public SoundHelperTest, public testing::WithParamInterface<Effect> {};
}  // namespace

TEST_P(SoundEffectTest, EachEffectPlaysItsFileOnceAtNaturalSettings) {
    const Effect& r = GetParam();
    r.play();
    auto played = audio().events(eng::AudioEvent::Kind::PlayEffect);
    // An assertion that stops the test, since played[0] below would be out of bounds if nothing
    // was recorded.
    ASSERT_EQ(played.size(), 1u) << "is " << r.file << " in assets/sound?";
    EXPECT_EQ(played[0].fileName, r.file);
    EXPECT_FLOAT_EQ(played[0].pitch, 1.0f);
    EXPECT_FLOAT_EQ(played[0].pan, 0.0f);
    EXPECT_FLOAT_EQ(played[0].gain, 1.0f);
}

// File names do not follow from the row names: GetCoin plays "coinget.wav". A new effect needs its
// own row to be covered.
INSTANTIATE_TEST_SUITE_P(Effects, SoundEffectTest,
                         testing::Values(Effect{"PushButton", &SoundHelper::playPushButtonSound, "pushbutton.wav"},
                                         Effect{"FallOff", &SoundHelper::playFallOffSound, "falloff.wav"},
                                         Effect{"Hit", &SoundHelper::playHitSound, "hit.wav"},
                                         Effect{"Slide", &SoundHelper::playSlideSound, "slide.wav"},
                                         Effect{"Swipe", &SoundHelper::playSwipeSound, "swipe.wav"},
                                         Effect{"Sword", &SoundHelper::playSwordSound, "sword.wav"},
                                         Effect{"Eat", &SoundHelper::playEatSound, "eat.wav"},
                                         Effect{"GetCoin", &SoundHelper::playGetCoinSound, "coinget.wav"},
                                         Effect{"ShortHit", &SoundHelper::playShortHitSound, "shorthit.wav"},
                                         Effect{"PowerCry", &SoundHelper::playPowerCrySound, "powercry.wav"},
                                         Effect{"DeathCry", &SoundHelper::playDeathCrySound, "deathcry.wav"},
                                         Effect{"NewRecord", &SoundHelper::playNewRecordSound, "newrecord.wav"}),
                         RowName());

namespace {
struct HeroJump {
    const char* name;
    int tag;
    const char* file;  // nullptr: no sound
};

class SoundHeroJumpTest : public SoundHelperTest, public testing::WithParamInterface<HeroJump> {};
}  // namespace

TEST_P(SoundHeroJumpTest, HeroJumpByTagAndNothingOutsideOneToFive) {
    const HeroJump& r = GetParam();
    SoundHelper::playManJumpSoundByTag(r.tag);
    if (r.file) {
        // Comparing the whole list checks name and count together: tag 3 must give exactly one
        // entry, "man3jump.wav".
        EXPECT_EQ(audio().effectsPlayed(), std::vector<std::string>{r.file});
    } else {
        EXPECT_EQ(audio().effectCount(), 0);
    }
}

// Tag 1 has no digit in its file name while tags 2 to 5 do, so the name cannot be formed from the
// tag alone. Tags 0 and 6 sit just outside the valid range.
INSTANTIATE_TEST_SUITE_P(Tags, SoundHeroJumpTest,
                         testing::Values(HeroJump{"TagMinus1", -1, nullptr}, HeroJump{"Tag0", 0, nullptr},
                                         HeroJump{"Tag1", 1, "manjump.wav"}, HeroJump{"Tag2", 2, "man2jump.wav"},
                                         HeroJump{"Tag3", 3, "man3jump.wav"}, HeroJump{"Tag4", 4, "man4jump.wav"},
                                         HeroJump{"Tag5", 5, "man5jump.wav"}, HeroJump{"Tag6", 6, nullptr},
                                         HeroJump{"Tag7", 7, nullptr}),
                         RowName());

TEST_F(SoundHelperTest, PauseAndResumeAreHarmlessWhenRepeated) {
    SoundHelper::playBackgroundMusic();
    // Resuming music that was never paused must leave it playing.
    SoundHelper::resumeBackgroundMusic();
    EXPECT_TRUE(audio().isMusicPlaying());
    SoundHelper::pauseBackgroundMusic();
    // A second pause must not act as a toggle and start the music again.
    SoundHelper::pauseBackgroundMusic();
    EXPECT_TRUE(audio().isMusicPaused());
    // One resume is enough after two pauses, so pauses are not counted.
    SoundHelper::resumeBackgroundMusic();
    EXPECT_TRUE(audio().isMusicPlaying());
}

}  // namespace octotap
