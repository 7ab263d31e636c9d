#pragma once

#include "engine/core/Ptr.h"
#include "game/world/XBGhostPath.h"

namespace vorn {

class XBGameField;
class XBGameObject;
class XBMovicDisplay;

// The ghost of the player's best run: an object ("Ghost") with the hero's looks, translucent and drawn
// just under the hero, that follows a recorded path one sample for each frame the level runs. It has no
// body and touches nothing. At the path's end it fades out.
class XBGhost {
  public:
    static constexpr std::uint8_t kOpacity = 100;
    static constexpr int kFadeFrames = 30;

    // Adds the ghost to `field` on the game layer at `heroLayer` - 1, sized as `heroScale`.
    XBGhost(XBGameField* field, XBGhostPath path, int heroLayer, float heroScale);

    // The level ran one more frame: the ghost takes the path's next sample, or fades once it has none.
    void step();
    XBGameObject* getObject() const { return object.get(); }
    XBMovicDisplay* getDisplay() const;
    // How many frames it has followed (the sample shown is the one before this, while there is one).
    std::size_t getStepsTaken() const { return steps; }
    const XBGhostPath& getPath() const { return path; }

  private:
    void show(const XBGhostSample& sample);
    void fade();

    XBGhostPath path;
    engine::Ptr<XBGameObject> object;
    std::size_t steps = 0;
    int shownAnimation = -1;
};

} // namespace vorn
