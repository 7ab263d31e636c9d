#pragma once

#include "engine/actions/Action.h"
#include "engine/core/Ptr.h"

namespace engine {

// Runs an action with its progress bent by a curve: same duration, the
// inner action sees curve(t). The curves are the standard ones and map 0 to
// 0 and 1 to 1 exactly.
class ActionEase : public ActionInterval {
  public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return inner_; }
    virtual float curve(float t) const = 0;

  protected:
    explicit ActionEase(ActionInterval* action);

  private:
    Ptr<ActionInterval> inner_;
};

// Springs past the end and settles: 2^(-10t) · sin((t - period/4) · 2π / period) + 1.
// A period that is not positive is taken as 0.3.
class EaseElasticOut : public ActionEase {
  public:
    static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);
    float curve(float t) const override;

  protected:
    EaseElasticOut(ActionInterval* action, float period) : ActionEase(action), period_(period) {}

  private:
    float period_;
};

// Slow start: 2^(10(t - 1)).
class EaseExponentialIn : public ActionEase {
  public:
    static EaseExponentialIn* create(ActionInterval* action);
    float curve(float t) const override;

  protected:
    using ActionEase::ActionEase;
};

// Fast start: 1 - 2^(-10t).
class EaseExponentialOut : public ActionEase {
  public:
    static EaseExponentialOut* create(ActionInterval* action);
    float curve(float t) const override;

  protected:
    using ActionEase::ActionEase;
};

// The exponential in over the first half, out over the second.
class EaseExponentialInOut : public ActionEase {
  public:
    static EaseExponentialInOut* create(ActionInterval* action);
    float curve(float t) const override;

  protected:
    using ActionEase::ActionEase;
};

} // namespace engine
