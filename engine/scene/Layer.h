#pragma once

#include "engine/platform/Touch.h"
#include "engine/scene/Node.h"

namespace engine {

// A node that can receive input. While it is in the running scene and its
// switch is on, the director hands it every touch set (per phase) and every
// accelerometer reading; layers get them in tree order.
class Layer : public Node {
  public:
    static Layer* create();

    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    bool isTouchEnabled() const { return touchEnabled_; }
    void setAccelerometerEnabled(bool enabled) { accelerometerEnabled_ = enabled; }
    bool isAccelerometerEnabled() const { return accelerometerEnabled_; }

    virtual void touchesBegan(const TouchSet& touches, Event* event);
    virtual void touchesMoved(const TouchSet& touches, Event* event);
    virtual void touchesEnded(const TouchSet& touches, Event* event);
    virtual void touchesCancelled(const TouchSet& touches, Event* event);
    virtual void didAccelerate(const Acceleration& acceleration);

  protected:
    // Takes the whole window, anchored at the centre with the position
    // placing its bottom-left corner.
    Layer();

  private:
    bool touchEnabled_ = false;
    bool accelerometerEnabled_ = false;
};

} // namespace engine
