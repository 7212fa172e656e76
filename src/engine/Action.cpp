/*
 * Runs timed and one-shot actions; each step returns the part of dt it did not use.
 */
#include "Action.h"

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
    if (duration_ <= 0 || elapsed_ >= duration_) {
        // With a duration of 0.15, elapsed 0.14 plus a dt of 0.02 leaves about 0.01 over.
        float leftover = duration_ <= 0 ? dt : elapsed_ - duration_;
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
