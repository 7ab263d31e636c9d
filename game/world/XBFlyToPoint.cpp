#include "game/world/XBFlyToPoint.h"

#include <cmath>

#include "vorn/display/XBMovicDisplay.h"
#include "vorn/objects/XBGameObject.h"

namespace vorn {

XBFlyToPoint* XBFlyToPoint::create() { return engine::autoreleased(new XBFlyToPoint()); }

XBFlyToPoint::XBFlyToPoint() : step(XBPoint::node()) {}

XBFlyToPoint::~XBFlyToPoint() = default;

void XBFlyToPoint::flyToPoint(float x, float y) {
    object->setDoUpdate(true);
    targetX = x;
    targetY = y;
    frames = 0;
    state = kSpinning;
}

void XBFlyToPoint::onEnterFrame(float&) {
    if (state == kSpinning) {
        stepSpin();
    } else if (state == kFlying) {
        stepFlight();
    }
}

void XBFlyToPoint::stepSpin() {
    if (display) display->setRotation(display->getRotation() - kSpinDegrees);
    if (++frames < kStateFrames) return;
    // Added to the previous step, as a second call during a flight does.
    step->x += targetX - object->px();
    step->y += targetY - object->py();
    step->Normalize(step->getLength() / kStateFrames);
    frames = 0;
    state = kFlying;
}

void XBFlyToPoint::stepFlight() {
    object->setPosition(object->px() + step->x, object->py() + step->y);
    if (display) {
        // Grows in magnitude on each axis: a mirrored display (scale x
        // below 0) grows mirrored instead of shrinking through zero.
        float grownX = std::fabs(display->getScaleX()) + kGrowthPerFrame;
        display->setScaleX(std::copysign(grownX, display->getScaleX()));
        display->setScaleY(std::copysign(grownX, display->getScaleY()));
    }
    if (++frames < kStateFrames) return;
    if (display) display->setVisible(false);
    state = kIdle;
}

} // namespace vorn
