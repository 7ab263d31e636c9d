/*
 * Keeps a position in raw frames and turns it into one pose per bone. start and gotoFrame set the
 * position, advance moves it, and each calls updatePoses after changing the clock. That samples
 * every bone, mixes in the transition and raises the revision by which a reader notices new poses.
 * Until a first successful play there is no current movement, and advance and gotoFrame leave the
 * poses alone.
 */
#include "engine/skeleton/ArmatureAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

ArmatureAnimation::ArmatureAnimation(std::shared_ptr<const ArmatureData> data) : data_(std::move(data)) {
    // Fixes the size of poses_. updatePoses overwrites the entries by bone index and never adds
    // one.
    for (std::size_t bone = 0; bone < data_->bones.size(); ++bone)
        poses_.push_back(restPose(bone));
}

void ArmatureAnimation::playByIndex(int index, int durationTo, int durationTween, int loop, int tweenEasing) {
    if (index < 0 || index >= getMovementCount()) {
        log("ArmatureAnimation: armature %s has no movement %d", data_->name.c_str(), index);
        return;
    }
    start(index, durationTo, durationTween, loop, tweenEasing);
}

void ArmatureAnimation::playByName(const std::string& movement, int durationTo, int durationTween, int loop,
                                   int tweenEasing) {
    for (int index = 0; index < getMovementCount(); ++index) {
        if (data_->movements[static_cast<std::size_t>(index)].name == movement) {
            start(index, durationTo, durationTween, loop, tweenEasing);
            return;
        }
    }
    log("ArmatureAnimation: armature %s has no movement %s", data_->name.c_str(), movement.c_str());
}

void ArmatureAnimation::start(int index, int durationTo, int durationTween, int loop, int tweenEasing) {
    movementIndex_ = index;
    // This pointer and the timelines below point into the armature data, which data_ keeps alive
    // as long as the animation.
    movement_ = &data_->movements[static_cast<std::size_t>(index)];
    timelines_.clear();
    for (const BoneData& bone : data_->bones)
        timelines_.push_back(movement_->timelineFor(bone.name));

    // 0, from the caller or the file, plays the raw duration unstretched.
    const float tweenFrames =
        durationTween >= 0 ? static_cast<float>(durationTween) : movement_->durationTween;
    // Data built in code may say less; a movement lasts at least a frame.
    duration_ = std::max(1.0f, movement_->duration);
    // A raw duration of 20 over 40 tween frames gives 0.5, half the pace; over 10 it gives 2.
    rawFramesPerFrame_ = tweenFrames > 0 ? duration_ / tweenFrames : 1;
    loop_ = loop == kMovementValue ? movement_->loop : loop != 0;
    easing_ = tweenEasing == kMovementEasing ? movement_->easing : std::optional<float>(float(tweenEasing));

    transitionFrames_ = durationTo >= 0 ? static_cast<float>(durationTo) : movement_->durationTo;
    transitionElapsed_ = 0;
    // Taken before updatePoses overwrites the poses. A play that interrupts another blend thus
    // starts from the mixed pose reached so far.
    transitionFrom_ = poses_;
    position_ = 0;
    playing_ = true;
    complete_ = false;
    updatePoses();
}

void ArmatureAnimation::stop() { playing_ = false; }

void ArmatureAnimation::gotoAndPlay(int frame) { gotoFrame(frame, true); }

void ArmatureAnimation::gotoAndPause(int frame) { gotoFrame(frame, false); }

void ArmatureAnimation::gotoFrame(int frame, bool play) {
    if (!movement_) {
        log("ArmatureAnimation: armature %s has no movement to go to frame %d", data_->name.c_str(), frame);
        return;
    }
    transitionFrames_ = 0;
    // The end itself is a valid position: frame 50 of a 30-frame movement lands on 30, and if it
    // plays on, the next advance completes or wraps it.
    position_ = std::clamp(static_cast<float>(frame), 0.0f, duration_);
    playing_ = play;
    complete_ = false;
    updatePoses();
}

void ArmatureAnimation::setSpeedScale(float scale) { speedScale_ = std::max(0.0f, scale); }

int ArmatureAnimation::getRawDuration() const { return movement_ ? static_cast<int>(duration_) : 0; }

std::string ArmatureAnimation::getCurrentMovementName() const {
    return movement_ ? movement_->name : std::string();
}

void ArmatureAnimation::advance(float dt) {
    if (!playing_ || !movement_) return;
    float frames = dt * data_->frameRate * speedScale_;
    if (inTransition()) {
        transitionElapsed_ += frames;
        if (transitionElapsed_ < transitionFrames_) {
            updatePoses();
            return;
        }
        frames = transitionElapsed_ - transitionFrames_; // the rest of the step plays the movement
        transitionFrames_ = 0;
    }
    // Only movement time is stretched; the transition counts plain frames. With 4 of 5 transition
    // frames elapsed and a step of 3, 2 frames are left over, which at 0.5 raw frames each move
    // the position by 1.
    position_ += frames * rawFramesPerFrame_;
    bool completed = false;
    if (position_ >= duration_) {
        if (loop_) {
            // Keeps the overshoot, even of a step longer than several loops: 65 in a movement of
            // 30 becomes 5.
            position_ = std::fmod(position_, duration_);
        } else {
            position_ = duration_;
            playing_ = false;
            complete_ = completed = true;
        }
    }
    // Comes before the call-back, so that a movement started there blends from the final pose.
    updatePoses();
    if (completed && onComplete_) {
        // A copy: the call-back may replace itself.
        CompletionCallback callback = onComplete_;
        callback(movement_->name);
    }
}

BonePose ArmatureAnimation::restPose(std::size_t bone) const {
    const BoneData& data = data_->bones[bone];
    return {data.rest, 0, data.z};
}

BonePose ArmatureAnimation::targetPose(std::size_t bone) const {
    const BoneTimeline* timeline = timelines_[bone];
    // A bone the movement does not animate goes to its rest pose rather than keeping the one it
    // had.
    if (!timeline || timeline->frames.empty()) return restPose(bone);
    return sampleTimeline(*timeline, position_, easing_);
}

void ArmatureAnimation::updatePoses() {
    // 3 of 12 transition frames give 0.25. Without a transition the blend is 1, which also avoids
    // dividing by zero.
    const float blend = inTransition() ? transitionElapsed_ / transitionFrames_ : 1;
    for (std::size_t bone = 0; bone < poses_.size(); ++bone) {
        BonePose pose = targetPose(bone);
        // Only the values are blended. The display index and z come from the new movement at once.
        if (blend < 1) pose.values = interpolate(transitionFrom_[bone].values, pose.values, blend);
        poses_[bone] = pose;
    }
    ++poseRevision_;
}

} // namespace engine
