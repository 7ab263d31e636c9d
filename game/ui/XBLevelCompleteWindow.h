#pragma once

#include "game/ui/XBHudWindow.h"

namespace vorn {

// The level complete window: slides in from the left, then its texts and
// stars pop in one by one, "collect2" with each text and one "star" per
// earned star. Its "next", "reset" and "menu" report their ids.
class XBLevelCompleteWindow : public XBHudWindow {
  public:
    engine::Point placeFor(engine::Size size) const override;

    // stars 1 to 3, the time spent in seconds, the blobs saved.
    bool open(XBGameField* owner, int stars, float timeSpent, int saved, const ButtonHandler& onButton);

  private:
    void showTexts(float timeSpent, int saved);
    void showStars(int stars);
    // The child starts at scale 0 and pops in after delay, then calls done.
    void popIn(const char* id, float delay, void (XBLevelCompleteWindow::*done)());
    void onTextShown();
    void onStarShown();

    int starsToSound = 0;
};

} // namespace vorn
