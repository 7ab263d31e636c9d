#pragma once

#include "game/ui/XBHudWindow.h"

namespace vorn {

// The blobs-missed popup: "x" and the missing count, blinking ten times in
// five seconds before it goes.
class XBBlobsMissedPopup : public XBHudWindow {
  public:
    engine::Point placeFor(engine::Size size) const override;

    bool open(XBGameField* owner, int missing);
};

} // namespace vorn
