/*
 * Turns the passing of time into changes on a node. Interval actions take the progress that
 * IntervalAction::step passes to update and map it onto position, rotation, scale, opacity, colour
 * or picture; instant ones do their work in execute. Composites own their children and drive them
 * through the same two calls, startWithTarget and then step, handing on the time a finished child
 * did not need. Starting must come first: it sets target_, clears done_ and resets the clocks and
 * counters, which is also what lets a repeat run the same objects again.
 */
#include "engine/scene/Actions.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace eng {

// --- MoveBy ---
std::unique_ptr<MoveBy> MoveBy::create(float d, Vec2 delta) { return std::make_unique<MoveBy>(d, delta); }
void MoveBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    // A restarted action would otherwise still hold 1 from its last run, and its first step would
    // move the node backwards.
    lastT_ = 0;
}
// Adds the share of delta_ gained since the last step: with a delta of 100 and t going 0.25, 0.75,
// 1, the node moves 25, 50, 25.
void MoveBy::update(float t) {
    float dt = t - lastT_;
    lastT_ = t;
    target_->moveBy(delta_ * dt);
}

// --- MoveTo ---
std::unique_ptr<MoveTo> MoveTo::create(float d, Vec2 to) { return std::make_unique<MoveTo>(d, to); }
void MoveTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    from_ = target->getPosition();
}
// Sets an absolute position, so other moves made meanwhile are overwritten. The last step uses to_
// itself, so float rounding cannot leave the node slightly off.
void MoveTo::update(float t) { target_->setPosition(t >= 1 ? to_ : from_ + (to_ - from_) * t); }

// --- RotateBy ---
std::unique_ptr<RotateBy> RotateBy::create(float d, float deg) { return std::make_unique<RotateBy>(d, deg); }
void RotateBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    lastT_ = 0;
}
void RotateBy::update(float t) {
    float dt = t - lastT_;
    lastT_ = t;
    target_->setRotation(target_->getRotation() + degrees_ * dt);
}

// --- ScaleTo ---
std::unique_ptr<ScaleTo> ScaleTo::create(float d, float s) { return std::make_unique<ScaleTo>(d, s, s); }
std::unique_ptr<ScaleTo> ScaleTo::create(float d, float sx, float sy) { return std::make_unique<ScaleTo>(d, sx, sy); }
void ScaleTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    fromX_ = target->getScaleX();
    fromY_ = target->getScaleY();
}
void ScaleTo::update(float t) {
    if (t >= 1)
        target_->setScale(toX_, toY_);
    else
        target_->setScale(fromX_ + (toX_ - fromX_) * t, fromY_ + (toY_ - fromY_) * t);
}

// --- FadeTo / FadeOut / FadeIn ---
std::unique_ptr<FadeTo> FadeTo::create(float d, uint8_t o) { return std::make_unique<FadeTo>(d, o); }
std::unique_ptr<FadeOut> FadeOut::create(float d) { return std::make_unique<FadeOut>(d); }
std::unique_ptr<FadeIn> FadeIn::create(float d) { return std::make_unique<FadeIn>(d); }
void FadeTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    from_ = target->getOpacity();
}
void FadeTo::update(float t) {
    // Computed in float and rounded at the end: from 255 to 0 at t = 0.5 gives 127.5, shown as
    // 128.
    float v = from_ + (static_cast<float>(to_) - from_) * t;
    target_->setOpacity(static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)));
}

// --- TintTo ---
std::unique_ptr<TintTo> TintTo::create(float d, Color3B c) { return std::make_unique<TintTo>(d, c); }
void TintTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    from_ = target->getColor();
}
void TintTo::update(float t) {
    // Blends one colour channel; from 200 to 100 at t = 0.25 gives 175.
    auto mix = [t](uint8_t a, uint8_t b) {
        return static_cast<uint8_t>(std::clamp(std::lround(a + (static_cast<float>(b) - a) * t), 0L, 255L));
    };
    target_->setColor({mix(from_.r, to_.r), mix(from_.g, to_.g), mix(from_.b, to_.b)});
}

// --- DelayTime ---
std::unique_ptr<DelayTime> DelayTime::create(float d) { return std::make_unique<DelayTime>(d); }

// --- instant actions ---
std::unique_ptr<CallFunc> CallFunc::create(std::function<void()> fn) {
    return std::make_unique<CallFunc>(std::move(fn));
}
void CallFunc::execute() {
    // Calling an empty std::function would throw, so one is skipped.
    if (fn_) fn_();
}

std::unique_ptr<RemoveSelf> RemoveSelf::create() { return std::make_unique<RemoveSelf>(); }
void RemoveSelf::execute() { target_->removeFromParent(); }

std::unique_ptr<FlipX> FlipX::create(bool f) { return std::make_unique<FlipX>(f); }
void FlipX::execute() {
    if (auto* s = dynamic_cast<Sprite*>(target_)) s->setFlippedX(flipped_);
}
std::unique_ptr<FlipY> FlipY::create(bool f) { return std::make_unique<FlipY>(f); }
void FlipY::execute() {
    if (auto* s = dynamic_cast<Sprite*>(target_)) s->setFlippedY(flipped_);
}

std::unique_ptr<Show> Show::create() { return std::make_unique<Show>(); }
void Show::execute() { target_->setVisible(true); }
std::unique_ptr<Hide> Hide::create() { return std::make_unique<Hide>(); }
void Hide::execute() { target_->setVisible(false); }

// --- Sequence ---
std::unique_ptr<Sequence> Sequence::create(std::vector<ActionPtr> actions) {
    // Starting and stepping dereference the children unchecked, so null entries must go here.
    std::erase(actions, nullptr);
    return std::make_unique<Sequence>(std::move(actions));
}
void Sequence::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    current_ = 0;
    // Later children start when their turn comes, so a MoveTo after a MoveBy reads the position
    // the first one left.
    if (!actions_.empty()) actions_[0]->startWithTarget(target);
}
// Runs as many children as dt covers: with children of 0.05 s and 0.2 s and a dt of 0.08, the
// first hands back 0.03 and the second starts and uses it in the same step. An empty sequence is
// done at once and returns the whole dt.
float Sequence::step(float dt) {
    if (done_) return dt;
    float remaining = dt;
    while (current_ < actions_.size()) {
        remaining = actions_[current_]->step(remaining);
        if (!actions_[current_]->isDone()) return 0;
        // A step that took the node out of the scene (a call that removed it) or stopped this action
        // ends the sequence quietly.
        if (!target_->isRunning() || isStopped()) return 0;
        if (++current_ < actions_.size()) actions_[current_]->startWithTarget(target_);
    }
    done_ = true;
    return remaining;
}
float Sequence::getDuration() const {
    float d = 0;
    // Never-ending children report a negative duration; counting them as 0 keeps them from
    // shortening the sum.
    for (auto& a : actions_) d += std::max(0.0f, a->getDuration());
    return d;
}

// --- Spawn ---
std::unique_ptr<Spawn> Spawn::create(std::vector<ActionPtr> actions) {
    std::erase(actions, nullptr);
    return std::make_unique<Spawn>(std::move(actions));
}
void Spawn::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // All start before any is stepped, so their start values do not depend on a sibling's first
    // change.
    for (auto& a : actions_) a->startWithTarget(target);
}
// The leftover is the smallest among children finishing in this step, that of the one that ended
// last: with 0.02 s and 0.07 s to go and a dt of 0.1, they return 0.08 and 0.03, and the group
// returns 0.03.
float Spawn::step(float dt) {
    if (done_) return dt;
    bool allDone = true;
    float leftover = dt;
    for (auto& a : actions_) {
        if (a->isDone()) continue;
        float left = a->step(dt);
        if (a->isDone())
            leftover = std::min(leftover, left);
        else
            allDone = false;
        // Checked after each child, so the remaining ones do not act on a node that a sibling has
        // just removed.
        if (!target_->isRunning() || isStopped()) return 0;
    }
    if (!allDone) return 0;
    done_ = true;
    return leftover;
}
float Spawn::getDuration() const {
    float d = 0;
    for (auto& a : actions_) d = std::max(d, a->getDuration());
    return d;
}

// --- Repeat ---
std::unique_ptr<Repeat> Repeat::create(ActionPtr action, int times) {
    return std::make_unique<Repeat>(std::move(action), times);
}
void Repeat::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    count_ = 0;
    // With zero repeats the first step returns its whole dt without touching the inner action.
    if (times_ == 0) done_ = true;
    if (inner_) inner_->startWithTarget(target);
}
float Repeat::step(float dt) {
    if (done_ || !inner_) {
        done_ = true;
        return dt;
    }
    float remaining = dt;
    // Passes follow each other within one step: an inner action of 0.1 s with a dt of 0.25
    // completes two passes and is 0.05 s into the third.
    for (;;) {
        remaining = inner_->step(remaining);
        if (!inner_->isDone()) return 0;
        ++count_;
        // A negative times_ skips this test, so the repeat goes on until stopped or its node
        // leaves the scene.
        if (times_ >= 0 && count_ >= times_) {
            done_ = true;
            return remaining;
        }
        if (!target_->isRunning() || isStopped()) return 0;
        // Restarting clears the inner done_; without it the next step would count a pass that did
        // no work.
        inner_->startWithTarget(target_);
        // An action with no duration repeats once per frame, never in a tight loop.
        if (remaining <= 0 || inner_->getDuration() <= 0) return 0;
    }
}
float Repeat::getDuration() const {
    if (times_ < 0 || !inner_) return -1;
    return inner_->getDuration() * static_cast<float>(times_);
}

// --- Animate ---
std::unique_ptr<Animate> Animate::create(std::vector<std::string> frames, float delay) {
    return std::make_unique<Animate>(std::move(frames), delay);
}
void Animate::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    // No index equals -1, so the first update after a restart sets its picture again.
    shown_ = -1;
}
void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (!sprite || frames_.empty()) return;
    int n = static_cast<int>(frames_.size());
    // The duration is n delays, so t * n counts the delays passed: with 4 frames, t = 0.5 picks
    // index 2, and t = 1 gives 4, held to 3.
    int index = std::min(n - 1, static_cast<int>(t * static_cast<float>(n)));
    if (index != shown_) {
        shown_ = index;
        sprite->setTexture(frames_[static_cast<size_t>(index)]);
    }
}

}  // namespace eng
