/*
 * Turns touches and a scheduled step into positions of one container node, whose position is the
 * scroll offset. A touch inside the view stops any motion and becomes the drag; its moves shift
 * the container within the content's edges and record the last shift as glide velocity. When the
 * finger lifts, the step carries that velocity on. The same step also runs animated offsets, with
 * animating_ choosing between the two, and both use one schedule key. Visiting wraps the base walk
 * in a clip to the view.
 */
#include "engine/scene/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderQueue.h"

namespace engine {

namespace {
const char* const kStepKey = "ScrollView.step";
constexpr float kGlideStopSpeed = 0.5f; // points a frame
} // namespace

ScrollView* ScrollView::create(Size viewSize) { return autoreleased(new ScrollView(viewSize)); }

ScrollView::ScrollView(Size viewSize) : container_(Node::create()) {
    setTouchEnabled(true);
    addChild(container_);
    setViewSize(viewSize);
}

void ScrollView::setViewSize(Size size) {
    viewSize_ = size;
    // Named through Node because this class's own setContentSize resizes the container instead.
    Node::setContentSize(size);
}

void ScrollView::setContentSize(Size size) {
    container_->setContentSize(size);
    container_->setPosition(clamped(container_->getPosition()));
}

Size ScrollView::getContentSize() const { return container_->getContentSize(); }

Point ScrollView::getContentOffset() const { return container_->getPosition(); }

Point ScrollView::minContainerOffset() const {
    Size content = container_->getContentSize();
    // A view 100 wide over content 300 wide gives -200. Content narrower than the view gives 0,
    // which pins it to the bottom-left corner and keeps the lower bound from exceeding the upper
    // one in clamped.
    return {std::min(0.0f, viewSize_.width - content.width * container_->getScaleX()),
            std::min(0.0f, viewSize_.height - content.height * container_->getScaleY())};
}

Point ScrollView::clamped(Point offset) const {
    Point low = minContainerOffset();
    return {std::clamp(offset.x, low.x, 0.0f), std::clamp(offset.y, low.y, 0.0f)};
}

Point ScrollView::alongDirection(Point delta) const {
    switch (direction_) {
    case Direction::Horizontal:
        return {delta.x, 0};
    case Direction::Vertical:
        return {0, delta.y};
    case Direction::Both:
        break;
    }
    return delta;
}

// A set offset is taken as given (the game may place the content anywhere);
// only dragging and gliding keep to the content's edges.
void ScrollView::setContentOffset(Point offset, bool animated) {
    setContentOffsetInDuration(offset, animated ? kAnimatedDuration : 0);
}

void ScrollView::setContentOffsetInDuration(Point offset, float duration) {
    stopMotion();
    // A zero duration must not reach step, which divides by it.
    if (duration <= 0) {
        container_->setPosition(offset);
        return;
    }
    animating_ = true;
    animationFrom_ = container_->getPosition();
    animationTo_ = offset;
    animationDuration_ = duration;
    animationElapsed_ = 0;
    schedule(kStepKey, [this](float dt) { step(dt); });
}

void ScrollView::stopMotion() {
    animating_ = false;
    glideVelocity_ = {};
    unschedule(kStepKey);
}

void ScrollView::step(float dt) {
    if (animating_) {
        // Capping the elapsed time makes t end at 1, so a long frame cannot overshoot the target.
        animationElapsed_ = std::min(animationDuration_, animationElapsed_ + dt);
        float t = animationElapsed_ / animationDuration_;
        container_->setPosition(animationFrom_ + (animationTo_ - animationFrom_) * t);
        if (t >= 1) stopMotion();
        return;
    }
    // Velocity is per frame at 60 a second, so it is scaled by real time: a dt of 1/30 counts as 2
    // frames, moving twice the velocity and slowing it by 0.95 squared, about 0.90.
    float frames = dt * 60;
    Point before = container_->getPosition();
    Point after = clamped(before + glideVelocity_ * frames);
    container_->setPosition(after);
    glideVelocity_ = glideVelocity_ * std::pow(kGlideFactor, frames);
    // Stopped by an edge or slowed to nothing.
    if (glideVelocity_.length() < kGlideStopSpeed || after == before) stopMotion();
}

bool ScrollView::carriesDrag(const TouchSet& touches) const {
    return dragging_ && std::find(touches.begin(), touches.end(), dragging_) != touches.end();
}

void ScrollView::touchesBegan(const TouchSet& touches, Event*) {
    // One finger drags at a time; touches that begin meanwhile are ignored.
    if (dragging_ || !isVisible()) return;
    for (Touch* touch : touches) {
        Point local = convertTouchToNodeSpace(touch);
        if (Rect(Point(), viewSize_).containsPoint(local)) {
            // This also clears the old velocity, so a tap without a move does not restart a glide.
            stopMotion();
            dragging_ = touch;
            return;
        }
    }
}

void ScrollView::touchesMoved(const TouchSet& touches, Event*) {
    if (!carriesDrag(touches)) return;
    // The delta in this node's space, so a scaled or turned view drags right.
    Point now = convertToNodeSpace(dragging_->getLocation());
    Point before = convertToNodeSpace(dragging_->getPreviousLocation());
    Point delta = alongDirection(now - before);
    Point from = container_->getPosition();
    container_->setPosition(clamped(from + delta));
    // Measured after clamping, so pushing against an edge builds no glide: from x = -3, a drag of
    // +10 stops at 0 and records 3.
    glideVelocity_ = container_->getPosition() - from;
}

void ScrollView::touchesEnded(const TouchSet& touches, Event*) {
    if (!carriesDrag(touches)) return;
    dragging_ = nullptr;
    if (glideVelocity_.length() >= kGlideStopSpeed) {
        schedule(kStepKey, [this](float dt) { step(dt); });
    } else {
        glideVelocity_ = {};
    }
}

void ScrollView::touchesCancelled(const TouchSet& touches, Event* event) {
    if (!carriesDrag(touches)) return;
    // With no velocity left, touchesEnded drops the drag without starting a glide.
    glideVelocity_ = {};
    touchesEnded(touches, event);
}

void ScrollView::onExit() {
    dragging_ = nullptr;
    // A glide still scheduled finds zero velocity at its next step and stops there; an animated
    // move keeps its state.
    glideVelocity_ = {};
    Layer::onExit();
}

void ScrollView::visitWithTransform(RenderQueue* queue, const AffineTransform& parentToWorld) {
    if (!queue || !isVisible()) {
        Layer::visitWithTransform(queue, parentToWorld);
        return;
    }
    AffineTransform world = nodeToParentTransform().concat(parentToWorld);
    // The clip covers the view's rectangle, not the container's, and stays pushed until the whole
    // subtree has been walked.
    queue->pushClip(world.apply(Rect(Point(), viewSize_)));
    Layer::visitWithTransform(queue, parentToWorld);
    queue->popClip();
}

} // namespace engine
