/*
 * Requests the advertisement on entering, then lets two schedules race: a check each frame of
 * whether it was shown, and a single timer as the upper limit. Both end in the same step, which
 * picks the next scene from the flag set by the caller.
 */
#include "scenes/XBWShowAds.h"

#include "scenes/XBWGame.h"
#include "scenes/XBWLevelSelect.h"
#include "scenes/XBWMenuParts.h"
#include "vorn/bridge/XBPlatformBridge.h"

namespace vorn {

namespace {
const char* const kTimerKey = "XBWShowAds::onTimer";
const char* const kFrameKey = "XBWShowAds::onEnterFrame";
} // namespace

XBWShowAds* XBWShowAds::create() { return engine::autoreleased(new XBWShowAds()); }

engine::Scene* XBWShowAds::scene() { return sceneWith(create()); }

XBWShowAds* XBWShowAds::layerOf(engine::Scene* scene) {
    return scene->childrenCount() ? dynamic_cast<XBWShowAds*>(scene->getChildren().at(0)) : nullptr;
}

XBWShowAds::~XBWShowAds() = default;

void XBWShowAds::onEnter() {
    engine::Layer::onEnter();
    scheduleOnce(
        kTimerKey, [this](float) { onTimer(); }, kLongestWaitSeconds);
    XBPlatformBridge::shared().showAdsNextInterstitial("main");
    schedule(kFrameKey, [this](float dt) { onEnterFrame(dt); });
}

void XBWShowAds::onEnterFrame(float) {
    if (!XBPlatformBridge::shared().isAdShown()) return;
    unschedule(kFrameKey);
    doNext();
}

void XBWShowAds::onTimer() { doNext(); }

void XBWShowAds::doNext() {
    // The timer stays scheduled after the frame check has moved on, so it can still arrive here
    // during the fade.
    if (done) return;
    done = true;
    fadeToScene(toLevelSelect ? XBWLevelSelect::scene() : XBWGame::scene());
}

} // namespace vorn
