#pragma once

#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ptr.h"
#include "vorn/XBScriptComponent.h"

namespace engine {
class BitmapLabel;
class Node;
} // namespace engine

namespace vorn {

class XBButton;
class XBGameObject;
class XBGameWorld;
class XBMovicDisplay;
class XBText;

// The script of the in-game interface: the level banner, the tutorial hint,
// the blob counter, the pause button and window, the choose-controls window,
// the level complete and failed windows, the blobs-missed popup, the tip
// window and the two tap circles. The world attaches it to the interface
// prefab ("mac game ui", "mac game iu-ipad") when a level starts.
//
// Every window is a prefab made through the field, its buttons found by id
// among its sub-objects; a window whose prefab lacks an expected child still
// opens and can be closed, after one log line.
//
// States: 0 playing, 1 pause window open, 2 level complete window open,
// 3 level failed window open, 5 waiting for the result, 6 busy (the
// choose-controls window is open, or the scene is being left). Only state 0
// lets the pause and choose-controls windows open; only 0 and 5 let a result
// window open, so a result shows once per level.
class XBGameUIController : public XBScriptComponent {
  public:
    enum State {
        kPlaying = 0,
        kPaused = 1,
        kCompleteWindow = 2,
        kFailedWindow = 3,
        kChoosing = 4,
        kWaiting = 5,
        kBusy = 6,
    };

    static XBGameUIController* create();
    ~XBGameUIController() override;

    // The one-time start: runs once, however often the object is started.
    void onStart() override;
    void firstFrame() override;
    void onEnterFrame(float& dt) override;
    bool inheritsFrom(const char* typeName) const override;

    // --- Called by the scenario ---
    // No window but a result window opens from now on; an open pause or
    // choose-controls window closes at once.
    void waitForEvent();
    // Records the level (best rating kept), saves, then shows the window.
    void showLevelCompleted(int stars, float timeSpent, int saved);
    void showLevelFailed();
    // The point is accepted and not used.
    void showBlobsMissed(int missing, engine::Point point);
    // True unless the level was lost at the door for lack of blobs.
    void setPlainFailure(bool plain) { plainFailure = plain; }
    bool getPlainFailure() const { return plainFailure; }

    // --- Called by the player input and the tips ---
    void showTaps(bool show);
    virtual XBMovicDisplay* getLeftTap() const { return leftTap.get(); }
    virtual XBMovicDisplay* getRightTap() const { return rightTap.get(); }
    // Ignored while another window or tip is open.
    void showTipWindow(const char* text);

    // --- Read by tools and tests ---
    int getState() const { return state; }
    // The windows open now: "pause", "choose controls", "level complete",
    // "level failed", "blobs missed", "tip".
    std::vector<std::string> openWindows() const;
    // What the interface was last asked to show: "running", "complete" or
    // "failed"; the stars of a completed level, 0 before.
    const char* outcome() const;
    int getStars() const { return shownStars; }
    XBGameObject* getPauseWindow() const { return pauseWindow; }
    XBGameObject* getChooseWindow() const { return chooseWindow; }
    XBGameObject* getResultWindow() const { return resultWindow; }
    XBGameObject* getMissedPopup() const { return missedPopup; }
    XBGameObject* getTipWindow() const { return tipWindow; }
    XBText* getBlobsCounter() const { return blobsCounter; }

  private:
    XBGameUIController() = default;

    XBGameWorld* world = nullptr;
    engine::Ptr<engine::BitmapLabel> levelLabel;
    XBGameObject* clickedButton = nullptr;
    XBText* blobsCounter = nullptr;
    int shownCollected = -1;
    XBGameObject* missedPopup = nullptr;
    XBGameObject* pauseWindow = nullptr;
    XBGameObject* chooseWindow = nullptr;
    XBGameObject* tipWindow = nullptr;
    XBGameObject* resultWindow = nullptr;
    XBButton* pauseButton = nullptr;
    int starsToSound = 0;
    int state = kPlaying;
    bool plainFailure = true;
    engine::Ptr<XBMovicDisplay> leftTap;
    engine::Ptr<XBMovicDisplay> rightTap;
    bool startDone = false;
    int shownStars = 0;
    int outcomeShown = 0;
};

} // namespace vorn
