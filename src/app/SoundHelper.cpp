/*
 * Turns game events into calls on the engine's audio player, so the file names stay in this one
 * place. Every effect passes through one helper that fixes pitch, pan and gain. A newly played
 * sound also belongs in the preload list, which is kept separately from the play methods.
 */
#include "app/SoundHelper.h"

#include "engine/audio/AudioEngine.h"

namespace octotap {

namespace {

constexpr const char* kMusic = "backgroundmusic.mp3";
constexpr float kMusicVolume = 0.3f;

// Preload order; the first entries are the ones heard most often.
constexpr const char* kEffects[] = {
    "pushbutton.wav", "hit.wav",      "falloff.wav",  "slide.wav",    "swipe.wav",    "sword.wav",
    "eat.wav",        "coinget.wav",  "shorthit.wav", "powercry.wav", "deathcry.wav", "newrecord.wav",
    "manjump.wav",    "man2jump.wav", "man3jump.wav", "man4jump.wav", "man5jump.wav",
};

// The order carries meaning: hero n's sound sits at index n - 1. These names are repeated from
// kEffects, so a rename has to reach both lists.
constexpr const char* kHeroJumps[] = {"manjump.wav", "man2jump.wav", "man3jump.wav", "man4jump.wav", "man5jump.wav"};

eng::AudioEngine& audio() { return eng::AudioEngine::instance(); }

void effect(const char* name) { audio().playEffect(name, 1.0f, 0.0f, 1.0f); }

}  // namespace

void SoundHelper::preLoadAllEffects() {
    audio().preloadMusic(kMusic);
    for (const char* name : kEffects) audio().preloadEffect(name);
}

void SoundHelper::playBackgroundMusic() {
    audio().playMusic(kMusic, true);
    // Set again at each start, so a volume changed in between does not carry over.
    audio().setMusicVolume(kMusicVolume);
}

void SoundHelper::pauseBackgroundMusic() { audio().pauseMusic(); }
void SoundHelper::resumeBackgroundMusic() { audio().resumeMusic(); }

void SoundHelper::playPushButtonSound() { effect("pushbutton.wav"); }
void SoundHelper::playFallOffSound() { effect("falloff.wav"); }
void SoundHelper::playHitSound() { effect("hit.wav"); }
void SoundHelper::playSlideSound() { effect("slide.wav"); }
void SoundHelper::playSwipeSound() { effect("swipe.wav"); }
void SoundHelper::playSwordSound() { effect("sword.wav"); }
void SoundHelper::playEatSound() { effect("eat.wav"); }
void SoundHelper::playGetCoinSound() { effect("coinget.wav"); }
void SoundHelper::playShortHitSound() { effect("shorthit.wav"); }
void SoundHelper::playPowerCrySound() { effect("powercry.wav"); }
void SoundHelper::playDeathCrySound() { effect("deathcry.wav"); }
void SoundHelper::playNewRecordSound() { effect("newrecord.wav"); }

void SoundHelper::playManJumpSoundByTag(int tag) {
    // Keeps the index within the five entries: tag 3 reads index 2, man3jump.wav.
    if (tag < 1 || tag > 5) return;
    effect(kHeroJumps[tag - 1]);
}

}  // namespace octotap
