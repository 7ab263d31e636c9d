#pragma once

#include <functional>

#include "game/ui/XBHudWindow.h"

namespace vorn {

// The choose-controls window: the options window prefab with its
// XBOptionsController, sliding in from the right; its "back" closes it.
class XBChooseControlsWindow : public XBHudWindow {
  public:
    engine::Point placeFor(engine::Size size) const override;

    // onBack is called by "back" (or the touch standing in for it) while the
    // window is open and not closing.
    bool open(XBGameField* owner, std::function<void()> onBack);
    // Slides out; the window is deleted once it is off the screen.
    void close();
};

} // namespace vorn
