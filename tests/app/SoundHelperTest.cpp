// Every sound function plays its own file once, centred, at full gain and natural pitch.
#include <gtest/gtest.h>

#include "app/SoundHelper.h"
#include "support/GameTestFixture.h"

class SoundHelperTest : public GameTestFixture {
protected:
    void SetUp() override {
        GameTestFixture::SetUp();
        eng::FileUtils::instance().addSearchPath("sound");
    }
};

TEST_F(SoundHelperTest, EachEffectPlaysItsFileOnceAtNaturalSettings) {
    struct Row { void (*play)(); const char* file; };
    const Row rows[] = {
        {&SoundHelper::playPushButtonSound, "pushbutton.wav"}, {&SoundHelper::playFallOffSound, "falloff.wav"},
        {&SoundHelper::playHitSound, "hit.wav"},               {&SoundHelper::playSlideSound, "slide.wav"},
        {&SoundHelper::playSwipeSound, "swipe.wav"},           {&SoundHelper::playSwordSound, "sword.wav"},
        {&SoundHelper::playEatSound, "eat.wav"},               {&SoundHelper::playGetCoinSound, "coinget.wav"},
        {&SoundHelper::playShortHitSound, "shorthit.wav"},     {&SoundHelper::playPowerCrySound, "powercry.wav"},
        {&SoundHelper::playDeathCrySound, "deathcry.wav"},     {&SoundHelper::playNewRecordSound, "newrecord.wav"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.file);
        audio().clearEvents();
        r.play();
        auto played = audio().events(eng::AudioEvent::Kind::PlayEffect);
        ASSERT_EQ(played.size(), 1u) << "is " << r.file << " in assets/sound?";
        EXPECT_EQ(played[0].fileName, r.file);
        EXPECT_FLOAT_EQ(played[0].pitch, 1.0f);
        EXPECT_FLOAT_EQ(played[0].pan, 0.0f);
        EXPECT_FLOAT_EQ(played[0].gain, 1.0f);
    }
}

TEST_F(SoundHelperTest, HeroJumpByTagAndNothingOutsideOneToFive) {
    const char* files[] = {"", "manjump.wav", "man2jump.wav", "man3jump.wav", "man4jump.wav", "man5jump.wav"};
    for (int tag = -1; tag <= 7; ++tag) {
        SCOPED_TRACE(tag);
        audio().clearEvents();
        SoundHelper::playManJumpSoundByTag(tag);
        if (tag >= 1 && tag <= 5) {
            EXPECT_EQ(audio().effectsPlayed(), std::vector<std::string>{files[tag]});
        } else {
            EXPECT_EQ(audio().effectCount(), 0);
        }
    }
}

TEST_F(SoundHelperTest, PauseAndResumeAreHarmlessWhenRepeated) {
    SoundHelper::playBackgroundMusic();
    SoundHelper::resumeBackgroundMusic();
    EXPECT_TRUE(audio().isMusicPlaying());
    SoundHelper::pauseBackgroundMusic();
    SoundHelper::pauseBackgroundMusic();
    EXPECT_TRUE(audio().isMusicPaused());
    SoundHelper::resumeBackgroundMusic();
    EXPECT_TRUE(audio().isMusicPlaying());
}
