#pragma once

namespace octotap {

// The one place that knows the sound files. Callers name the event; each caller decides whether sound is
// on (its own soundOn, read from the settings when its screen was built) and calls an effect only then.

/// Static facade over the engine's audio player; never instantiated, no state. Main thread only.
class SoundHelper {
public:
    SoundHelper() = delete;

    /// Loads the background music, then the seventeen effects in a fixed order.
    static void preLoadAllEffects();
    /// Starts the background music looping on the music channel, then sets its volume to 0.3.
    static void playBackgroundMusic();
    static void pauseBackgroundMusic();
    static void resumeBackgroundMusic();

    // One-shot effects: pitch 1.0, centred, gain 1.0.
    static void playPushButtonSound();
    static void playFallOffSound();
    static void playHitSound();
    static void playSlideSound();
    static void playSwipeSound();
    static void playSwordSound();
    static void playEatSound();
    static void playGetCoinSound();
    static void playShortHitSound();
    static void playPowerCrySound();
    static void playDeathCrySound();
    static void playNewRecordSound();
    /// The jump of hero 1 to 5; any other number plays nothing.
    static void playManJumpSoundByTag(int tag);
};

}  // namespace octotap
