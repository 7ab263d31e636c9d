/*
 * Supplies the concrete interval actions on nodes. Those that depend on the target's state read it
 * in startWithTarget, and update then computes the node's value from progress t instead of adding
 * up per-frame steps, so rounding does not build up over frames. MoveBy alone also reads the
 * position back on each update.
 */
#include "engine/actions/BasicActions.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

namespace {

// Progress 1 gives the end value itself, not a rounded sum.
float lerp(float from, float to, float t) { return t == 1.0f ? to : from + (to - from) * t; }

Point lerp(Point from, Point to, float t) { return {lerp(from.x, to.x, t), lerp(from.y, to.y, t)}; }

// Clamped because eases may pass values outside 0 to 1, which would not fit the byte. Half way,
// 127.5 rounds to 128.
std::uint8_t opacityAt(float t) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(t, 0.0f, 1.0f) * 255));
}

} // namespace

MoveBy* MoveBy::create(float duration, Point delta) { return autoreleased(new MoveBy(duration, delta)); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    // The virtual call is all that separates MoveBy from MoveTo: one adds the offset to the start,
    // the other returns the given point.
    end_ = endFrom(start_);
    placed_ = start_;
}

void MoveBy::update(float t) {
    Node* target = getTarget();
    // Exactly zero when nobody else moved it, keeping the end exact.
    Point drift = target->getPosition() - placed_;
    // Shifting both ends keeps the offset whole. On a path from 0 to 100, a target placed at 50
    // and pushed to 60 now runs from 10 to 110, so t = 0.6 puts it at 70.
    start_ += drift;
    end_ += drift;
    placed_ = lerp(start_, end_, t);
    target->setPosition(placed_);
}

MoveTo* MoveTo::create(float duration, Point position) {
    return autoreleased(new MoveTo(duration, position));
}

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return autoreleased(new ScaleTo(duration, scaleX, scaleY));
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    getTarget()->setScaleX(lerp(startX_, endX_, t));
    getTarget()->setScaleY(lerp(startY_, endY_, t));
}

RotateTo* RotateTo::create(float duration, float degrees) {
    return autoreleased(new RotateTo(duration, degrees));
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    // The shortest turn: the difference brought into [-180, 180].
    float turn = std::fmod(end_ - start_, 360.0f);
    // From 350 to 10 the difference is -340, which becomes a turn of +20; the angle runs up to 370
    // and the last update sets 10.
    if (turn > 180) turn -= 360;
    if (turn < -180) turn += 360;
    turn_ = turn;
}

void RotateTo::update(float t) { getTarget()->setRotation(t == 1.0f ? end_ : start_ + turn_ * t); }

FadeIn* FadeIn::create(float duration) { return autoreleased(new FadeIn(duration)); }

void FadeIn::update(float t) { getTarget()->setOpacity(opacityAt(t)); }

FadeOut* FadeOut::create(float duration) { return autoreleased(new FadeOut(duration)); }

void FadeOut::update(float t) { getTarget()->setOpacity(opacityAt(1 - t)); }

Blink* Blink::create(float duration, unsigned blinks) { return autoreleased(new Blink(duration, blinks)); }

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    wasVisible_ = target->isVisible();
}

void Blink::update(float t) {
    // Also keeps zero blinks away from the division below.
    if (t >= 1.0f || blinks_ == 0) {
        getTarget()->setVisible(wasVisible_);
        return;
    }
    float slice = 1.0f / static_cast<float>(blinks_);
    // With 4 blinks a slice is 0.25: t = 0.1 is in the hidden half, t = 0.2 in the shown one.
    getTarget()->setVisible(std::fmod(t, slice) >= slice / 2);
}

void Blink::stop() {
    // Must come before the base stop, which clears the target.
    if (Node* target = getTarget()) target->setVisible(wasVisible_);
    ActionInterval::stop();
}

DelayTime* DelayTime::create(float duration) { return autoreleased(new DelayTime(duration)); }

void DelayTime::update(float) {}

} // namespace engine
