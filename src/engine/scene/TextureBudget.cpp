/*
 * Times each frame in two shares, making textures and the rest, and derives the next frame's texel
 * allowance from the slowest recent value of each. The calls go frameBegan, makingBegan,
 * makingEnded, frameEnded, since each measure starts from a time stored earlier.
 */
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

void TextureBudget::Recent::add(double v) {
    values[static_cast<size_t>(next)] = v;
    next = (next + 1) % kRecentFrames;
    count = std::min(count + 1, kRecentFrames);
}

double TextureBudget::Recent::slowest() const {
    // Until the ring is full, the measures fill it from the front, so the first count entries are
    // the valid ones.
    return count == 0 ? 0 : *std::max_element(values.begin(), values.begin() + count);
}

double TextureBudget::msPerTexel() const { return msPerTexel_.slowest(); }

void TextureBudget::frameBegan() {
    frameStart_ = clock_();
    // Cleared so that a frame making nothing doesn't subtract the previous frame's time.
    makingMs_ = 0;
}

void TextureBudget::makingBegan() { makingStart_ = clock_(); }

double TextureBudget::makingEnded(long texelsMade) {
    makingMs_ = std::max(0.0, clock_() - makingStart_);
    // A making too quick for the clock to see teaches nothing.
    if (texelsMade > 0 && makingMs_ > 0) msPerTexel_.add(makingMs_ / static_cast<double>(texelsMade));
    return makingMs_;
}

void TextureBudget::frameEnded() {
    restMs_.add(std::max(0.0, clock_() - frameStart_ - makingMs_));
    const double rate = msPerTexel();
    if (rate <= 0) return;  // nothing measured yet: the start budget holds
    // With 6 ms of other work and 0.00001 ms a texel, 10 ms remain for 1,000,000 texels. Other
    // work beyond kFrameMs makes this negative, which gives the floor.
    const double fits = (kFrameMs - restMs_.slowest()) / rate;
    texels_ = fits <= static_cast<double>(kFloorTexels)     ? kFloorTexels
              : fits >= static_cast<double>(kCeilingTexels) ? kCeilingTexels
                                                            : static_cast<long>(fits);
}

}  // namespace eng
