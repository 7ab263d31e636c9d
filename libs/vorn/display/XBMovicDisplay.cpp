/*
 * Shows either a frame animation, which it steps itself, or a hosted skeleton, which keeps its own
 * time. The content methods choose what is shown, and the play methods only set the state, the
 * target and the starting frame. update does the rest: it advances a skeleton, then lets the state
 * pick a step method, which moves on through setFrame or ends the play through finish. Both kinds
 * share state, targetFrame and the call-back, while isSkeleton_ decides which source answers
 * questions about frames and playing.
 */
#include "vorn/display/XBMovicDisplay.h"

#include "engine/assets/Animation.h"
#include "engine/assets/Texture.h"
#include "engine/core/Log.h"
#include "engine/skeleton/Armature.h"
#include "vorn/assets/XBAssetsCache.h"

namespace vorn {

namespace {

// The cached animation of that name; none after a log line.
engine::Animation* cachedAnimation(const std::string& name) {
    engine::Animation* found = XBAssetsCache::sharedAssetsCache()->getAnimationByName(name.c_str());
    if (!found) engine::log("animation %s not found!", name.c_str());
    return found;
}

// Starting a movement: the movement's own transition and tween, the loop mode
// given, the movement's own easing.
void startMovement(engine::ArmatureAnimation* animation, int movement, int loop) {
    animation->playByIndex(movement, engine::ArmatureAnimation::kMovementValue,
                           engine::ArmatureAnimation::kMovementValue, loop,
                           engine::ArmatureAnimation::kMovementEasing);
}

constexpr int kLoopMovement = 1;
constexpr int kOnceMovement = 0;
constexpr int kMovementsOwnLoop = -1;

} // namespace

XBMovicDisplay* XBMovicDisplay::create() { return engine::autoreleased(new XBMovicDisplay()); }

XBMovicDisplay::~XBMovicDisplay() = default;

bool XBMovicDisplay::hasAnimationNamed(const std::string& name) {
    return XBAssetsCache::sharedAssetsCache()->getAnimationByName(name.c_str()) != nullptr;
}

// --- Content ---

void XBMovicDisplay::setMainDisplay(const char* name, bool isAnimation) {
    isAnimation_ = isAnimation;
    // Cleared before the animation is set, because setFrame draws nothing while this flag is on.
    isSkeleton_ = false;
    removeAllChildren();
    armature.reset();
    // The name changes even if the lookup below fails; the old picture then stays, but later ids
    // are resolved against the new asset.
    mainDisplayName = name ? name : "";
    if (isAnimation) {
        setAnimationByName(XBAssetsCache::animationNameForAsset(mainDisplayName, 0).c_str());
    } else {
        setAnimationByName(mainDisplayName.c_str());
    }
}

void XBMovicDisplay::setAnimationByName(const char* name) {
    engine::Animation* found = cachedAnimation(name ? name : "");
    if (!found) return;
    setAnimation(found);
    // Stored last, because setAnimation clears the name.
    animationName = name;
}

void XBMovicDisplay::setAnimation(engine::Animation* newAnimation) {
    animation = newAnimation;
    animationName.clear();
    setFrame(0);
}

std::string XBMovicDisplay::getAnimationName() const {
    if (const engine::ArmatureAnimation* skeleton = skeletonAnimation())
        return skeleton->getCurrentMovementName();
    return animationName;
}

void XBMovicDisplay::setAnimationByID(int id) {
    setAnimationByName(XBAssetsCache::animationNameForAsset(mainDisplayName, id).c_str());
}

void XBMovicDisplay::setAnimationDXS(int id, float x, float y) {
    engine::Animation* target = cachedAnimation(XBAssetsCache::animationNameForAsset(mainDisplayName, id));
    if (!target) return;
    for (engine::SpriteFrame* frame : target->getFrames())
        frame->setDXPair({x, y});
}

void XBMovicDisplay::setContentVisible(bool visible) {
    for (engine::Node* child : getChildren())
        child->setVisible(visible);
}

void XBMovicDisplay::removeArmature() {
    if (!armature) return;
    // Detached from the node tree first, while the member still holds the armature.
    removeChild(armature);
    armature.reset();
}

void XBMovicDisplay::setAsSkeleton(const char* name, float scale) {
    // Set even if creation fails below: the display then counts as a skeleton with no frames that
    // is not playing, and setFrame leaves its picture alone.
    isSkeleton_ = true;
    removeArmature();
    // An unknown name is logged by the runtime; the display then hosts none.
    armature = engine::Armature::create(name ? name : "");
    if (!armature) return;
    engine::ArmatureAnimation* skeleton = armature->getAnimation();
    skeleton->setSpeedScale(kSkeletonSpeedScale);
    for (engine::Bone* bone : armature->getBones())
        if (engine::Armature* nested = bone->getChildArmature()) nested->setScale(scale);
    addChild(armature);
    // Rests on the first frame of movement 0 until a play starts it.
    startMovement(skeleton, 0, kLoopMovement);
    skeleton->stop();
    skeleton->gotoAndPause(0);
}

void XBMovicDisplay::recArmature(engine::Armature* skeleton) {
    if (!skeleton) return;
    // The skeleton passed in is not started itself, only those nested in its bones; each starts
    // before its own nested ones are visited.
    for (engine::Bone* bone : skeleton->getBones()) {
        engine::Armature* nested = bone->getChildArmature();
        if (!nested) continue;
        startMovement(nested->getAnimation(), 0, kMovementsOwnLoop);
        recArmature(nested);
    }
}

engine::ArmatureAnimation* XBMovicDisplay::skeletonAnimation() const {
    return isSkeleton_ && armature ? armature->getAnimation() : nullptr;
}

// --- Playback ---

void XBMovicDisplay::setState(int value) {
    state = value;
    // Looping keeps the time already gathered, so asking for a loop again and again does not hold
    // back the next frame.
    if (value == kOnce || value == kToTarget || value == kBackwards) frameTime = 0;
}

void XBMovicDisplay::play(bool loop, bool rewind) {
    rewindAtEnd = rewind;
    setState(loop ? kLooping : kOnce);
}

void XBMovicDisplay::playAnimByID(int id, bool loop, int rewind) {
    if (!isSkeleton_) {
        setAnimationByID(id);
        play(loop, rewind != 0);
        // play turns any nonzero rewind into true, so the next line narrows it: 1 stays true and 2
        // becomes false.
        rewindAtEnd = rewind == 1;
        return;
    }
    if (engine::ArmatureAnimation* skeleton = skeletonAnimation()) {
        startMovement(skeleton, id, loop ? kLoopMovement : kOnceMovement);
        recArmature(armature);
    }
    // A looping skeleton plays by itself and keeps the state it had.
    if (!loop) setState(kOnce);
}

void XBMovicDisplay::playFrom(int id, int from, int to) {
    if (!isSkeleton_) {
        setAnimationByID(id);
    } else if (engine::ArmatureAnimation* skeleton = skeletonAnimation()) {
        startMovement(skeleton, id, kMovementsOwnLoop);
    }
    playFrom(from, to);
}

void XBMovicDisplay::playFrom(int from, int to) {
    setFrame(from);
    targetFrame = to;
    setState(kToTarget);
}

void XBMovicDisplay::playBack() { setState(kBackwards); }

void XBMovicDisplay::stop() { setState(kStopped); }

void XBMovicDisplay::gotoAndStop(int frame) {
    setState(kStopped);
    setFrame(frame);
}

void XBMovicDisplay::gotoAndStopByID(int id, int frame) {
    setAnimationByID(id);
    gotoAndStop(frame);
}

void XBMovicDisplay::setFrame(int frame) {
    // Recorded before any check, so curFrame_ moves even for a skeleton or a missing frame, when
    // the picture stays as it was.
    curFrame_ = frame;
    if (isSkeleton_ || !animation) return;
    // The sign is tested before the cast, which would turn -1 into a huge index.
    engine::SpriteFrame* shown = frame >= 0 ? animation->getFrame(static_cast<std::size_t>(frame)) : nullptr;
    if (!shown) {
        engine::log("XBMovicDisplay:: %s has no frame %d", mainDisplayName.c_str(), frame);
        return;
    }
    engine::DXPair dx = shown->getDXPair();
    // A DX pair of (0.5, 0.25) gives the anchor (-0.5, 0.25).
    anchor = {0.0f - dx.dx, dx.dy}; // not -0 for frames without DX data
    setAnchorPoint(anchor);
    setDisplayFrame(shown);
}

bool XBMovicDisplay::isPlaying() const {
    if (!isSkeleton_) return state != kStopped;
    // The animation is asked rather than state, because playAnimByID starts a looping skeleton
    // without changing state.
    const engine::ArmatureAnimation* skeleton = skeletonAnimation();
    return skeleton && skeleton->isPlaying() && !skeleton->isComplete();
}

int XBMovicDisplay::curFrame() const {
    const engine::ArmatureAnimation* skeleton = skeletonAnimation();
    // A skeleton's position is fractional and is cut to a whole frame: 7.8 reads as 7.
    return skeleton ? static_cast<int>(skeleton->getCurrentFrame()) : curFrame_;
}

int XBMovicDisplay::totalFrames() const {
    if (isSkeleton_) {
        const engine::ArmatureAnimation* skeleton = skeletonAnimation();
        return skeleton ? skeleton->getRawDuration() : 0;
    }
    return frameCount();
}

int XBMovicDisplay::frameCount() const {
    return animation ? static_cast<int>(animation->getFrameCount()) : 0;
}

// --- The frame step ---

void XBMovicDisplay::update(float dt) {
    if (!needsStep()) return;
    // An end call-back may drop the last reference to this display (an
    // object removing its own display, an effect taken off its layer): the
    // step still reads its members after the call-back, so it holds itself.
    engine::Ptr<XBMovicDisplay> keepAlive = stepMayCallBack() ? this : nullptr;
    // Advanced before the switch, so stepSkeleton judges this update's position and a state
    // changed by the skeleton's own call-backs already counts.
    if (isSkeleton_ && armature) armature->update(dt);
    switch (state) {
    case kLooping:
    case kOnce:
    case kToTarget:
        if (isSkeleton_) {
            stepSkeleton();
        } else {
            stepFrames(dt);
        }
        break;
    case kBackwards:
        stepBackwards(dt);
        break;
    default:
        break;
    }
}

inline bool XBMovicDisplay::frameDue(float dt) {
    // At 60 updates a second and speed 1 each update adds about 0.42, so the third reaches 1.25
    // and a frame is due; the extra 0.25 is dropped, which gives 20 frames a second instead of 25.
    frameTime += dt * kFramesPerSecond * speed;
    if (frameTime < 1) return false;
    // Restart rather than carry the excess: at most one frame per update.
    frameTime = 0;
    return true;
}

void XBMovicDisplay::finish() {
    setState(kStopped);
    // A copy: the call-back may set another one.
    if (Callback call = callback) call(this);
}

inline void XBMovicDisplay::stepFrames(float dt) {
    if (!frameDue(dt)) return;
    if (state == kToTarget) {
        // The direction is taken before the move and used again for the arrival test. From 2 to 5
        // the frames shown are 3, 4 and 5, and the play finishes in the same step that shows 5.
        bool forward = curFrame_ < targetFrame;
        setFrame(forward ? curFrame_ + 1 : curFrame_ - 1);
        if (forward ? curFrame_ >= targetFrame : curFrame_ <= targetFrame) finish();
        return;
    }
    // The last frame stays up for one full interval before the play wraps or ends: four frames
    // loop as 0, 1, 2, 3, 0. Without an animation the count is 0, so a once-play ends at the first
    // due frame.
    if (curFrame_ < frameCount() - 1) {
        setFrame(curFrame_ + 1);
    } else if (state == kLooping) {
        setFrame(0);
    } else {
        finish();
        // The call-back still sees the last frame. rewindAtEnd is read after it, so a play the
        // call-back starts with its own rewind setting decides whether frame 0 is shown.
        if (rewindAtEnd) setFrame(0);
    }
}

void XBMovicDisplay::stepSkeleton() {
    engine::ArmatureAnimation* skeleton = skeletonAnimation();
    if (!skeleton) return;
    if (state == kOnce && skeleton->isComplete()) {
        // A looping skeleton matches neither branch and ends only when something else changes the
        // state.
        finish();
    } else if (state == kToTarget && skeleton->getCurrentFrame() >= static_cast<float>(targetFrame)) {
        // Stopped before finish, so that a movement started by the call-back is not halted again.
        skeleton->stop();
        finish();
    }
}

void XBMovicDisplay::stepBackwards(float dt) {
    if (!frameDue(dt)) return;
    // Frame 0 also gets its full interval: from frame 2 the steps show 1 and 0, and the next due
    // frame finishes the play.
    if (curFrame_ > 0) {
        setFrame(curFrame_ - 1);
    } else {
        finish();
    }
}

} // namespace vorn
