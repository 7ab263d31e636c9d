#pragma once

#include "engine/core/Ptr.h"
#include "vorn/objects/XBScriptClass.h"
#include "vorn/objects/XBScriptComponent.h"
#include "vorn/params/XBPoint.h"

namespace vorn {

// Sends its object into a point with a short show: the display spins in
// place for 20 frames, the object moves there in 20 equal steps while the
// display grows, then the display is hidden. The object must have a display
// and no body.
class XBFlyToPoint : public XBScriptClass<XBFlyToPoint, XBScriptComponent> {
  public:
    enum State { kIdle = 0, kSpinning = 1, kFlying = 2 };

    static constexpr int kStateFrames = 20;
    static constexpr float kSpinDegrees = 15.0f;
    static constexpr float kGrowthPerFrame = 0.05f;

    static XBFlyToPoint* create();
    ~XBFlyToPoint() override;

    void onEnterFrame(float& dt) override;

    void flyToPoint(float x, float y);
    int getState() const { return state; }

  private:
    XBFlyToPoint();

    void stepSpin();
    void stepFlight();

    float targetX = 0;
    float targetY = 0;
    int frames = 0;
    engine::Ptr<XBPoint> step;
    int state = kIdle;
};

} // namespace vorn
