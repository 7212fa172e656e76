#include "engine/scene/TextureBudget.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace eng {

namespace {
double steadyMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

TextureBudget::TextureBudget(Clock clock) : clock_(clock ? std::move(clock) : Clock(steadyMs)) {}

void TextureBudget::frameBegan() {
    frameStart_ = clock_();
    makingMs_ = 0;
}

void TextureBudget::makingBegan() { makingStart_ = clock_(); }

double TextureBudget::makingEnded(long texelsMade) {
    makingMs_ = std::max(0.0, clock_() - makingStart_);
    // The last frame's rate, not an average: a machine that just got busy is slower at once. A making too
    // quick for the clock to see teaches nothing.
    if (texelsMade > 0 && makingMs_ > 0) msPerTexel_ = makingMs_ / static_cast<double>(texelsMade);
    return makingMs_;
}

void TextureBudget::frameEnded() {
    if (msPerTexel_ <= 0) return;  // nothing measured yet: the start budget holds
    const double restMs = std::max(0.0, clock_() - frameStart_ - makingMs_);
    const double fits = (kFrameMs - restMs) / msPerTexel_;
    texels_ = fits <= static_cast<double>(kFloorTexels)     ? kFloorTexels
              : fits >= static_cast<double>(kCeilingTexels) ? kCeilingTexels
                                                            : static_cast<long>(fits);
}

}  // namespace eng
