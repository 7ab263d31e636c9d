#pragma once

#include <string>

#include "engine/scene/Sprite.h"

namespace vorn {

// One firefly: a sprite that waits `delay` seconds, then drifts one point a
// frame along `direction` until it comes within 15 points of `targetY`.
class XBFireFly : public engine::Sprite {
  public:
    static constexpr float kArrival = 15;

    // None when the frame is not in the frame cache (not logged).
    static XBFireFly* createWithSpriteFrameName(const std::string& frameName);

    // Sets off from (x, y) towards targetY after `wait` seconds.
    void launch(float x, float y, int target, float wait);
    // One frame; true when the fly has arrived and wants a new course.
    bool step(float dt);

    engine::Point getDirection() const { return direction; }
    int getTargetY() const { return targetY; }
    float getDelay() const { return delay; }

  private:
    XBFireFly() = default;

    engine::Point direction{0, 1};
    int targetY = 0;
    float delay = 0;
};

} // namespace vorn
