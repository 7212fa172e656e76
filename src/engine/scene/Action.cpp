#include "engine/scene/Action.h"

#include <algorithm>

namespace eng {

void Action::startWithTarget(Node* target) {
    target_ = target;
    started_ = true;
    done_ = false;
}

void IntervalAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

float IntervalAction::step(float dt) {
    if (done_) return dt;
    elapsed_ += dt;
    // The tolerance makes n frames of 1/60 s end an action of n/60 s on frame n, despite float sums.
    if (duration_ <= 0 || elapsed_ + kTimeTolerance >= duration_) {
        float leftover = duration_ <= 0 ? dt : std::max(0.0f, elapsed_ - duration_);
        elapsed_ = duration_;
        update(1.0f);
        done_ = true;
        return leftover;
    }
    update(elapsed_ / duration_);
    return 0;
}

float InstantAction::step(float dt) {
    if (done_) return dt;
    done_ = true;
    execute();
    return dt;
}

}  // namespace eng
