#pragma once

#include "vorn/XBScriptComponent.h"

namespace vorn {

class XBWumpoController;

// The hero's looks: its display faces the direction of travel (the art faces
// right, so facing left flips it) and plays the squash when the hero lands on
// a bounce pad. The hero controller attaches it when it starts.
class XBWumpoDisplay : public XBScriptComponent {
  public:
    enum State { kIdle = 0, kSquash = 1 };

    static XBWumpoDisplay* create();
    ~XBWumpoDisplay() override;

    void onEnterFrame(float& dt) override;
    void onStart() override;
    void beginContact(XBGameObject* other, b2Contact* contact) override;
    bool inheritsFrom(const char* typeName) const override;

    void setState(int newState);
    int getState() const { return state; }
    // A landing; nothing to show for it.
    void onGroundHit() {}
    void onBouncePlayed(XBMovicDisplay* played);
    void onPlayed2(XBMovicDisplay* played);
    bool getLastLookRight() const { return lastLookRight; }
    XBMovicDisplay* getDust() const { return dust; }

  private:
    XBWumpoDisplay() = default;

    // Whether this contact may squash: a solid touch of a "bounce" fixture
    // from above while the hero was in the air.
    bool squashes(b2Contact* contact) const;

    XBMovicDisplay* movic = nullptr;
    XBWumpoController* controller = nullptr;
    XBMovicDisplay* dust = nullptr;
    bool dustPlaying = false;
    int state = kIdle;
    bool lastLookRight = true;
    bool enabled = true;
    // Whether the hero stood on ground before the contact being handled: the
    // controller, which hears a contact first, has already counted it.
    bool wasLanded = false;
};

} // namespace vorn
