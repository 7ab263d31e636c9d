#pragma once

#include "engine/core/Object.h"

namespace engine {

class Node;

// Something that changes a node over time. The action manager starts it
// with its target, steps it every frame with the frame's dt and, once it is
// done, stops and drops it. An action runs on one target at a time.
class Action : public Object {
  public:
    static constexpr int kInvalidTag = -1;

    virtual void startWithTarget(Node* target);
    // Called when the action finishes or is removed; the target is not
    // touched afterwards.
    virtual void stop();
    // Advances by dt seconds of the action's own time.
    virtual void step(float dt) = 0;
    // Sets the state for progress t (0 start, 1 end; eases may go beyond).
    virtual void update(float t) = 0;
    virtual bool isDone() const = 0;

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

  protected:
    Action() = default;

  private:
    Node* target_ = nullptr; // not held: the target's life ends its actions
    int tag_ = kInvalidTag;
};

// An action with a known length in seconds (0 for instant ones).
class FiniteTimeAction : public Action {
  public:
    float getDuration() const { return duration_; }

  protected:
    explicit FiniteTimeAction(float duration) : duration_(duration < 0 ? 0 : duration) {}

  private:
    float duration_;
};

// An action that spreads its change over its duration: each step turns the
// time elapsed since the start into progress and calls `update`. The last
// step calls update(1) exactly, so end states are exact.
class ActionInterval : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return elapsed_ >= getDuration(); }
    // Time since the start; past the duration after the last step, by the
    // part of that step the action did not need (what a repeat carries over).
    double getElapsed() const { return elapsed_; }

  protected:
    explicit ActionInterval(float duration) : FiniteTimeAction(duration) {}

  private:
    double elapsed_ = 0;
};

// An action that happens at once: in its first step, or when a sequence or
// spawn reaches it. It fires once per start.
class ActionInstant : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float t) override;
    bool isDone() const override { return fired_; }

  protected:
    ActionInstant() : FiniteTimeAction(0) {}
    virtual void execute() = 0;

  private:
    bool fired_ = false;
};

} // namespace engine
