#pragma once

#include <functional>
#include <string>
#include <type_traits>

#include "engine/core/Geometry.h"
#include "engine/core/Ptr.h"
#include "engine/scene/Sprite.h"

namespace engine {
class Animation;
class Armature;
class ArmatureAnimation;
} // namespace engine

namespace vorn {

// The sprite that shows a game object, and the free-standing one-shot effect
// animations. It plays the frame animations of the asset cache, stepping
// frames itself at 25 a second times its speed (at most one new frame per
// update; time beyond a due frame is dropped), or hosts a skeleton and drives
// it through the same play operations.
//
// Animation i of asset A is named A + "_anim" + i + "_"; a still is the
// one-frame animation named by its key. Each frame shown sets the anchor to
// (-dx, dy) of its DX pair first, so frames may have their own registration
// point; a frame without DX data is anchored at its bottom-left corner.
//
// Play states: 0 stopped, 1 looping, 2 once, 3 towards a target frame,
// 4 backwards to frame 0. Entering 2, 3 or 4 restarts the frame clock. When a
// play ends the display is stopped first and then calls its call-back with
// itself, so the call-back may start another play.
class XBMovicDisplay final : public engine::Sprite {
  public:
    enum State { kStopped = 0, kLooping = 1, kOnce = 2, kToTarget = 3, kBackwards = 4 };
    using Callback = std::function<void(XBMovicDisplay*)>;

    // Frames stepped per second at speed 1.
    static constexpr float kFramesPerSecond = 25;
    // The speed scale of a hosted skeleton's animation.
    static constexpr float kSkeletonSpeedScale = 0.43f;

    // An empty display: no frame, stopped.
    static XBMovicDisplay* create();
    ~XBMovicDisplay() override;

    // Whether an animation of exactly this name is known, so that an asset
    // name can be shown as a still instead of its "_anim0_" animation.
    static bool hasAnimationNamed(const std::string& name);

    // --- Content ---
    // Shows the asset: its animation 0 when isAnimation, else the still of
    // that name. Drops a hosted skeleton and every other child node.
    void setMainDisplay(const char* name, bool isAnimation);
    // An unknown name is logged and the current animation stays.
    void setAnimationByName(const char* name);
    // Makes the animation current and shows its frame 0; the state stays.
    void setAnimation(engine::Animation* animation);
    void setAnimationByID(int id);
    engine::Animation* getAnimation() const { return animation.get(); }
    // The cache name of the animation shown, or of the skeleton's movement;
    // empty when it was given without a name.
    std::string getAnimationName() const;
    const std::string& getMainDisplayName() const { return mainDisplayName; }
    bool isAnimation() const { return isAnimation_; }
    bool isSkeleton() const { return isSkeleton_; }
    // Sets the DX pair of every frame of animation id of the main display.
    // The frames are shared: every display showing them anchors at (-x, y)
    // from its next frame on.
    void setAnimationDXS(int id, float x, float y);
    // The visibility of every child node (a hosted skeleton and anything
    // attached), not of the display itself.
    void setContentVisible(bool visible);
    // Replaces any hosted skeleton by a new one of that name, resting on
    // frame 0 of movement 0; its nested skeletons are scaled by scale.
    void setAsSkeleton(const char* name, float scale);
    // Starts movement 0 of every nested skeleton, depth first.
    void recArmature(engine::Armature* skeleton);

    virtual int getLayer() const { return layer; }
    virtual void setLayer(int value) { layer = value; }
    virtual bool getFixedRotation() const { return fixedRotation; }
    virtual void setFixedRotation(bool fixed) { fixedRotation = fixed; }
    virtual engine::Armature* getArmature() const { return armature.get(); }
    bool getSyncWithObject() const { return syncWithObject; }
    void setSyncWithObject(bool sync) { syncWithObject = sync; }

    // --- Playback ---
    void play(bool loop, bool rewindAtEnd);
    // rewind 1 shows frame 0 again after a once-play; other values do not.
    void playAnimByID(int id, bool loop, int rewind);
    void playFrom(int id, int from, int to);
    void playFrom(int from, int to);
    void playBack();
    // State 0. A hosted skeleton plays on by itself, but no call-back comes.
    void stop();
    void gotoAndStop(int frame);
    void gotoAndStopByID(int id, int frame);
    void setFrame(int frame);
    void setSpeed(float value) { speed = value; }
    float getSpeed() const { return speed; }

    // The target is not held: whoever sets a call-back clears it before it
    // goes, if the display may outlive it.
    template <class T, class Arg> void setCallback(void (T::*selector)(Arg*), T* target) {
        static_assert(std::is_convertible_v<XBMovicDisplay*, Arg*>, "the call-back takes the display");
        callback = [selector, target](XBMovicDisplay* display) { (target->*selector)(display); };
    }
    void setCallback(Callback newCallback) { callback = std::move(newCallback); }
    void clearCallback() { callback = nullptr; }
    bool hasCallback() const { return static_cast<bool>(callback); }

    bool isPlaying() const;
    int curFrame() const;
    int totalFrames() const;
    int getState() const { return state; }
    int getTargetFrame() const { return targetFrame; }
    bool getRewindAtEnd() const { return rewindAtEnd; }
    // The anchor worked out for the frame shown.
    engine::Point getAnchor() const { return anchor; }

    // One frame of playback; dt is already clamped by the field. A hosted
    // skeleton is advanced first, whatever the state. The display lives until
    // the step returns, even when its end call-back lets the last holder go.
    void update(float dt) override;
    // Whether update has anything to do (a play running or a skeleton hosted):
    // a stopped picture, most of a level's displays, needs no step.
    bool needsStep() const { return state != kStopped || (isSkeleton_ && armature); }
    // Whether its step may run code of others: its end call-back, or a
    // hosted skeleton's.
    bool stepMayCallBack() const { return callback || (isSkeleton_ && armature); }

  private:
    XBMovicDisplay() = default;

    void setState(int value);
    // Advances the frame clock; true when a frame is due (the clock restarts).
    bool frameDue(float dt);
    void stepFrames(float dt);
    void stepSkeleton();
    void stepBackwards(float dt);
    // Stops, then calls the call-back.
    void finish();
    int frameCount() const;
    engine::ArmatureAnimation* skeletonAnimation() const;
    void removeArmature();

    int state = kStopped;
    int curFrame_ = 0;
    float frameTime = 0;
    float speed = 1;
    int targetFrame = 0;
    bool isAnimation_ = false;
    bool rewindAtEnd = false;
    bool isSkeleton_ = false;
    // Held: the cache may replace it while it is shown.
    engine::Ptr<engine::Animation> animation;
    std::string animationName;
    engine::Point anchor;
    std::string mainDisplayName;
    Callback callback;
    int layer = 0;
    bool fixedRotation = false;
    // Also a child node of the display.
    engine::Ptr<engine::Armature> armature;
    bool syncWithObject = true;
};

} // namespace vorn
