#pragma once

#include "engine/core/Geometry.h"

namespace vorn {

class XBMovicDisplay;

// What the level asks of its in-game interface: the result windows, the
// blobs-missed popup, the tip window and the tap circles. The world knows
// the interface only by these calls; game/ui's XBGameUIController is the
// game's, attached to the interface prefab through XBWorldParts.
class XBHud {
  public:
    virtual ~XBHud() = default;

    // No window but a result window opens from now on; an open pause,
    // choose-controls or tip window closes at once.
    virtual void waitForEvent() = 0;
    // Records the level (best rating kept), saves, then shows the window.
    virtual void showLevelCompleted(int stars, float timeSpent, int saved) = 0;
    virtual void showLevelFailed() = 0;
    // The point is accepted and not used.
    virtual void showBlobsMissed(int missing, engine::Point point) = 0;
    // True unless the level was lost at the door for lack of blobs.
    virtual void setPlainFailure(bool plain) = 0;
    // Ignored while another window or tip is open, or the level is ending.
    // With a picture (an asset of the shipped art), the window shows it.
    virtual void showTipWindow(const char* text, const char* picture = nullptr) = 0;
    virtual void showTaps(bool show) = 0;
    virtual XBMovicDisplay* getLeftTap() const = 0;
    virtual XBMovicDisplay* getRightTap() const = 0;
};

} // namespace vorn
