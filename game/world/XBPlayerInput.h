#pragma once

#include "engine/platform/Touch.h"

namespace vorn {

class XBGameWorld;

// Turns the player's touches or the device tilt into the hero's left and
// right movement. Two modes: tap zones (a touch held in the outer 35 % of the
// screen on either side steers that way, the most recent touch wins, the
// HUD's tap circle of the held side dims) and tilt (the sideways reading
// steers and scales the hero's push).
//
// A plain class, not a script: the world creates one per level, owns it and
// forwards its layer's touch sets and accelerometer readings. It starts
// disabled; the scenario enables it when play begins.
class XBPlayerInput {
  public:
    enum InputType { TapZones = 1, Tilt = 2 };

    // The outer share of the screen width that each tap zone covers.
    static constexpr float kZoneShare = 0.35f;
    // Opacity of a tap circle while its side is held, and at rest.
    static constexpr int kHeldOpacity = 125;
    static constexpr int kRestOpacity = 255;

    explicit XBPlayerInput(XBGameWorld* world);
    XBPlayerInput(const XBPlayerInput&) = delete;
    XBPlayerInput& operator=(const XBPlayerInput&) = delete;

    // Shows the HUD's tap circles for tap zones only, and puts the desktop
    // window's arrow keys and stick into the matching controls.
    void setInputType(int type);
    int getInputType() const { return inputType; }
    // Either way the hero stops and held touches are forgotten.
    void setEnabled(bool on);
    bool isEnabled() const { return enabled; }

    void onTouchesBegan(const engine::TouchSet& touches, engine::Event* event);
    void onTouchesMoved(const engine::TouchSet& touches, engine::Event* event);
    void onTouchesEnded(const engine::TouchSet& touches, engine::Event* event);
    void onAccelerate(const engine::Acceleration& acceleration);

    void startLeft();
    void startRight();
    // Both directions released and the push back to normal.
    void stop();

  private:
    XBGameWorld* world;
    int inputType = TapZones;
    bool enabled = false;
    int strongTilts = 0;
    // Not held: the director keeps a finger's touch for its whole gesture.
    engine::Touch* leftTouch = nullptr;
    engine::Touch* rightTouch = nullptr;
};

} // namespace vorn
