#pragma once

#include <functional>

#include "game/ui/XBHudWindow.h"

namespace vorn {

// The tip window: its child "text" shows the tip and its child "picture"
// the picture, if any (fitted to the layout's square, grown at most twice;
// hidden without one); it falls in from below the screen and leaves upwards
// once "continue" is pressed. Its object no longer positions its display,
// which the window's actions move.
class XBTipWindow : public XBHudWindow {
  public:
    engine::Point placeFor(engine::Size size) const override;

    // onContinue is called once, by "continue" or the touch standing in for
    // it; the window then leaves.
    bool open(XBGameField* owner, const char* text, const char* picture, std::function<void()> onContinue);

  private:
    void close();
    void showPicture(const char* picture);
};

} // namespace vorn
