#pragma once

#include "engine/core/Array.h"
#include "engine/core/Ptr.h"

namespace vorn {

class XBGameObject;
class XBMovicDisplay;

// The sparkle of one blue crystal: a star ("GBlueCrystalStar", animation 1)
// on the crystal's display plays once at each of the crystal's spots in
// turn, hidden for 1 to 20 random frames between two spots. Stepped by the
// crystal manager; a crystal without a display does not sparkle.
class XBCrystalController {
  public:
    static constexpr int kMaxPause = 20;

    // `spots`: the star spots (XBPoint, scene units from the display's
    // anchor), held by the manager for as long as this controller lives.
    XBCrystalController(XBGameObject* crystal, engine::Array* spots, float worldScale);
    ~XBCrystalController();
    XBCrystalController(const XBCrystalController&) = delete;
    XBCrystalController& operator=(const XBCrystalController&) = delete;

    void step(float dt);

    XBMovicDisplay* getStar() const { return star.get(); }
    int getIndex() const { return index; }
    XBGameObject* getCrystal() const { return crystal; }

  private:
    void playSpot();

    XBGameObject* crystal;
    engine::Array* spots;
    engine::Ptr<XBMovicDisplay> star;
    float anchorX = 0;
    float anchorY = 0;
    int delay = 0;
    int index = 0;
    float scale;
};

} // namespace vorn
