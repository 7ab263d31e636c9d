#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ptr.h"
#include "game/objects/XBLevelScript.h"
#include "game/world/XBSteering.h"
#include "vorn/objects/XBScriptClass.h"

namespace vorn {

class XBText;

// A tip drawn in the level (its object's display and child objects).
// With a body, it fades in while something touches it: the first contact
// that begins while it is hidden opens it, and only that contact's end (or
// the deletion of "linkObject") fades it out again. Without a body it is
// shown from the start until "linkObject" is deleted, then fades out and
// deletes its object. Lines shown on the interface layer are laid out by
// the tip itself (XBTipLayout.h) each time it opens, so they stand in the
// same place under the HUD on every profile and window size. A line may
// name the controls with "{steer}" (game/world/XBSteering.h): the tip fills
// in the words for the input the player uses as it opens, and again when the
// player switches while it is shown.
class XBInGameTip : public XBScriptClass<XBInGameTip, XBLevelScript> {
  public:
    enum State { kFadingIn = 1, kShown = 2, kFadingOut = 3, kHidden = 4 };
    static constexpr int kFadeStep = 5;

    static XBInGameTip* create();

    virtual XBGameObject* getLinkObject() const { return linkObject.get(); }
    virtual void setLinkObject(XBGameObject* linked) { linkObject = linked; }

    void onStart() override;
    void firstFrame() override;
    void onEnterFrame(float& dt) override;
    void beginContact(XBGameObject* other, b2Contact* contact) override;
    void endContact(XBGameObject* other, b2Contact* contact) override;
    // "linkObject" (object).
    bool setPropertyByName(const char* name, XBProperty* property) override;

    int getState() const { return state; }
    std::uint8_t getOpacity() const { return opacity; }

  private:
    XBInGameTip() = default;

    void setState(int newState);
    void layOutLines();
    void findSteeringLines();
    // Whether a line changed.
    bool fillSteeringLines();
    void fade(int by);
    void showOpacity(std::uint8_t value);

    int state = kHidden;
    b2Contact* contact = nullptr;
    // Held, so that its deletion can still be read.
    engine::Ptr<XBGameObject> linkObject;
    bool removeWhenHidden = false;
    // Kept here too, so a tip without a display keeps its timing.
    std::uint8_t opacity = 0;
    // The lines that name the controls, as written (not held: sub-objects),
    // and the way of steering they were last filled in for.
    std::vector<std::pair<XBText*, std::string>> steeringLines;
    std::optional<XBSteering> filledFor;
};

} // namespace vorn
