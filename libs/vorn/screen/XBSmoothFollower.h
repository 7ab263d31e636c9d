#pragma once

#include "vorn/screen/XBScreenFollower.h"
#include "vorn/screen/XBSmoothFollowerHelper.h"

namespace vorn {

// A follower with a dead zone and an eased approach on each axis: the
// camera follows the target's position plus an offset, and only once that
// point (or the target itself) leaves the dead zone around the camera. Needs
// the target's body: a target without one leaves the camera where it is.
class XBSmoothFollower : public XBScreenFollower {
  public:
    static constexpr float kDefaultNormalDistance = 70;

    static XBSmoothFollower* create();

    // A new target leaves the helpers' resting or following mode as it was.
    void onEnterFrame(float dt) override;

    // The dead-zone radii live in the helpers, which use them.
    void setNormalDistanceX(float distance) { helperX.normalDistance = distance; }
    void setNormalDistanceY(float distance) { helperY.normalDistance = distance; }
    float normalDistanceX() const { return helperX.normalDistance; }
    float normalDistanceY() const { return helperY.normalDistance; }
    const XBSmoothFollowerHelper& getHelperX() const { return helperX; }
    const XBSmoothFollowerHelper& getHelperY() const { return helperY; }

    // Added to the target's position: the point the camera follows.
    float offsetX = 0;
    float offsetY = 0;

  private:
    XBSmoothFollower();

    XBSmoothFollowerHelper helperX;
    XBSmoothFollowerHelper helperY;
};

} // namespace vorn
