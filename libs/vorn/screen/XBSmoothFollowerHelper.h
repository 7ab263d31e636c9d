#pragma once

namespace vorn {

// The camera's motion on one axis: it rests while the followed point stays
// within a dead zone around it, then moves towards the point in eased steps,
// and coasts to a halt when it is close again.
struct XBSmoothFollowerHelper {
    static constexpr int kResting = 1;
    static constexpr int kFollowing = 2;

    // The new camera coordinate on this axis. goal is the point followed (the
    // target plus its offset), velocity the target's velocity on this axis in
    // physics units, position the target's own coordinate.
    float update(float dt, float cam, float goal, float velocity, float position);
    // Nothing is near a border as far as the follower is concerned.
    bool nearBorders(float) const { return false; }

    int mode = kResting;
    // The camera movement of the previous step.
    float lastStep = 0;
    // The dead-zone radius on this axis.
    float normalDistance = 0;

  private:
    float rest(float dt, float cam, float distanceToGoal, float distanceToTarget);
    float chase(float dt, float cam, float relative, float velocity);
};

} // namespace vorn
