#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/Tween.h"

namespace engine {

// Plays the movements of one armature: the clock, the loop modes, the blend
// from the previous pose and the pose of every bone. Knows no nodes: the
// Armature applies `poses()` to its bones after each step.
//
// Time is counted in frames of the armature's file: `advance(dt)` moves
// dt × frameRate × speedScale frames. A movement first blends from the pose it
// found to its own first frame over its transition frames (the clock stays on
// frame 0 meanwhile), then plays its raw duration over its tween duration
// (when that differs, the movement is stretched or squeezed). The current
// frame is always given in raw frames, 0 to getRawDuration().
class ArmatureAnimation {
  public:
    using CompletionCallback = std::function<void(const std::string& movement)>;

    // Arguments that mean "the movement's own setting".
    static constexpr int kMovementValue = -1;
    static constexpr int kMovementEasing = 10000;

    explicit ArmatureAnimation(std::shared_ptr<const ArmatureData> data);

    // Starts movement `index` (file order). Durations in frames, any negative
    // value the movement's own; a tween duration of 0 plays the raw duration
    // unstretched (as `drTW` 0 in the file); loop 1 loops, 0 plays once, -1 the movement's own;
    // easing 10000 the movement's own (it eases key frames that have none).
    // An unknown index is a log line and changes nothing.
    void playByIndex(int index, int durationTo = kMovementValue, int durationTween = kMovementValue,
                     int loop = kMovementValue, int tweenEasing = kMovementEasing);
    void play(int index) { playByIndex(index); }
    void playByName(const std::string& movement, int durationTo = kMovementValue,
                    int durationTween = kMovementValue, int loop = kMovementValue,
                    int tweenEasing = kMovementEasing);

    // Pauses where it is; the pose stays.
    void stop();
    // Jump to a raw frame of the current movement, ending any blend, then play
    // on or stay there. Without a current movement: a log line, nothing else.
    void gotoAndPlay(int frame);
    void gotoAndPause(int frame);

    // Negative scales are taken as 0 (reverse play is not supported).
    void setSpeedScale(float scale);
    float getSpeedScale() const { return speedScale_; }

    // Playing: the clock runs (false after stop, pause and completion).
    bool isPlaying() const { return playing_; }
    // A movement played once has reached its end.
    bool isComplete() const { return complete_; }
    float getCurrentFrame() const { return position_; }
    // The raw duration of the current movement in frames (0 with none).
    int getRawDuration() const;
    int getMovementCount() const { return static_cast<int>(data_->movements.size()); }
    // -1 before the first play.
    int getCurrentMovementIndex() const { return movementIndex_; }
    std::string getCurrentMovementName() const;

    // Called once when a movement played once completes, after the final pose
    // is set. It may start another movement.
    void setCompletionCallback(CompletionCallback callback) { onComplete_ = std::move(callback); }

    // Moves the clock by dt seconds and recomputes the poses.
    void advance(float dt);

    // One pose per bone, in the order of the armature data's bones.
    const std::vector<BonePose>& poses() const { return poses_; }
    // Grows whenever the poses are recomputed: lets the armature skip
    // applying poses that did not change.
    unsigned long poseRevision() const { return poseRevision_; }

  private:
    BonePose restPose(std::size_t bone) const;
    BonePose targetPose(std::size_t bone) const;
    bool inTransition() const { return transitionFrames_ > 0; }
    void start(int index, int durationTo, int durationTween, int loop, int tweenEasing);
    void gotoFrame(int frame, bool play);
    void updatePoses();

    std::shared_ptr<const ArmatureData> data_;
    const MovementData* movement_ = nullptr;
    int movementIndex_ = -1;
    std::vector<const BoneTimeline*> timelines_; // per bone; nullptr: at rest
    std::vector<BonePose> poses_;
    std::vector<BonePose> transitionFrom_;
    float transitionFrames_ = 0;
    float transitionElapsed_ = 0;
    float position_ = 0;
    float duration_ = 1; // of the current movement, raw frames
    float rawFramesPerFrame_ = 1;
    bool loop_ = false;
    std::optional<float> easing_;
    float speedScale_ = 1;
    bool playing_ = false;
    bool complete_ = false;
    CompletionCallback onComplete_;
    unsigned long poseRevision_ = 0;
};

} // namespace engine
