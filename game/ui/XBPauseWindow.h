#pragma once

#include <functional>

#include "game/ui/XBHudWindow.h"

namespace vorn {

// The pause window: slides in from the left with an elastic stop, and out
// to the left again. Every direct child tagged "button" reports its id; the
// music and effects icons show their channel's state by their opacity from
// the first press on.
class XBPauseWindow : public XBHudWindow {
  public:
    engine::Point placeFor(engine::Size size) const override;

    bool open(XBGameField* owner, const ButtonHandler& onButton);
    // Slides out; gone is called once it is off the screen.
    void close(std::function<void()> gone);
    void toggleMusic();
    void toggleFx();
};

} // namespace vorn
