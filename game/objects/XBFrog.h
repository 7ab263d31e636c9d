#pragma once

#include <box2d/box2d.h>

#include "engine/core/Ptr.h"
#include "game/objects/XBLevelScript.h"
#include "vorn/objects/XBScriptClass.h"

namespace vorn {

// A frog that is a lift: when the hero enters its trigger zone it turns into
// a flying frog, rises, sinks back, turns back and rests at home again.
class XBFrog : public XBScriptClass<XBFrog, XBLevelScript> {
  public:
    enum State { kResting = 0, kTurningUp = 1, kRising = 2, kSinking = 4, kTurningBack = 5 };

    static constexpr float kStepPerFrame = 0.045f;
    static constexpr int kRiseFrames = 165;
    static constexpr int kSinkFrames = 164;
    // The flyer hangs this much lower than the resting frog (m).
    static constexpr float kFlyerDrop = 0.95f;
    // How far the transformation lifts the body per frame shown (m).
    static constexpr float kTransformLift = 0.36f;
    // The transformation up plays at half speed, the one back at full.
    static constexpr float kTurnUpSpeed = 0.5f;

    static XBFrog* create();
    ~XBFrog() override;

    void onStart() override;
    void onEnterFrame(float& dt) override;
    void beginContact(XBGameObject* other, b2Contact* contact) override;
    void Free() override;

    void setState(int newState);
    int getState() const { return state; }
    const b2Vec2& getHome() const { return home; }
    // End of a transformation.
    void onJumpPlayed(XBMovicDisplay* shown);
    XBMovicDisplay* getTransform() const { return transform.get(); }

  private:
    XBFrog();

    void croak();
    void startTransform(float speed);
    void stepTransform(float dt);
    void becomeFlyer();
    void moveBodyTo(float x, float y);
    void moveBodyBy(float dy);

    // The overlay while a transformation plays; held, since its own end
    // call-back removes it from the frog's display.
    engine::Ptr<XBMovicDisplay> transform;
    int state = kResting;
    b2Vec2 home{0, 0};
    int frames = 0;
    float baseY = 0;
    int croakTimer = 0;
};

} // namespace vorn
