#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ptr.h"
#include "vorn/objects/XBScriptComponent.h"

namespace engine {
class BitmapLabel;
class Node;
} // namespace engine

namespace vorn {

class XBButton;
class XBGameObject;
class XBGameWorld;
class XBMovicDisplay;
class XBOptionsController;
class XBText;
struct XBHudLayout;

// The script of the in-game interface: the level banner, the tutorial hint,
// the blob counter, the pause button and window, the choose-controls window,
// the level complete and failed windows, the blobs-missed popup, the tip
// window and the two tap circles. The world attaches it to the interface
// prefab ("mac game ui", "mac game iu-ipad") when a level starts.
//
// Every window is a prefab made through the field, its buttons found by id
// among its sub-objects, its display (with its children's displays moved
// into it) animated with engine actions. A window whose prefab lacks an
// expected child still opens and can be closed, after one log line. Windows
// are taken off the screen and deleted as soon as they are done with, even
// while the field is paused.
//
// States: 0 playing, 1 pause window open, 2 level complete window open,
// 3 level failed window open, 5 waiting for the result, 6 busy (the
// choose-controls window is open, or the scene is being left). Only state 0
// lets the pause and choose-controls windows open; only 0 and 5 let a result
// window open, and only once per level. A result-window button acts once.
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
    // A window without the button that closes it closes on the next touch.
    void onWorldTouchesBegan(const engine::TouchSet& touches, engine::Event* event) override;
    void onWorldTouchesEnded(const engine::TouchSet& touches, engine::Event* event) override;
    bool inheritsFrom(const char* typeName) const override;

    // --- Called by the scenario ---
    // No window but a result window opens from now on; an open pause,
    // choose-controls or tip window closes at once.
    void waitForEvent();
    // Records the level (best rating kept), saves, then shows the window.
    void showLevelCompleted(int stars, float timeSpent, int saved);
    void showLevelFailed();
    // The point is accepted and not used.
    void showBlobsMissed(int missing, engine::Point point);
    // True unless the level was lost at the door for lack of blobs.
    void setPlainFailure(bool plain) { plainFailure = plain; }
    bool getPlainFailure() const { return plainFailure; }

    // --- Called by the player input, the tips and the pause key ---
    void showTaps(bool show);
    virtual XBMovicDisplay* getLeftTap() const { return leftTap.get(); }
    virtual XBMovicDisplay* getRightTap() const { return rightTap.get(); }
    // Ignored while another window or tip is open, or the level is ending.
    void showTipWindow(const char* text);
    // The pause button's call-back.
    void pauseClick(XBGameObject* button);
    // The desktop's pause key and the back button: opens the pause window
    // while playing, closes it as "continue" does while it is open, and
    // does nothing otherwise.
    void pauseKey();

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
    engine::Node* getLevelBanner() const;
    engine::Node* getTutorialHint() const;

  private:
    enum class Outcome { Running, Complete, Failed };
    using ButtonHandler = void (XBGameUIController::*)(const std::string& id);

    XBGameUIController() = default;

    const XBHudLayout& layout() const;
    void startOnce();
    void placePauseButton();
    void showLevelBanner();
    void showTutorialHint();
    void showPauseButton(bool show);

    // A window prefab at (x, y), its children's displays moved into its own;
    // none after a log line when the prefab is missing or has no display.
    XBGameObject* openWindow(const char* prefab, float x, float y);
    // Takes the window off the screen now and deletes it with the field's
    // next pass.
    void discard(XBGameObject* window);
    XBButton* windowButton(XBGameObject* window, const char* id) const;
    XBGameObject* windowChild(XBGameObject* window, const char* id) const;
    // The window's button calls handler with its id; a missing one is a log
    // line and the next touch anywhere calls it instead.
    void wire(XBGameObject* window, const char* id, ButtonHandler handler);
    void standIn(const char* id, ButtonHandler handler);

    // The pause window.
    void onPauseButton(const std::string& id);
    void closePauseWindow();
    void onWindowGone(XBGameObject* window);
    void toggleMusic(XBGameObject* icon);
    void toggleFx(XBGameObject* icon);
    void leaveScene();

    // The choose-controls window.
    void showChooseControls();
    void onOptionsDone(XBOptionsController* options);
    void onChooseBack(const std::string& id);
    void hideChooseControls();
    void onChooseWindowGone(XBGameObject* window);

    // The result windows.
    bool mayShowResult() const;
    void dropIn(XBGameObject* window);
    void onLevelFailedWindowClick(const std::string& id);
    // A result-window press acts once: the state leaves the window at once.
    void takeResultClick(int windowState, const std::string& id, void (XBGameUIController::*act)());
    void doFailedClick();
    void recordCompletedLevel(int stars);
    void popIn(XBGameObject* window, const char* child, float delay, void (XBGameUIController::*done)());
    void showResultTexts(XBGameObject* window, float timeSpent, int saved);
    void showStars(XBGameObject* window, int stars);
    void onLevelCompleteWindowClick(const std::string& id);
    void doCompleteClick();
    void goToNextLevel();
    void windowShown();
    void onStarDone();

    // The blobs-missed popup and the tip window.
    void onMissedLabelDone();
    void tipWindowClick(const std::string& id);
    void onTipWindowGone(XBGameObject* window);
    void enablePlayerInput(bool on);

    void makeTapCircles();

    XBGameWorld* world = nullptr;
    engine::Ptr<engine::BitmapLabel> levelLabel;
    engine::Ptr<engine::BitmapLabel> tutorialHint; // The id of the result-window button pressed.
    std::string clickedButton;
    // Not held: objects of the field, valid while they are on screen.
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
    // Set while the window slides out: its buttons act no more.
    bool pauseClosing = false;
    bool chooseClosing = false;
    bool tipClosing = false;
    // Where the open windows rest on screen.
    engine::Point pausePlace, choosePlace;
    std::function<void()> anyTouch;
    bool anyTouchBegan = false;
    Outcome shown = Outcome::Running;
    int shownStars = 0;
};

} // namespace vorn
