#pragma once

#include "engine/core/Ptr.h"
#include "game/objects/XBLevelScript.h"
#include "vorn/objects/XBScriptClass.h"

namespace vorn {

// A blob in a cage. The cage opens once its object has no sub-objects left
// (its obstacles are gone); the hero touching the open cage breaks it: a
// free blob of the cage's colour jumps out and the world counts one more
// blob saved.
class XBCagedBlob : public XBScriptClass<XBCagedBlob, XBLevelScript> {
  public:
    // The overlay fades by this much a frame once the cage opens.
    static constexpr int kOverlayFade = 25;
    // The free blob appears this far below the cage (scene units).
    static constexpr float kBlobDrop = 55;
    static constexpr int kEffectLayer = 25;

    static XBCagedBlob* create();
    ~XBCagedBlob() override;

    void onEnterFrame(float& dt) override;
    void onStart() override;
    bool setPropertyByName(const char* name, XBProperty* property) override;
    void beginContact(XBGameObject* other, b2Contact* contact) override;

    virtual int getColor() const { return color; }
    virtual void setColor(int value) { color = value; }

    bool isBroken() const { return broken; }
    bool isHit() const { return hit; }
    bool isOpening() const { return opening; }
    XBMovicDisplay* getCage() const { return cage.get(); }

  private:
    XBCagedBlob();

    void fadeOverlay();
    void breakOpen();
    void open();

    bool broken = false;
    bool hit = false;
    bool opening = false;
    // Held as well as shown as a child of the object's display.
    engine::Ptr<XBMovicDisplay> cage;
    int color = 0;
};

} // namespace vorn
