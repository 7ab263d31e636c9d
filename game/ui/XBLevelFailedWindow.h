#pragma once

#include "game/ui/XBHudWindow.h"

namespace vorn {

// The level failed window: falls in from below the screen; its "retry" and
// "menu" (back to the level select) report their ids. Its second text ("text2") tells of blobs left at the door
// and is hidden after a plain failure.
class XBLevelFailedWindow : public XBHudWindow {
  public:
    engine::Point placeFor(engine::Size size) const override;

    bool open(XBGameField* owner, bool plainFailure, const ButtonHandler& onButton);
};

} // namespace vorn
