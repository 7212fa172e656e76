#pragma once
// One pass of a window's frame loop, the same on the desktop and in the browser: the game steps owed for the
// real time that passed, then a present when there is something new to show, a step or a window that asked
// to be drawn again (shown, exposed, resized). A pass without either leaves the picture on screen as it is,
// so a display without vsync is presented at most 60 times a second, not once per pass.
#include <functional>

#include "engine/platform/FixedStepClock.h"

namespace eng {

class Director;

class WindowPass {
public:
    struct Result {
        int steps = 0;  ///< game steps run in this pass
        int holds = 0;  ///< steps' time a fade stood on black instead (Director::holdFade)
        bool presented = false;
        bool done = false;  ///< a step ended the run
    };
    /// Runs one game step as the frame `frame` (1-based, counting steps); false ends the run after it.
    using StepFn = std::function<bool(long long frame)>;

    /// Asks for a present in the next pass even if no step is due.
    void requestPresent() { presentAsked_ = true; }
    /// Steps for `realSeconds` more of real time, then presents the latest step if there is a reason to.
    Result run(Director& director, double realSeconds, const StepFn& step);
    /// Game steps run so far.
    [[nodiscard]] long long frame() const { return frame_; }
    /// Real seconds until the next step is due.
    [[nodiscard]] double untilNextStep() const { return clock_.untilNextStep(); }
    /// Forgets owed time (after the background); the next pass presents.
    void reset() {
        clock_.reset();
        presentAsked_ = true;
    }

private:
    FixedStepClock clock_;
    long long frame_ = 0;
    bool presentAsked_ = true;  // the first pass shows the first frame
};

}  // namespace eng
