#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ptr.h"
#include "engine/core/Vector.h"
#include "engine/platform/Navigation.h"
#include "engine/platform/Scheduler.h"
#include "engine/platform/Touch.h"
#include "engine/render/Viewport.h"

namespace engine {

class ColorLayer;
class Layer;
class Node;
class RenderQueue;
class Scene;

// Runs the scene: one per process. A backend (Window, Headless) calls
// `mainLoop(dt)` once per frame, which does, in this order:
//  1. a pending scene change takes effect (a fade advances);
//  2. queued input is delivered: each touch set to every touch-enabled
//     layer of the running scene, readings to every accelerometer-enabled
//     layer, in tree order;
//  3. the scheduler runs its due call-backs, then the actions step;
//  4. the running scene is drawn into the render queue, if one is set;
//  5. the autorelease pool drains.
class Director {
  public:
    using TouchPoints = std::vector<std::pair<int, Point>>;

    static Director& shared();

    // --- Scenes ---
    // The scene starts at the next frame. With a scene already running
    // this is replaceScene.
    void runWithScene(Scene* scene);
    // At the next frame the running scene exits and this one enters.
    // Asking twice before then: the last scene asked for wins.
    void replaceScene(Scene* scene);
    // To black over the first half of the duration, then the running scene
    // exits and the new one enters, back from black over the second half.
    // No input reaches either scene until the fade is over. A change asked
    // for during a fade waits for its end.
    void replaceSceneWithFade(Scene* scene, float duration);
    Scene* getRunningScene() const { return running_; }
    bool isInTransition() const;

    // --- Window ---
    // What the window backend computed: how the design maps onto the frame.
    // A change reaches the running scene, a scene fading in and a scene
    // waiting to run through `Node::windowResized`.
    void setViewport(const Viewport& viewport);
    const Viewport& getViewport() const { return viewport_; }
    // The same for a design size in points worked out by the caller, drawn
    // over the whole frame (pixels).
    void setDesignSize(Size points, Size framePixels);
    // The design size in points: where the layouts go.
    Size getWinSize() const { return viewport_.designSize(); }
    // The window in texture pixels: points times the content scale factor.
    Size getWinSizeInPixels() const { return getWinSize() * contentScale_; }
    Size getFrameSize() const { return viewport_.framePixels(); }
    // The design area, where layouts place things, from the origin.
    Size getVisibleSize() const { return getWinSize(); }
    Point getVisibleOrigin() const { return {}; }
    // The whole frame in points: the design area and, where the window's
    // shape is beyond what the layouts are drawn for, the bands around it
    // (then the origin is negative) that scenes fill with their backdrop.
    Rect getFrameInPoints() const { return viewport_.visibleRect(); }
    // Sizes and places a node (a backdrop: its parent at the origin,
    // unscaled, its position its bottom-left corner) over that whole frame.
    void coverFrame(Node* node) const;
    void setContentScaleFactor(float scale);
    float getContentScaleFactor() const { return contentScale_; }
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return animationInterval_; }
    void setDisplayStats(bool display) { displayStats_ = display; }
    bool isDisplayStats() const { return displayStats_; }
    // Whether the backend should run frames (the host stops it in the
    // background).
    void startAnimation() { animating_ = true; }
    void stopAnimation() { animating_ = false; }
    bool isAnimating() const { return animating_; }

    // Whether the program can end itself (a desktop window or a headless
    // run; a browser page cannot): set by the backend, cleared by reset.
    void setQuitAvailable(bool available) { quitAvailable_ = available; }
    bool canQuit() const { return quitAvailable_; }
    // Asks the backend to stop after the current frame (where it can).
    void requestQuit() { quitRequested_ = quitAvailable_; }
    bool isQuitRequested() const { return quitRequested_; }

    // --- Frames ---
    void mainLoop(float dt);
    unsigned long getTotalFrames() const { return frames_; }
    Scheduler* getScheduler() { return &scheduler_; }
    ActionManager* getActionManager() { return &actionManager_; }
    // The queue step 4 fills (cleared first); none: drawing is skipped.
    void setRenderQueue(RenderQueue* queue) { renderQueue_ = queue; }
    RenderQueue* getRenderQueue() const { return renderQueue_; }

    // --- Input, delivered in the next frame in the order queued ---
    void queueTouchesBegan(TouchPoints touches);
    void queueTouchesMoved(TouchPoints touches);
    void queueTouchesEnded(TouchPoints touches);
    void queueTouchesCancelled(TouchPoints touches);
    void queueAcceleration(Acceleration acceleration);
    // A key or pad asking the buttons for something: handed to the
    // navigation target (none, or during a fade: dropped).
    void queueNavigation(Navigation navigation);
    // The player switched to another kind of input.
    void queueInputDevice(InputDevice device);

    // The input kind last delivered (touch until a key or pad is used).
    InputDevice getInputDevice() const { return inputDevice_; }
    // Whoever moves the focus between buttons; not held, removed by reset.
    void setNavigationTarget(NavigationTarget* target) { navigationTarget_ = target; }
    NavigationTarget* getNavigationTarget() const { return navigationTarget_; }
    // Whether the arrows and the pad steer now; true without a target (the
    // keys steer as they always have).
    bool wantsSteering() const { return !navigationTarget_ || navigationTarget_->wantsSteering(); }

    // Every queued input as its frame delivers it (before the layers get
    // it), with that frame's number: what a replay records. One observer;
    // setting another replaces it, reset removes it.
    enum class InputPhase { Began, Moved, Ended, Cancelled, Accelerate, Navigate, Device };
    struct Input {
        InputPhase phase;
        TouchPoints touches;
        Acceleration acceleration;
        Navigation navigation = Navigation::Any;
        InputDevice device = InputDevice::Touch;
    };
    using InputObserver = std::function<void(unsigned long frame, const Input& input)>;
    void setInputObserver(InputObserver observer) { inputObserver_ = std::move(observer); }

    // Back to the start-up state: the running and pending scenes exit and
    // are let go, input and call-backs are dropped, settings are defaults.
    void reset();

  private:
    using Phase = InputPhase;
    struct Change {
        Ptr<Scene> scene;
        float fadeDuration; // 0: direct
    };
    struct Fade {
        Ptr<Scene> scene;
        float duration;
        float elapsed;
        bool swapped;
    };

    Director();
    ~Director();

    void requestChange(Scene* scene, float fadeDuration);
    void advanceSceneChange(float dt);
    void startFade(Scene* scene, float duration);
    void advanceFade(float dt);
    void enterScene(Scene* scene);
    void exitRunningScene();
    void deliverInput();
    void deliverTouches(Phase phase, const TouchPoints& points);
    void deliverAcceleration(const Acceleration& acceleration);
    void deliverNavigation(Navigation navigation);
    // The finger's touch after this report; nullptr for a finger that never began.
    Touch* trackTouch(Phase phase, int id, Point location);
    void draw();
    void notifyWindowResized();

    Scheduler scheduler_;
    ActionManager actionManager_;
    Ptr<Scene> running_;
    std::optional<Change> pending_;
    std::optional<Fade> fade_;
    Ptr<ColorLayer> fadeLayer_;
    std::vector<Input> input_;
    InputObserver inputObserver_;
    NavigationTarget* navigationTarget_ = nullptr;
    InputDevice inputDevice_ = InputDevice::Touch;
    std::vector<std::pair<int, Ptr<Touch>>> touches_; // fingers down, in order of beginning
    std::vector<int> ignoredTouches_;                 // fingers down during a fade, until lifted
    bool inputBlocked_ = false;                       // a fade runs in this frame
    RenderQueue* renderQueue_ = nullptr;

    Viewport viewport_ = Viewport::exact({480, 320}, {480, 320});
    float contentScale_ = 1;
    double animationInterval_ = 1.0 / 60;
    bool displayStats_ = false;
    bool animating_ = false;
    bool quitAvailable_ = false;
    bool quitRequested_ = false;
    unsigned long frames_ = 0;
};

} // namespace engine
