#pragma once

#include "vorn/XBScreenFollower.h"
#include "vorn/XBSmoothFollowerHelper.h"

namespace vorn {

// A follower with a dead zone and an eased approach on each axis: the
// camera follows the target's position plus an offset, and only once that
// point (or the target itself) leaves the dead zone around the camera. Needs
// the target's body: a target without one leaves the camera where it is.
class XBSmoothFollower : public XBScreenFollower {
  public:
    static constexpr float kDefaultNormalDistance = 70;

    static XBSmoothFollower* create();

    void onEnterFrame(float dt) override;
    // Also gives the helpers the follower's dead-zone radii again; their
    // resting or following mode goes on as it was.
    void follow(XBGameObject* target) override;

    void setNormalDistanceX(float distance);
    void setNormalDistanceY(float distance);
    float normalDistanceX() const { return normalDistanceX_; }
    float normalDistanceY() const { return normalDistanceY_; }
    const XBSmoothFollowerHelper& getHelperX() const { return helperX; }
    const XBSmoothFollowerHelper& getHelperY() const { return helperY; }

    // Added to the target's position: the point the camera follows.
    float offsetX = 0;
    float offsetY = 0;

  private:
    XBSmoothFollower();

    XBSmoothFollowerHelper helperX;
    XBSmoothFollowerHelper helperY;
    float normalDistanceX_ = kDefaultNormalDistance;
    float normalDistanceY_ = kDefaultNormalDistance;
};

} // namespace vorn
