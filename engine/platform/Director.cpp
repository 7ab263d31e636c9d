/*
 * Scene changes and input are only recorded when they arrive and take effect inside the next
 * mainLoop, so a handler that asks for another scene is not cut off halfway. A requested scene
 * goes from pending_ to running_ directly, or by way of fade_, whose black overlay belongs to
 * neither scene. Touch reports gather in input_ and become Touch objects, kept in touches_ while
 * the finger is down, before layers see them. The scene step sets inputBlocked_ and the input step
 * of the same frame reads it, so their order matters. Only reset tears a scene down outside this
 * round.
 */
#include "engine/platform/Director.h"

#include <algorithm>

#include "engine/assets/TextureCache.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/render/RenderQueue.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

// Every layer below `node` for which `wanted` holds, in tree order (the
// order children are drawn in), held while input is handed out.
template <class Wanted> void collectLayers(Node* node, Wanted wanted, Vector<Layer>& layers) {
    // Depth first with a parent ahead of its children, so an enabled layer gets input before the
    // layers nested in it. The root node itself is not tested, only what lies below it.
    for (const Ptr<Node>& child : node->getChildren()) {
        Layer* layer = dynamic_cast<Layer*>(child.get());
        if (layer && wanted(layer)) layers.pushBack(layer);
        collectLayers(child, wanted, layers);
    }
}

bool isTouchLayer(const Layer* layer) { return layer->isTouchEnabled() && layer->isRunning(); }

bool isAccelerometerLayer(const Layer* layer) {
    return layer->isAccelerometerEnabled() && layer->isRunning();
}

} // namespace

Director& Director::shared() {
    // Never destroyed: nodes freed during static destruction still reach
    // the scheduler and the action manager.
    static Director* director = new Director();
    return *director;
}

// Defined here, where Scene and ColorLayer are complete types; the header only forward-declares
// them.
Director::Director() = default;
Director::~Director() = default;

// --- Scenes ---

void Director::runWithScene(Scene* scene) { requestChange(scene, 0); }

void Director::replaceScene(Scene* scene) { requestChange(scene, 0); }

void Director::replaceSceneWithFade(Scene* scene, float duration) {
    // A negative duration becomes 0, which advanceSceneChange handles as a direct change without
    // an overlay.
    requestChange(scene, std::max(duration, 0.0f));
}

// Overwriting pending_ is what makes the last request win, and its Ptr holds the scene until a
// frame takes it up. A null scene leaves an earlier request standing.
void Director::requestChange(Scene* scene, float fadeDuration) {
    if (!scene) {
        log("Director: no scene to run");
        return;
    }
    pending_ = Change{scene, fadeDuration};
}

bool Director::isInTransition() const { return fade_.has_value(); }

void Director::advanceSceneChange(float dt) {
    if (!fade_ && pending_) {
        // The request is moved out and cleared before any scene call-back runs. A scene that asks
        // for the next one in its onEnter stores a new pending_, which clearing afterwards would
        // wipe out.
        Change change = std::move(*pending_);
        pending_.reset();
        if (change.fadeDuration > 0) {
            startFade(change.scene, change.fadeDuration);
        } else {
            exitRunningScene();
            enterScene(change.scene);
            change.scene->onEnterTransitionDidFinish();
        }
    }
    // Input of every frame the fade touches is kept away, its last included:
    // it was given while the overlay showed.
    inputBlocked_ = fade_.has_value();
    // A fade started just above already advances by this frame's dt.
    if (fade_) advanceFade(dt);
}

void Director::startFade(Scene* scene, float duration) {
    fade_ = Fade{scene, duration, 0, false};
    fadeLayer_ = ColorLayer::create(Color4B{0, 0, 0, 0});
    coverFrame(fadeLayer_);
    // Fingers already down belong to the old scene: the new one never sees them.
    for (const auto& [id, touch] : touches_)
        ignoredTouches_.push_back(id);
    if (running_) running_->onExitTransitionDidStart();
}

// The swap and the end are tested separately, so one long frame can do both: with a duration of 1
// and elapsed jumping to 1.2, the new scene enters, the overlay drops to 0 and the fade ends in
// the same call.
void Director::advanceFade(float dt) {
    Fade& fade = *fade_;
    fade.elapsed += dt;
    float half = fade.duration / 2;
    if (!fade.swapped && fade.elapsed >= half) {
        // exitRunningScene is not used here because startFade has already sent
        // onExitTransitionDidStart, and the old scene would get it twice.
        if (running_) {
            Ptr<Scene> old = running_;
            running_.reset();
            old->onExit();
            old->cleanup();
        }
        enterScene(fade.scene);
        fade.swapped = true;
    }
    // Rises from 0 to 1 over the first half and falls back over the second. With a duration of 1,
    // elapsed 0.25 and 0.75 both give 0.5, which is opacity 128 after rounding. Past the end the
    // value turns negative, hence the clamp. half is above 0 because only positive durations start
    // a fade.
    float black = fade.elapsed < half ? fade.elapsed / half : 1 - (fade.elapsed - half) / half;
    fadeLayer_->setOpacity(static_cast<std::uint8_t>(std::clamp(black, 0.0f, 1.0f) * 255 + 0.5f));
    if (fade.elapsed >= fade.duration) {
        // Resetting fade_ destroys what the reference fade points to, so the scene is copied out
        // first. Clearing before the call-back also means isInTransition is already false when the
        // scene hears that it is fully shown.
        Ptr<Scene> shown = fade.scene;
        fade_.reset();
        fadeLayer_.reset();
        shown->onEnterTransitionDidFinish();
    }
}

void Director::enterScene(Scene* scene) {
    // Set before onEnter so that getRunningScene already returns this scene while it enters.
    running_ = scene;
    scene->onEnter();
}

void Director::exitRunningScene() {
    if (!running_) return;
    // The local reference keeps the scene alive through its three exit calls, while
    // getRunningScene already returns null.
    Ptr<Scene> old = running_;
    running_.reset();
    old->onExitTransitionDidStart();
    old->onExit();
    old->cleanup();
}

// --- Window ---

void Director::setViewport(const Viewport& viewport) {
    // An unchanged viewport causes no new layout, so a backend may report the same one repeatedly
    // at no cost.
    if (viewport == viewport_) return;
    viewport_ = viewport;
    notifyWindowResized();
}

void Director::setDesignSize(Size points, Size framePixels) {
    setViewport(Viewport::exact(framePixels, points));
}

// Every scene that will be seen lays itself out again; the fade's overlay
// covers the whole frame.
void Director::notifyWindowResized() {
    if (fadeLayer_) coverFrame(fadeLayer_);
    Ptr<Scene> running = running_;
    if (running) running->windowResized();
    // After the swap the fading scene is also running_, so it is told here only before that;
    // otherwise it would be laid out twice.
    if (fade_ && !fade_->swapped) fade_->scene->windowResized();
    if (pending_) pending_->scene->windowResized();
}

void Director::coverFrame(Node* node) const {
    Rect visible = viewport_.visibleRect();
    node->setPosition(visible.origin);
    node->setContentSize(visible.size);
}

void Director::setContentScaleFactor(float scale) {
    if (scale <= 0) {
        log("Director: content scale factor %f ignored", static_cast<double>(scale));
        return;
    }
    contentScale_ = scale;
    // Textures loaded from now on measure their size in points with it.
    TextureCache::shared().setContentScaleFactor(scale);
}

void Director::setAnimationInterval(double seconds) {
    if (seconds <= 0) {
        log("Director: animation interval %f ignored", seconds);
        return;
    }
    animationInterval_ = seconds;
}

// --- Frames ---

void Director::mainLoop(float dt) {
    // Counted before input is delivered, so the input observer sees 1 for the first frame after a
    // reset.
    ++frames_;
    advanceSceneChange(dt);
    deliverInput();
    scheduler_.update(dt);
    actionManager_.update(dt);
    draw();
    AutoreleasePool::shared().drain();
}

void Director::draw() {
    // Without a queue the tree is still walked: parallax children and other
    // visit-time state stay current whatever the backend.
    if (renderQueue_) renderQueue_->clear();
    if (running_) running_->visit(renderQueue_);
    // Visited after the scene, so the overlay is drawn on top of it.
    if (fadeLayer_) fadeLayer_->visit(renderQueue_);
}

// --- Input ---

void Director::queueTouchesBegan(TouchPoints touches) {
    input_.push_back({Phase::Began, std::move(touches), {}});
}

void Director::queueTouchesMoved(TouchPoints touches) {
    input_.push_back({Phase::Moved, std::move(touches), {}});
}

void Director::queueTouchesEnded(TouchPoints touches) {
    input_.push_back({Phase::Ended, std::move(touches), {}});
}

void Director::queueTouchesCancelled(TouchPoints touches) {
    input_.push_back({Phase::Cancelled, std::move(touches), {}});
}

void Director::queueAcceleration(Acceleration acceleration) {
    input_.push_back({Phase::Accelerate, {}, acceleration});
}

void Director::queueNavigation(Navigation navigation) {
    Input input{Phase::Navigate, {}, {}};
    input.navigation = navigation;
    input_.push_back(std::move(input));
}

void Director::queueInputDevice(InputDevice device) {
    Input input{Phase::Device, {}, {}};
    input.device = device;
    input_.push_back(std::move(input));
}

void Director::deliverInput() {
    // Input queued by the handlers themselves waits for the next frame.
    std::vector<Input> inputs;
    inputs.swap(input_);
    for (const Input& input : inputs) {
        // The observer also gets input that is dropped afterwards, during a fade or without a
        // running scene.
        if (inputObserver_) inputObserver_(frames_, input);
        switch (input.phase) {
        case Phase::Accelerate:
            deliverAcceleration(input.acceleration);
            break;
        case Phase::Navigate:
            deliverNavigation(input.navigation);
            break;
        case Phase::Device:
            // Unlike the other kinds, a device change is taken even during a fade.
            inputDevice_ = input.device;
            break;
        default:
            deliverTouches(input.phase, input.touches);
            break;
        }
    }
}

void Director::deliverNavigation(Navigation navigation) {
    if (!running_ || inputBlocked_ || !navigationTarget_) return;
    navigationTarget_->navigate(navigation);
}

void Director::deliverAcceleration(const Acceleration& acceleration) {
    if (!running_ || inputBlocked_) return;
    Vector<Layer> layers;
    collectLayers(running_, isAccelerometerLayer, layers);
    for (const Ptr<Layer>& layer : layers) {
        // Checked again because an earlier layer's handler may have switched this one off or
        // removed it since the list was built.
        if (isAccelerometerLayer(layer)) layer->didAccelerate(acceleration);
    }
}

// The returned pointer belongs to touches_, so a caller that erases the entry must hold the touch
// itself. Moved, ended and cancelled reports all update the location; a repeated began replaces
// the old Touch, and no layer is told that the old one ended.
Touch* Director::trackTouch(Phase phase, int id, Point location) {
    auto found =
        std::find_if(touches_.begin(), touches_.end(), [id](const auto& entry) { return entry.first == id; });
    if (phase == Phase::Began) {
        if (found != touches_.end()) {
            log("Director: touch %d began again without ending; it starts afresh", id);
            touches_.erase(found);
        }
        touches_.emplace_back(id, Touch::create(id, location));
        return touches_.back().second;
    }
    if (found == touches_.end()) return nullptr; // never began (or began before a reset)
    found->second->moveTo(location);
    return found->second;
}

void Director::deliverTouches(Phase phase, const TouchPoints& points) {
    // Keeps lifted touches alive until the layers have had them, since the loop below erases the
    // director's own reference.
    Vector<Touch> held;
    TouchSet delivered;
    for (const auto& [id, location] : points) {
        Touch* touch = trackTouch(phase, id, location);
        if (!touch) continue;
        held.pushBack(touch);
        bool ignored = std::find(ignoredTouches_.begin(), ignoredTouches_.end(), id) != ignoredTouches_.end();
        // A finger that goes down during a fade stays ignored after it: its later moves and its
        // end reach no layer. The end removes the id, so the next began with the same id is
        // delivered normally.
        if (inputBlocked_ && !ignored) {
            ignoredTouches_.push_back(id); // down during the fade: ignored until lifted
            ignored = true;
        }
        if (!ignored) delivered.add(touch);
        if (phase == Phase::Ended || phase == Phase::Cancelled) {
            // Captured under a name of its own: clang 14 cannot capture a structured binding.
            std::erase_if(touches_, [touchId = id](const auto& entry) { return entry.first == touchId; });
            std::erase(ignoredTouches_, id);
        }
    }
    // Returning only here keeps the lists of fingers up to date even when nothing is delivered.
    if (delivered.empty() || !running_) return;
    Vector<Layer> layers;
    collectLayers(running_, isTouchLayer, layers);
    for (const Ptr<Layer>& layer : layers) {
        // A handler may have removed a later layer or switched it off.
        if (!isTouchLayer(layer)) continue;
        switch (phase) {
        case Phase::Began:
            layer->touchesBegan(delivered, nullptr);
            break;
        case Phase::Moved:
            layer->touchesMoved(delivered, nullptr);
            break;
        case Phase::Ended:
            layer->touchesEnded(delivered, nullptr);
            break;
        case Phase::Cancelled:
            layer->touchesCancelled(delivered, nullptr);
            break;
        default:
            break;
        }
    }
}

// --- Reset ---

void Director::reset() {
    pending_.reset();
    // Before the swap the incoming scene has never entered, so it gets cleanup without onExit.
    // After the swap it is running_, and exitRunningScene below deals with it.
    if (fade_ && !fade_->swapped) fade_->scene->cleanup();
    fade_.reset();
    fadeLayer_.reset();
    exitRunningScene();
    input_.clear();
    inputObserver_ = nullptr;
    navigationTarget_ = nullptr;
    inputDevice_ = InputDevice::Touch;
    touches_.clear();
    ignoredTouches_.clear();
    inputBlocked_ = false;
    // Done after the scene's exit, so call-backs and actions its exit handlers add are dropped
    // too.
    scheduler_.unscheduleAll();
    actionManager_.removeAllActions();
    renderQueue_ = nullptr;
    // Assigned directly rather than through setViewport, so no scene is asked to lay itself out
    // during the teardown.
    viewport_ = Viewport::exact({480, 320}, {480, 320});
    contentScale_ = 1;
    // The texture cache is given the scale separately, so it has to be put back along with
    // contentScale_.
    TextureCache::shared().setContentScaleFactor(1);
    animationInterval_ = 1.0 / 60;
    displayStats_ = false;
    animating_ = false;
    quitAvailable_ = quitRequested_ = false;
    frames_ = 0;
}

} // namespace engine
