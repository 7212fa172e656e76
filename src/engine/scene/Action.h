#pragma once
// Timed actions. An action belongs to the node that runs it; each frame it consumes the frame's time and,
// when it finishes, hands the time it did not need to whoever runs it next (sequences, repeats).
#include <memory>

namespace eng {

class Node;

/// Seconds by which an action may fall short of its duration and still count as finished.
inline constexpr float kTimeTolerance = 1e-5f;

class Action {
public:
    virtual ~Action() = default;
    /// Starts (or restarts) the action on a node; resets its clock.
    virtual void startWithTarget(Node* target);
    /// Advances by dt seconds; returns the part of dt left over once the action is done (0 while running).
    virtual float step(float dt) = 0;
    /// Total duration in seconds (0 for instant actions, negative for never-ending ones).
    [[nodiscard]] virtual float getDuration() const { return 0; }

    [[nodiscard]] bool isDone() const { return done_; }
    [[nodiscard]] bool isStarted() const { return started_; }
    [[nodiscard]] bool isStopped() const { return stopped_; }
    void markStopped() { stopped_ = true; }
    void setTag(int tag) { tag_ = tag; }
    [[nodiscard]] int getTag() const { return tag_; }
    [[nodiscard]] Node* getTarget() const { return target_; }

protected:
    Node* target_ = nullptr;  ///< The node that owns this action; valid while the action runs.
    bool done_ = false;

private:
    bool started_ = false;
    bool stopped_ = false;
    int tag_ = -1;
};

/// An action that runs for a fixed time and maps its progress t in [0, 1] onto the node.
class IntervalAction : public Action {
public:
    explicit IntervalAction(float duration) : duration_(duration > 0 ? duration : 0) {}
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    [[nodiscard]] float getDuration() const override { return duration_; }
    [[nodiscard]] float getElapsed() const { return elapsed_; }

protected:
    /// Progress from 0 to 1; called once per step, and with exactly 1 on the last.
    virtual void update(float t) = 0;

    float duration_;
    float elapsed_ = 0;
};

/// An action with no duration: it does its work on its first step and hands back the whole dt.
class InstantAction : public Action {
public:
    float step(float dt) override;

protected:
    virtual void execute() = 0;
};

}  // namespace eng
