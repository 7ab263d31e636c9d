#pragma once

#include "engine/actions/Action.h"
#include "engine/core/Geometry.h"

namespace engine {

// Moves the target by an offset. Each step moves it from wherever it is by
// the step's share of the offset, so moves compose: two in one spawn add up,
// and a position set meanwhile (by code or another action) is kept and the
// move goes on from there. Left alone, it ends exactly at start + offset.
class MoveBy : public ActionInterval {
  public:
    static MoveBy* create(float duration, Point delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    MoveBy(float duration, Point given) : ActionInterval(duration), given_(given) {}
    // Where the move ends for a target that starts at `start`.
    virtual Point endFrom(Point start) const { return start + given_; }

    Point given_;

  private:
    // The path, shifted by whatever moved the target besides us.
    Point start_;
    Point end_;
    Point placed_; // where our last step put the target
};

// Moves the target to a position: a MoveBy of the offset from where the
// target is at the start, so it composes the same way.
class MoveTo : public MoveBy {
  public:
    static MoveTo* create(float duration, Point position);

  protected:
    using MoveBy::MoveBy;
    Point endFrom(Point) const override { return given_; }
};

class ScaleTo : public ActionInterval {
  public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    ScaleTo(float duration, float scaleX, float scaleY)
        : ActionInterval(duration), endX_(scaleX), endY_(scaleY) {}

  private:
    float startX_ = 1, startY_ = 1;
    float endX_, endY_;
};

// Turns the target to an angle (clockwise degrees) the short way round; at
// the end the rotation is exactly the angle asked for.
class RotateTo : public ActionInterval {
  public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    RotateTo(float duration, float degrees) : ActionInterval(duration), end_(degrees) {}

  private:
    float start_ = 0;
    float turn_ = 0;
    float end_;
};

// Opacity from 0 to 255, whatever it was before.
class FadeIn : public ActionInterval {
  public:
    static FadeIn* create(float duration);
    void update(float t) override;

  protected:
    explicit FadeIn(float duration) : ActionInterval(duration) {}
};

// Opacity from 255 to 0, whatever it was before.
class FadeOut : public ActionInterval {
  public:
    static FadeOut* create(float duration);
    void update(float t) override;

  protected:
    explicit FadeOut(float duration) : ActionInterval(duration) {}
};

// Hides and shows the target `blinks` times over the duration (each blink
// hidden for the first half of its slice); at the end, and when stopped
// early, the target's visibility is what it was at the start.
class Blink : public ActionInterval {
  public:
    static Blink* create(float duration, unsigned blinks);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

  protected:
    Blink(float duration, unsigned blinks) : ActionInterval(duration), blinks_(blinks) {}

  private:
    unsigned blinks_;
    bool wasVisible_ = true;
};

// Waits.
class DelayTime : public ActionInterval {
  public:
    static DelayTime* create(float duration);
    void update(float t) override;

  protected:
    explicit DelayTime(float duration) : ActionInterval(duration) {}
};

} // namespace engine
