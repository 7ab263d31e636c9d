#pragma once

#include "game/objects/XBLevelScript.h"
#include "vorn/objects/XBScriptClass.h"

namespace vorn {

// A bridge that cracks under the hero's first landing and breaks under the
// second (any solid contact with the hero counts, from below too).
class XBBrokenBridge : public XBScriptClass<XBBrokenBridge, XBLevelScript> {
  public:
    enum State { kIntact = 0, kCracked = 1, kBreaking = 2, kGone = 3 };

    // The cracking frames of animation 0; the breaking ones follow.
    static constexpr int kLastCrackFrame = 15;
    static constexpr float kDisplaySpeed = 0.5f;

    static XBBrokenBridge* create();

    void onStart() override;
    void beginContact(XBGameObject* other, b2Contact* contact) override;

    void onMovic(XBMovicDisplay* shown);
    int getState() const { return state; }

  private:
    XBBrokenBridge() = default;

    void setState(int newState);

    int state = kIntact;
};

} // namespace vorn
