#include "engine/platform/WindowPass.h"

#include "engine/scene/Director.h"

namespace eng {

WindowPass::Result WindowPass::run(Director& director, double realSeconds, const StepFn& step) {
    Result r;
    const int owed = clock_.advance(realSeconds);
    for (int i = 0; i < owed && !r.done; ++i) {
        // A fade standing on black takes the step's time but is no game step: the game goes on from where it
        // was, as headless. It is drawn, as the black frames make the next scene's textures.
        if (director.holdFade(static_cast<float>(FixedStepClock::kStep))) {
            ++r.holds;
            continue;
        }
        ++r.steps;
        r.done = !step(++frame_);
    }
    r.presented = r.steps > 0 || r.holds > 0 || presentAsked_;
    if (r.presented) {
        director.drawLatest();
        presentAsked_ = false;
    }
    return r;
}

}  // namespace eng
