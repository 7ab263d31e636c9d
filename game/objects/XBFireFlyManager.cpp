/*
 * Builds a small group of fireflies in one sprite batch and keeps them crossing the view. onStart
 * creates batch and flies, each fly gets its first course as it is added, and onEnterFrame gives a
 * new one to any fly that reports its arrival. Courses are worked out from the view at that
 * moment, so they keep up with a scrolling level.
 */
#include "game/objects/XBFireFlyManager.h"

#include <algorithm>
#include <cstdio>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/SpriteBatchNode.h"
#include "game/objects/XBFireFly.h"
#include "vorn/field/XBGameField.h"
#include "vorn/manager/XBGameManager.h"
#include "vorn/objects/XBGameObject.h"
#include "vorn/screen/XBScreen.h"

namespace vorn {

namespace {

constexpr const char* kTexture = "firefly.pvr.ccz";
constexpr const char* kFrameList = "firefly.plist";
// Of ten launches, this many and one more go upwards.
constexpr unsigned kUpwardsBelow = 6;
constexpr unsigned kMaxWaitSeconds = 4;

// The bound must not be 0; results run from 0 to bound - 1.
unsigned randomBelow(unsigned bound) { return engine::Random::next() % bound; }

} // namespace

XBFireFlyManager* XBFireFlyManager::create() { return engine::autoreleased(new XBFireFlyManager()); }

XBFireFlyManager::~XBFireFlyManager() = default;

void XBFireFlyManager::onStart() {
    XBScriptComponent::onStart();
    // A batch that is already there means the flies are too, so a second start adds none.
    if (!batch && createBatch()) {
        for (int number = 1; number <= kFlyCount; ++number)
            addFly(number);
    }
    object->setDoUpdate(true);
}

bool XBFireFlyManager::createBatch() {
    XBScreen* screen = field ? field->getScreen() : nullptr;
    if (!screen) return false;
    // The batch node logs a texture it cannot load.
    batch = engine::SpriteBatchNode::create(kTexture);
    if (!batch) return false;
    // The loading scene has usually loaded the frames already; then this
    // does nothing.
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile(kFrameList, batch->getTexture());
    // The batch is dropped again when the list gave no frames, so a set batch always means that
    // flies could be added.
    if (engine::SpriteFrameCache::shared().frameNamesFromFile(kFrameList).empty()) {
        engine::log("XBFireFlyManager: %s has no frames: no fireflies", kFrameList);
        batch = nullptr;
        return false;
    }
    screen->getGameLayer()->addChild(batch.get());
    return true;
}

void XBFireFlyManager::addFly(int number) {
    char frameName[16];
    // The pattern has room for one digit after the 0: number 3 gives firefly_03, but 10 would give
    // firefly_010.
    std::snprintf(frameName, sizeof frameName, "firefly_0%d", number);
    XBFireFly* fly = XBFireFly::createWithSpriteFrameName(frameName);
    if (!fly) {
        engine::log("XBFireFlyManager: frame %s not found: one firefly less", frameName);
        return;
    }
    // The list is for stepping the flies, the batch for drawing them.
    flies.pushBack(fly);
    batch->addChild(fly);
    fly->setScale(XBGameManager::sharedGameManager()->isHD ? 1.0f : 0.5f);
    startFire(fly);
}

void XBFireFlyManager::startFire(XBFireFly* fly) {
    const XBScreen* screen = field->getScreen();
    unsigned a = randomBelow(10);
    // A view narrower than a point still has one spot to start from.
    auto width = static_cast<unsigned>(std::max(1, static_cast<int>(screen->getViewWidth())));
    unsigned b = randomBelow(width);
    // Cut to a whole point: a left edge of 100.5 and a draw of 20 give 120.
    auto x = static_cast<float>(static_cast<int>(screen->getViewLeft() + static_cast<float>(b)));
    float bottom = screen->getViewBottom() - kMargin;
    float top = screen->getViewTop() + kMargin;
    // The draw is 0 to 9, and 0 to 5 go up: six launches in ten.
    bool upwards = a < kUpwardsBelow;
    float startY = upwards ? bottom : top;
    // In a view from 0 to 320 a rising fly goes from -40 towards 360 and a falling one from 360
    // towards -40, so both start out of sight.
    int target = static_cast<int>(upwards ? top : bottom);
    // Waits are whole seconds, 0 to 3.
    fly->launch(x, startY, target, static_cast<float>(randomBelow(kMaxWaitSeconds)));
}

void XBFireFlyManager::onEnterFrame(float& dt) {
    // startFire uses the field's screen unchecked; that holds because flies exist only after
    // createBatch has found one.
    for (XBFireFly* fly : flies)
        if (fly->step(dt)) startFire(fly);
}

} // namespace vorn
