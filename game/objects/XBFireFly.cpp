/*
 * Flies a sprite straight up or down: launch sets the course and the wait, then step is called
 * once a frame until it returns true, when the caller launches it again.
 */
#include "game/objects/XBFireFly.h"

#include <cmath>

#include "engine/assets/SpriteFrame.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/Texture.h"

namespace vorn {

XBFireFly* XBFireFly::createWithSpriteFrameName(const std::string& frameName) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::shared().spriteFrameByName(frameName);
    if (!frame) return nullptr;
    auto* fly = new XBFireFly();
    fly->initWithSpriteFrame(frame);
    return engine::autoreleased(fly);
}

void XBFireFly::launch(float x, float y, int target, float wait) {
    setPosition(x, y);
    targetY = target;
    direction = engine::Point(0, static_cast<float>(target) > y ? 1.0f : -1.0f);
    delay = wait;
}

bool XBFireFly::step(float dt) {
    delay -= dt;
    if (delay > 0) return false;
    // The wait is in seconds, but the flight is one point a call whatever dt is.
    setPosition(getPosition() + direction);
    return std::fabs(getPositionY() - static_cast<float>(targetY)) < kArrival;
}

} // namespace vorn
