#pragma once
// The engine's actions. Each factory returns an action the caller hands to Node::runAction or nests in a
// sequence, group or repeat. Durations in seconds, distances in design units, angles in degrees clockwise.
//
// "By" actions are incremental: each step adds this step's share of the total to the node, so several at
// once add up and they compose with direct changes made by game code. "To" actions take their start value
// when they start and interpolate towards the target.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/Action.h"

namespace eng {

using ActionPtr = std::unique_ptr<Action>;

class MoveBy final : public IntervalAction {
public:
    static std::unique_ptr<MoveBy> create(float duration, Vec2 delta);
    MoveBy(float duration, Vec2 delta) : IntervalAction(duration), delta_(delta) {}
    void startWithTarget(Node* target) override;

protected:
    void update(float t) override;

private:
    Vec2 delta_;
    float lastT_ = 0;
};

class MoveTo final : public IntervalAction {
public:
    static std::unique_ptr<MoveTo> create(float duration, Vec2 target);
    MoveTo(float duration, Vec2 to) : IntervalAction(duration), to_(to) {}
    void startWithTarget(Node* target) override;

protected:
    void update(float t) override;

private:
    Vec2 to_, from_;
};

class RotateBy final : public IntervalAction {
public:
    static std::unique_ptr<RotateBy> create(float duration, float degrees);
    RotateBy(float duration, float degrees) : IntervalAction(duration), degrees_(degrees) {}
    void startWithTarget(Node* target) override;

protected:
    void update(float t) override;

private:
    float degrees_, lastT_ = 0;
};

class ScaleTo final : public IntervalAction {
public:
    static std::unique_ptr<ScaleTo> create(float duration, float scale);
    static std::unique_ptr<ScaleTo> create(float duration, float scaleX, float scaleY);
    ScaleTo(float duration, float sx, float sy) : IntervalAction(duration), toX_(sx), toY_(sy) {}
    void startWithTarget(Node* target) override;

protected:
    void update(float t) override;

private:
    float toX_, toY_, fromX_ = 1, fromY_ = 1;
};

class FadeTo : public IntervalAction {
public:
    static std::unique_ptr<FadeTo> create(float duration, uint8_t opacity);
    FadeTo(float duration, uint8_t opacity) : IntervalAction(duration), to_(opacity) {}
    void startWithTarget(Node* target) override;

protected:
    void update(float t) override;

private:
    uint8_t to_, from_ = 255;
};

/// Fades to opacity 0.
class FadeOut final : public FadeTo {
public:
    static std::unique_ptr<FadeOut> create(float duration);
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

/// Fades to opacity 255.
class FadeIn final : public FadeTo {
public:
    static std::unique_ptr<FadeIn> create(float duration);
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

class TintTo final : public IntervalAction {
public:
    static std::unique_ptr<TintTo> create(float duration, Color3B color);
    TintTo(float duration, Color3B c) : IntervalAction(duration), to_(c) {}
    void startWithTarget(Node* target) override;

protected:
    void update(float t) override;

private:
    Color3B to_, from_;
};

class DelayTime final : public IntervalAction {
public:
    static std::unique_ptr<DelayTime> create(float duration);
    explicit DelayTime(float duration) : IntervalAction(duration) {}

protected:
    void update(float) override {}
};

class CallFunc final : public InstantAction {
public:
    static std::unique_ptr<CallFunc> create(std::function<void()> fn);
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}

protected:
    void execute() override;

private:
    std::function<void()> fn_;
};

/// Removes the node that runs it from its parent (the node is released at the end of the frame).
class RemoveSelf final : public InstantAction {
public:
    static std::unique_ptr<RemoveSelf> create();

protected:
    void execute() override;
};

/// Sets the mirroring of a sprite's picture (no effect on other nodes).
class FlipX final : public InstantAction {
public:
    static std::unique_ptr<FlipX> create(bool flipped);
    explicit FlipX(bool f) : flipped_(f) {}

protected:
    void execute() override;

private:
    bool flipped_;
};

class FlipY final : public InstantAction {
public:
    static std::unique_ptr<FlipY> create(bool flipped);
    explicit FlipY(bool f) : flipped_(f) {}

protected:
    void execute() override;

private:
    bool flipped_;
};

class Show final : public InstantAction {
public:
    static std::unique_ptr<Show> create();

protected:
    void execute() override;
};

class Hide final : public InstantAction {
public:
    static std::unique_ptr<Hide> create();

protected:
    void execute() override;
};

/// Runs its actions one after another; time one does not need goes on to the next.
class Sequence final : public Action {
public:
    static std::unique_ptr<Sequence> create(std::vector<ActionPtr> actions);
    template <class... A>
    static std::unique_ptr<Sequence> create(std::unique_ptr<A>... actions) {
        std::vector<ActionPtr> v;
        (v.push_back(std::move(actions)), ...);
        return create(std::move(v));
    }
    explicit Sequence(std::vector<ActionPtr> actions) : actions_(std::move(actions)) {}
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    [[nodiscard]] float getDuration() const override;

private:
    std::vector<ActionPtr> actions_;
    size_t current_ = 0;
};

/// Runs its actions at the same time; done when the longest is done.
class Spawn final : public Action {
public:
    static std::unique_ptr<Spawn> create(std::vector<ActionPtr> actions);
    template <class... A>
    static std::unique_ptr<Spawn> create(std::unique_ptr<A>... actions) {
        std::vector<ActionPtr> v;
        (v.push_back(std::move(actions)), ...);
        return create(std::move(v));
    }
    explicit Spawn(std::vector<ActionPtr> actions) : actions_(std::move(actions)) {}
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    [[nodiscard]] float getDuration() const override;

private:
    std::vector<ActionPtr> actions_;
};

/// Runs an action n times (times < 0: for ever), restarting it with the time left over.
class Repeat final : public Action {
public:
    static std::unique_ptr<Repeat> create(ActionPtr action, int times);
    Repeat(ActionPtr action, int times) : inner_(std::move(action)), times_(times) {}
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    [[nodiscard]] float getDuration() const override;

private:
    ActionPtr inner_;
    int times_;
    int count_ = 0;
};

class RepeatForever final {
public:
    static std::unique_ptr<Repeat> create(ActionPtr action) { return Repeat::create(std::move(action), -1); }
};

/// Shows the pictures one after another, delayPerFrame seconds each, and stays on the last.
/// The target must be a Sprite; frame names are looked up through the search paths.
class Animate final : public IntervalAction {
public:
    static std::unique_ptr<Animate> create(std::vector<std::string> frameNames, float delayPerFrame);
    Animate(std::vector<std::string> frames, float delay)
        : IntervalAction(delay * static_cast<float>(frames.size())), frames_(std::move(frames)) {}
    void startWithTarget(Node* target) override;

protected:
    void update(float t) override;

private:
    std::vector<std::string> frames_;
    int shown_ = -1;
};

}  // namespace eng
