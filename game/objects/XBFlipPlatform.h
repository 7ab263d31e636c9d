#pragma once

#include "game/objects/XBLevelScript.h"
#include "vorn/objects/XBScriptClass.h"

namespace vorn {

// A platform that turns over once when the hero lands on its top face and
// hurts the hero touching any other face.
class XBFlipPlatform : public XBScriptClass<XBFlipPlatform, XBLevelScript> {
  public:
    enum State { kResting = 0, kFlipping = 1 };

    static constexpr float kDegreesPerFrame = 5.0f;
    // At this angle the flip snaps back to 0 (71st frame).
    static constexpr float kFlipEnd = 355.0f;
    static constexpr float kRadiansPerDegree = 0.017453292f;

    static XBFlipPlatform* create();

    void onStart() override;
    void onEnterFrame(float& dt) override;
    void beginContact(XBGameObject* other, b2Contact* contact) override;

    int getState() const { return state; }
    float getAngle() const { return angle; }

  private:
    XBFlipPlatform() = default;

    void setState(int newState);
    void turnBody(float degrees);

    int state = kResting;
    float angle = 0;
};

} // namespace vorn
