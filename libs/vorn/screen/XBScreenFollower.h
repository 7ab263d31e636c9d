#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ptr.h"

namespace vorn {

class XBGameObject;
class XBScreen;

// What moves a screen's camera after a target: this one puts the camera
// straight on the target's position every frame. The screen that owns the
// follower tells it which screen to drive.
class XBScreenFollower : public engine::Object {
  public:
    static XBScreenFollower* create();

    virtual void onEnterFrame(float dt);
    virtual void follow(XBGameObject* target);

    XBGameObject* getTarget() const { return target.get(); }
    XBScreen* getScreen() const { return screen; }
    // Called by XBScreen::setFollower; null when the screen lets it go.
    void setScreen(XBScreen* driven) { screen = driven; }

  protected:
    XBScreenFollower() = default;

    // Held, so a target deleted from its field while followed stays valid.
    engine::Ptr<XBGameObject> target;
    // Not held: the screen holds its follower.
    XBScreen* screen = nullptr;
};

} // namespace vorn
