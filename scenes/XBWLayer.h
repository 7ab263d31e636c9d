#pragma once

#include "engine/scene/Layer.h"

namespace vorn {

// The layer of a scene outside a level. Whatever depends on the window's
// size (where the buttons go, the backdrop's size, a centred window, the
// width of the level select's pages) is placed in `layOut`: the scene calls it
// once it is built, and it runs again whenever the window is resized, before
// the scene is drawn again. Nothing is rebuilt, so a scene keeps its state
// through a resize: the page shown, an open window, how far the story has
// come, the values of the options; the same window size gives the same
// layout whether the scene started at it or came to it.
class XBWLayer : public engine::Layer {
  public:
    void windowResized() override;

  protected:
    XBWLayer() = default;
    virtual void layOut() = 0;
};

} // namespace vorn
