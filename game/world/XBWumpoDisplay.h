#pragma once

#include "engine/core/Ptr.h"
#include "vorn/display/XBMovicDisplay.h"
#include "vorn/objects/XBScriptClass.h"
#include "vorn/objects/XBScriptComponent.h"

namespace vorn {

class XBWumpoController;

// The hero's looks: its display faces the direction of travel (the art faces
// right, so facing left flips it) and plays the squash when the hero lands on
// a bounce pad from the air. The hero controller attaches it when it starts;
// it also puts the "GDust" display, resting on its first frame, on the game
// layer.
class XBWumpoDisplay : public XBScriptClass<XBWumpoDisplay, XBScriptComponent> {
  public:
    enum State { kIdle = 0, kSquash = 1 };

    // The squash: frames 11 to 15 of the current animation at half speed,
    // then on to the last frame, then the bounce back over frames 1 to 8.
    static constexpr int kSquashFrom = 11;
    static constexpr int kSquashTo = 15;
    static constexpr int kReboundFrom = 1;
    static constexpr int kReboundTo = 8;
    static constexpr int kDustLayer = 15;

    static XBWumpoDisplay* create();
    ~XBWumpoDisplay() override;

    void onEnterFrame(float& dt) override;
    void onStart() override;
    void beginContact(XBGameObject* other, b2Contact* contact) override;
    void endContact(XBGameObject* other, b2Contact* contact) override;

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

    // A solid touch of a "bounce" fixture from above while the hero was in
    // the air before this contact.
    bool squashes(b2Contact* contact, bool landedBefore) const;

    // Held so that its call-backs can be cleared when the script goes first.
    engine::Ptr<XBMovicDisplay> movic;
    XBWumpoController* controller = nullptr;
    // Held by the game layer.
    XBMovicDisplay* dust = nullptr;
    int state = kIdle;
    bool lastLookRight = true;
    // Whether the hero stood on ground before the contact being handled: the
    // controller, which hears every contact first, has already counted it.
    bool wasLanded = false;
};

} // namespace vorn
