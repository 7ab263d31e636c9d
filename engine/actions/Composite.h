#pragma once

#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/Ptr.h"

namespace engine {

// Runs its actions one after the other. Time is shared: a step that ends
// one action passes what is left of it to the next, and instant actions
// fire at their place in the line. Null entries are logged and skipped.
class Sequence : public ActionInterval {
  public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

  protected:
    Sequence(std::vector<Ptr<FiniteTimeAction>> actions, float duration);

  private:
    std::vector<Ptr<FiniteTimeAction>> actions_;
    std::vector<float> starts_; // start time of each action
    std::size_t current_ = 0;   // first action not finished
    bool currentStarted_ = false;
};

// Runs its actions together; it lasts as long as the longest.
class Spawn : public ActionInterval {
  public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

  protected:
    Spawn(std::vector<Ptr<FiniteTimeAction>> actions, float duration);

  private:
    std::vector<Ptr<FiniteTimeAction>> actions_;
    std::vector<bool> finished_;
};

// Restarts its action whenever it ends, carrying the time left over from
// the step that ended it into the next round. Never done.
class RepeatForever : public Action {
  public:
    static RepeatForever* create(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;
    bool isDone() const override { return false; }
    ActionInterval* getInnerAction() const { return inner_; }

  protected:
    explicit RepeatForever(ActionInterval* action) : inner_(action) {}

  private:
    Ptr<ActionInterval> inner_;
};

} // namespace engine
