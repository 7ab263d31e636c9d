#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ptr.h"
#include "game/ui/XBBlobsMissedPopup.h"
#include "game/ui/XBChooseControlsWindow.h"
#include "game/ui/XBLevelCompleteWindow.h"
#include "game/ui/XBLevelFailedWindow.h"
#include "game/ui/XBPauseWindow.h"
#include "game/ui/XBSteeringHintRow.h"
#include "game/ui/XBTipWindow.h"
#include "game/world/XBHud.h"
#include "vorn/objects/XBScriptClass.h"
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
class XBText;
struct XBHudLayout;

// The script of the in-game interface: the level banner, the tutorial's
// steering hint (it names the input the player uses: key caps, the pad, the
// tap circles or tilting, and follows a switch; a way of steering not yet
// shown in the level is shown again when the player switches to it), the
// blob counter, the pause button, the tap circles, and the windows,
// each a class of its own (pause, choose controls, level complete, level
// failed, tip, blobs-missed popup). The world attaches it to the interface
// prefab ("mac game ui", "mac game iu-ipad") when a level starts. This
// script decides which window may open and what their buttons do.
//
// Only while playing may the pause and choose-controls windows open; only
// while playing or waiting for the result may a result window open, and
// only once per level. A result-window button acts once.
class XBGameUIController : public XBScriptClass<XBGameUIController, XBScriptComponent>, public XBHud {
  public:
    // What getState reports: 6, busy, is the choose-controls window or the
    // scene being left; an open tip keeps 0, playing.
    enum State {
        kPlaying = 0,
        kPaused = 1,
        kCompleteWindow = 2,
        kFailedWindow = 3,
        kWaiting = 5,
        kBusy = 6,
    };

    static XBGameUIController* create();
    // The world's interface script, or none.
    static XBGameUIController* of(const XBGameWorld* world);
    ~XBGameUIController() override;

    // The one-time start: runs once, however often the object is started.
    void onStart() override;
    void firstFrame() override;
    // The pause button, the tap circles, the tutorial hint and the open
    // windows take their places for the new window size.
    void onWindowResized() override;
    void onEnterFrame(float& dt) override;
    // A window without the button that closes it closes on the next touch.
    void onWorldTouchesBegan(const engine::TouchSet& touches, engine::Event* event) override;
    void onWorldTouchesEnded(const engine::TouchSet& touches, engine::Event* event) override;

    // --- Called by the scenario, the player input and the tips (XBHud) ---
    void waitForEvent() override;
    void showLevelCompleted(int stars, float timeSpent, int saved) override;
    void showLevelFailed() override;
    void showBlobsMissed(int missing, engine::Point point) override;
    void setPlainFailure(bool plain) override { plainFailure = plain; }
    bool getPlainFailure() const { return plainFailure; }
    void showTipWindow(const char* text, const char* picture = nullptr) override;
    void showTaps(bool show) override;
    XBMovicDisplay* getLeftTap() const override { return leftTap.get(); }
    XBMovicDisplay* getRightTap() const override { return rightTap.get(); }

    // --- Called by the pause button and key ---
    // The pause button's call-back.
    void pauseClick(XBGameObject* button);
    // The desktop's pause key and the back button: opens the pause window
    // while playing, closes it as "continue" does while it is open, and
    // does nothing otherwise.
    void pauseKey();
    // The back button (Esc, Backspace, the pad's B): as the pause key while
    // playing or paused; the result windows' "menu"; the choose-controls
    // window's "back"; the tip's "continue".
    void backKey();

    // --- Read by tools and tests ---
    int getState() const;
    // The windows open now: "pause", "choose controls", "level complete",
    // "level failed", "blobs missed", "tip".
    std::vector<std::string> openWindows() const;
    // What the interface was last asked to show: "running", "complete" or
    // "failed"; the stars of a completed level, 0 before.
    const char* outcome() const;
    int getStars() const { return shownStars; }
    // The completed run's time in hundredths, and whether it was the level's new best.
    int getShownTime() const { return result.time; }
    bool getNewBest() const { return result.newBest; }
    XBGameObject* getPauseWindow() const { return pause.getWindow(); }
    XBGameObject* getChooseWindow() const { return choose.getWindow(); }
    XBGameObject* getResultWindow() const;
    XBGameObject* getMissedPopup() const { return missed.getWindow(); }
    XBGameObject* getTipWindow() const { return tip.getWindow(); }
    XBText* getBlobsCounter() const { return blobsCounter; }
    engine::Node* getLevelBanner() const;
    // The steering hint's row (its node and the pieces it shows), the
    // tutorial's only.
    engine::Node* getTutorialHint() const;
    const XBSteeringHintRow* getSteeringHint() const { return steeringHint.get(); }

  private:
    // What the interface is doing; every window's own state is its class's.
    enum class Mode { Playing, Paused, ChoosingControls, ReadingTip, Complete, Failed, Waiting, Leaving };
    enum class Outcome { Running, Complete, Failed };

    XBGameUIController() = default;

    const XBHudLayout& layout() const;
    void startOnce();
    void placePauseButton();
    void movePauseButton();
    void placeTapCircles();
    void showLevelBanner();
    void runBannerJourney(double elapsed);
    void replaceLevelBanner();
    void showTutorialHint();
    void followSteering();
    void fadeHintInAndOut(float delay);
    void placeTutorialHint();
    void showPauseButton(bool show);
    void enablePlayerInput(bool on);
    void makeTapCircles();
    std::vector<XBHudWindow*> windows();

    // The pause window's buttons.
    void onPauseButton(const std::string& id);
    void closePauseWindow();
    void onPauseWindowGone();
    // The scene is being replaced: no window acts any more.
    void leaveScene() { mode = Mode::Leaving; }

    void showChooseControls();
    void onChooseControlsBack();

    bool mayShowResult() const;
    // A completed run as recorded: its time and the level's best, in hundredths.
    struct RecordedRun {
        int time;
        int bestTime;
        bool newBest;
    };
    RecordedRun recordCompletedLevel(int stars, float timeSpent);
    // A result-window press acts once, through a delayed call after the
    // button's own touch handling has returned.
    void takeResultClick(Mode window, const std::string& id, void (XBGameUIController::*act)());
    void doFailedClick();
    void doCompleteClick();
    void goToNextLevel();

    void onTipContinue();

    XBGameWorld* world = nullptr;
    Mode mode = Mode::Playing;
    Outcome shown = Outcome::Running;
    int shownStars = 0;
    RecordedRun result{0, -1, false};
    bool plainFailure = true;
    bool startDone = false;

    XBPauseWindow pause;
    XBChooseControlsWindow choose;
    XBLevelCompleteWindow complete;
    XBLevelFailedWindow failed;
    XBTipWindow tip;
    XBBlobsMissedPopup missed;
    // The id of the result-window button pressed.
    std::string clickedButton;

    engine::Ptr<engine::BitmapLabel> levelLabel;
    std::unique_ptr<XBSteeringHintRow> steeringHint;
    // The ways of steering the hint has shown in this level.
    std::vector<XBSteering> hintsShown;
    // Not held: objects of the field, valid while they are on screen.
    XBText* blobsCounter = nullptr;
    XBButton* pauseButton = nullptr;
    int shownCollected = -1;
    engine::Ptr<XBMovicDisplay> leftTap;
    engine::Ptr<XBMovicDisplay> rightTap;
};

} // namespace vorn
