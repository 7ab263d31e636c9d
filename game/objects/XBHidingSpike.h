#pragma once

#include <cstdint>

#include "game/objects/XBLevelScript.h"
#include "vorn/objects/XBScriptClass.h"

namespace vorn {

// A spike that fades out, stays hidden, fades back in and stays shown, over
// and over; it hurts the hero on contact unless it is hidden.
class XBHidingSpike : public XBScriptClass<XBHidingSpike, XBLevelScript> {
  public:
    enum State { kShown = 0, kFadingOut = 1, kHidden = 2, kFadingIn = 3 };

    // Frames shown, and frames hidden, are this plus one.
    static constexpr int kHoldFrames = 100;
    static constexpr int kFadeStep = 10;

    static XBHidingSpike* create();

    void onStart() override;
    void onEnterFrame(float& dt) override;
    void beginContact(XBGameObject* other, b2Contact* contact) override;

    int getState() const { return state; }

  private:
    XBHidingSpike() = default;

    void setState(int newState);
    void hold(int next);
    // The new opacity.
    int fade(int by);
    // Kept here too, so a spike without a display keeps its rhythm.
    void showOpacity(std::uint8_t value);

    int state = kShown;
    int counter = 0;
    std::uint8_t opacity = 255;
};

} // namespace vorn
