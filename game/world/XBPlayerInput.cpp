/*
 * Steers the hero from touches or tilt, as the input type selects. Touch handlers remember one
 * touch per side, while each tilt reading is judged by itself; both end in startLeft, startRight
 * or stop, which drive the hero and the tap circles. The world's hero and interface may be absent,
 * so each use checks for them.
 */
#include "game/world/XBPlayerInput.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Controls.h"
#include "engine/platform/Director.h"
#include "game/world/XBGameWorld.h"
#include "game/world/XBHud.h"
#include "game/world/XBWumpoController.h"
#include "vorn/display/XBMovicDisplay.h"
#include "vorn/screen/XBScreen.h"

namespace vorn {

namespace {

// Tilt readings arrive in g; the steering works on ten times that.
constexpr float kTiltGain = 10;
// Readings stronger than this count as strong for the start-up filter,
// which drops the first kDroppedStrongTilts of them after every enable (the
// jolt of picking the device up).
constexpr float kStrongTilt = 1.5f;
constexpr int kDroppedStrongTilts = 2;
// With the gain of 10, the cap is reached at 0.23 g.
constexpr float kTiltCap = 2.3f;
// Tilts within this band stop the hero; it also lifts the push factor.
constexpr float kTiltDeadZone = 0.85f;

void setOpacity(XBMovicDisplay* circle, int opacity) {
    if (circle) circle->setOpacity(static_cast<std::uint8_t>(opacity));
}

} // namespace

XBPlayerInput::XBPlayerInput(XBGameWorld* owner) : world(owner) {}

void XBPlayerInput::setInputType(int type) {
    inputType = type;
    if (XBHud* ui = world->getUiController()) ui->showTaps(type == TapZones);
    // Any type other than Tilt selects tap controls here, while the circles show for TapZones
    // alone.
    engine::setControlMode(type == Tilt ? engine::ControlMode::Tilt : engine::ControlMode::Tap);
}

void XBPlayerInput::setEnabled(bool on) {
    enabled = on;
    stop();
    // Starts the filter for strong tilts afresh.
    strongTilts = 0;
    leftTouch = nullptr;
    rightTouch = nullptr;
}

// --- Tap zones ---

void XBPlayerInput::onTouchesBegan(const engine::TouchSet& touches, engine::Event*) {
    if (inputType != TapZones || !enabled) return;
    engine::Touch* touch = touches.anyObject();
    if (!touch) return;
    float x = world->getScreen()->getTopLayer()->convertToNodeSpace(touch->getLocation()).x;
    float width = engine::Director::shared().getWinSize().width;
    float zone = kZoneShare * width;
    // At a width of 1000 the zones are 350 wide: x up to 350 is left, from 650 right, and a touch
    // between is ignored.
    if (x > zone && x < width - zone) return;
    if (x > zone) {
        rightTouch = touch;
        startRight();
    } else {
        leftTouch = touch;
        startLeft();
    }
}

void XBPlayerInput::onTouchesMoved(const engine::TouchSet&, engine::Event*) {}

void XBPlayerInput::onTouchesEnded(const engine::TouchSet& touches, engine::Event*) {
    if (inputType != TapZones || !enabled) return;
    engine::Touch* touch = touches.anyObject();
    if (!touch) return;
    if (touch == rightTouch) {
        rightTouch = nullptr;
        stop();
        // stop released both directions, so a finger still held on the other side has to start its
        // own again.
        if (leftTouch) startLeft();
    } else if (touch == leftTouch) {
        leftTouch = nullptr;
        stop();
        if (rightTouch) startRight();
    }
}

// --- Tilt ---

void XBPlayerInput::onAccelerate(const engine::Acceleration& acceleration) {
    if (!enabled || inputType != Tilt) return;
    float tilt = static_cast<float>(acceleration.x) * kTiltGain;
    float strength = std::fabs(tilt);
    // The first two strong readings raise the counter to 1 and 2 and are dropped; the third raises
    // it to 3, passes, and ends the filter until the next setEnabled. Weaker readings pass
    // meanwhile.
    if (strongTilts <= kDroppedStrongTilts && strength > kStrongTilt) {
        ++strongTilts;
        if (strongTilts <= kDroppedStrongTilts) return;
    }
    strength = std::min(strength, kTiltCap);
    // A tilt of 0.85 gives (0.85 + 0.85) / 2.3, about 0.74, and a capped one 3.15 / 2.3, about
    // 1.37. Within the dead zone the stop below sets the factor back to 1.
    if (XBWumpoController* hero = world->getWumpo())
        hero->setHForceFactor((strength + kTiltDeadZone) / kTiltCap);
    if (tilt > kTiltDeadZone)
        startRight();
    else if (tilt < -kTiltDeadZone)
        startLeft();
    else
        stop();
}

// --- The hero and the tap circles ---

void XBPlayerInput::startLeft() {
    if (XBWumpoController* hero = world->getWumpo()) hero->moveLeft();
    if (XBHud* ui = world->getUiController()) setOpacity(ui->getLeftTap(), kHeldOpacity);
}

void XBPlayerInput::startRight() {
    if (XBWumpoController* hero = world->getWumpo()) hero->moveRight();
    if (XBHud* ui = world->getUiController()) setOpacity(ui->getRightTap(), kHeldOpacity);
}

void XBPlayerInput::stop() {
    if (XBWumpoController* hero = world->getWumpo()) {
        hero->stopLeft();
        hero->stopRight();
        hero->setHForceFactor(1.0f);
    }
    // Only tap zones dim the circles at rest or held by touch, so in other modes their opacity is
    // left alone.
    if (inputType != TapZones) return;
    if (XBHud* ui = world->getUiController()) {
        setOpacity(ui->getLeftTap(), kRestOpacity);
        setOpacity(ui->getRightTap(), kRestOpacity);
    }
}

} // namespace vorn
