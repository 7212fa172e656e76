#include "engine/platform/WindowPass.h"

#include "engine/scene/Director.h"

namespace eng {

WindowPass::Result WindowPass::run(Director& director, double realSeconds, const StepFn& step) {
    Result r;
    const int owed = clock_.advance(realSeconds);
    while (r.steps < owed && !r.done) {
        ++r.steps;
        r.done = !step(++frame_);
    }
    r.presented = r.steps > 0 || presentAsked_;
    if (r.presented) {
        director.drawLatest();
        presentAsked_ = false;
    }
    return r;
}

}  // namespace eng
