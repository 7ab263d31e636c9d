#pragma once

#include "game/ui/XBHudWindow.h"

namespace vorn {

// The level complete window: slides in from the left, then its texts and
// stars pop in one by one, "collect2" with each text and one "star" per
// earned star. Its "next", "reset" and "menu" report their ids.
class XBLevelCompleteWindow : public XBHudWindow {
  public:
    engine::Point placeFor(engine::Size size) const override;

    struct Result {
        int stars;       // 1 to 3
        float timeSpent; // seconds
        int saved;       // blobs
        int bestTime;    // the level's best in hundredths, -1 for none
        bool newBest;    // this run set it
    };
    bool open(XBGameField* owner, const Result& result, const ButtonHandler& onButton);

    // The line under the texts: "Best 0:23.40", and "New best!" when this run set it.
    static std::string bestText(int bestTime, bool newBest);

  private:
    void showTexts(const Result& result);
    void addBestLine(const Result& result);
    void showStars(int stars);
    // The child starts at scale 0 and pops in after delay, then calls done.
    void popIn(const char* id, float delay, void (XBLevelCompleteWindow::*done)());
    void onTextShown();
    void onStarShown();

    int starsToSound = 0;
};

} // namespace vorn
