#pragma once
// The fade from one scene to the next through black, in the phases the director steps it through: once a
// game step (Director::advanceFade), once a held step (Director::holdFade), once a drawn frame for textures.
//
// | phase              | on screen             | waits for                        | ends when                    |
// |--------------------|-----------------------|----------------------------------|------------------------------|
// | Darkening          | the old scene darkens | half the fade's length           | the middle: the scene is in  |
// | WaitingForPictures | black                 | the new scene's pictures         | ready(), or 2 s of holds     |
// | MakingTextures     | black                 | its textures, a budget a frame   | all made, or 30 frames       |
// | Brightening        | the new scene shows   | the fade's whole length          | the end: the new scene alone |
//
// A scene given built enters at once and keeps still until the middle; one built when ready is built at the
// middle. Only a window waits: there the step that would build the scene holds while its pictures decode, and
// the steps after it hold while its textures are made, as many a frame as the director's TextureBudget says
// fit in it. A held step takes real time but is no game step, so a
// seeded run plays the same steps as headless, where Darkening goes straight on to Brightening. Phases only go
// forward; Idle is no fade at all.
#include <functional>
#include <memory>

namespace eng {

class Scene;

enum class FadePhase { Idle, Darkening, WaitingForPictures, MakingTextures, Brightening };

/// Slack of the fade's time comparisons (seconds): a sum of frame lengths falls a little short of the
/// middle or the end it adds up to.
inline constexpr float kFadeTolerance = 1e-6f;

struct Fade {
    /// Longest a fade stays on black waiting for its scene's pictures: 2 s of frames.
    static constexpr int kMaxBlackWaitFrames = 120;
    /// Most black frames spent making textures (a texture the renderer cannot make is not waited for).
    static constexpr int kMaxTextureFrames = 30;

    FadePhase phase = FadePhase::Idle;
    /// The scene faded to: null until `build` has made it.
    std::unique_ptr<Scene> incoming;
    /// Makes `incoming` at the middle, once ready() (both null for a scene given built).
    std::function<std::unique_ptr<Scene>()> build;
    std::function<bool()> ready;
    /// Seconds: the whole fade and its time so far (held at the middle while the screen waits on black).
    float length = 0, elapsed = 0;
    /// Frames spent on black waiting for the pictures, and making textures.
    int waitedFrames = 0, textureFrames = 0;
    /// The frame that built the scene makes none of its textures: building it was that frame's work.
    bool builtThisFrame = false;

    [[nodiscard]] bool active() const { return phase != FadePhase::Idle; }
    [[nodiscard]] float half() const { return length / 2; }
    /// True once the fade's time has come to `seconds` (its middle, its end).
    [[nodiscard]] bool reached(float seconds) const { return elapsed + kFadeTolerance >= seconds; }
    /// True when a step of dt more would bring it there.
    [[nodiscard]] bool reachedAfter(float dt, float seconds) const {
        const float next = elapsed + dt;
        return next + kFadeTolerance >= seconds;
    }
};

}  // namespace eng
