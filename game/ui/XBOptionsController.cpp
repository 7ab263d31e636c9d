/*
 * Connects the buttons of an options window to the settings kept in the shared game manager.
 * onStart looks the buttons up once, sets their frames from the current settings and then attaches
 * the handlers. Each toggle handler changes the manager first and then redraws from it, so the
 * manager remains the single source of what a button shows. Flush is called only from the back
 * handler.
 */
#include "game/ui/XBOptionsController.h"

#include <string>

#include "engine/core/Log.h"
#include "vorn/display/XBMovicDisplay.h"
#include "vorn/manager/XBGameManager.h"
#include "vorn/widgets/XBButton.h"

namespace vorn {

namespace {

// A null window, an unknown id and an object that isn't a button all end in one log line and a
// null result, which the callers here accept.
XBButton* findButton(XBGameObject* window, const char* id) {
    auto* button = window ? dynamic_cast<XBButton*>(window->findSubObject(id)) : nullptr;
    if (!button) engine::log("XBOptionsController: the window has no button %s", id);
    return button;
}

// Ignores a missing button or display, so the refresh methods needn't check what onStart found.
void showFrame(XBButton* button, int frame) {
    if (button && button->getMDisplay()) button->getMDisplay()->gotoAndStop(frame);
}

// One step up, from full round to silent.
int nextVolumeStep(int step) { return step >= XBGameManager::kVolumeSteps ? 0 : step + 1; }

} // namespace

XBOptionsController* XBOptionsController::create() { return engine::autoreleased(new XBOptionsController()); }

XBOptionsController::~XBOptionsController() = default;

void XBOptionsController::onStart() {
    XBScriptComponent::onStart();
    soundButton = findButton(object, "sound");
    controlsButton = findButton(object, "controls");
    ghostsButton = findButton(object, "ghosts");
    musicVolumeButton = findButton(object, "music volume");
    fxVolumeButton = findButton(object, "fx volume");
    XBButton* backButton = findButton(object, "back");
    // The controller shows their state; a press must not flip the frame.
    for (XBButton* toggle : {soundButton, controlsButton, ghostsButton, musicVolumeButton, fxVolumeButton}) {
        // findButton leaves null for a button the window lacks.
        if (!toggle) continue;
        toggle->setMovicAnim(false);
    }
    // The settings may have changed before this window opened, so the frames are set here and not
    // left as the prefab has them.
    showSoundFrame();
    showControlsFrame();
    showGhostsFrame();
    showVolumeFrames();
    if (soundButton) soundButton->setCallback(&XBOptionsController::onSoundBut, this);
    if (controlsButton) controlsButton->setCallback(&XBOptionsController::onTouchBut, this);
    if (ghostsButton) ghostsButton->setCallback(&XBOptionsController::onGhostsBut, this);
    if (musicVolumeButton) musicVolumeButton->setCallback(&XBOptionsController::onMusicVolumeBut, this);
    if (fxVolumeButton) fxVolumeButton->setCallback(&XBOptionsController::onFxVolumeBut, this);
    if (backButton) backButton->setCallback(&XBOptionsController::onBackBut, this);
}

void XBOptionsController::onSoundBut(XBGameObject*) {
    XBGameManager* manager = XBGameManager::sharedGameManager();
    // Music follows the effects flag, whatever the pause window left it at.
    bool mute = !manager->getFxMuted();
    // Both channels get the same value: with effects audible and music muted, the first press
    // mutes both and the second makes both audible.
    manager->muteFx(mute);
    manager->muteBackgroundMusic(mute);
    showSoundFrame();
}

void XBOptionsController::onTouchBut(XBGameObject*) {
    XBGameManager* manager = XBGameManager::sharedGameManager();
    // Swaps 0 and 1; a value other than these becomes 1.
    manager->touchControls = manager->touchControls == 1 ? 0 : 1;
    showControlsFrame();
}

void XBOptionsController::onGhostsBut(XBGameObject*) {
    XBGameManager* manager = XBGameManager::sharedGameManager();
    manager->ghostsShown = !manager->ghostsShown;
    showGhostsFrame();
}

void XBOptionsController::onMusicVolumeBut(XBGameObject*) {
    XBGameManager* manager = XBGameManager::sharedGameManager();
    // The step wraps: at kVolumeSteps the next press gives 0, and from there it climbs by one
    // again.
    manager->setMusicVolumeStep(nextVolumeStep(manager->getMusicVolumeStep()));
    showVolumeFrames();
}

void XBOptionsController::onFxVolumeBut(XBGameObject*) {
    XBGameManager* manager = XBGameManager::sharedGameManager();
    manager->setFxVolumeStep(nextVolumeStep(manager->getFxVolumeStep()));
    showVolumeFrames();
}

void XBOptionsController::onBackBut(XBGameObject*) {
    // Returns before the save as well, so a window without a callback never reaches Flush.
    if (!callback) return;
    // The owner may delete the window, and with it this script, or replace
    // the call-back: both stay alive until the save.
    engine::Ptr<XBOptionsController> self = this;
    Callback running = callback;
    running(this);
    // Comes after the callback, so settings the owner changes there are in place before Flush.
    XBGameManager::sharedGameManager()->Flush();
}

// The step number is itself the frame number, so the button art needs kVolumeSteps + 1 frames.
void XBOptionsController::showVolumeFrames() {
    XBGameManager* manager = XBGameManager::sharedGameManager();
    showFrame(musicVolumeButton, manager->getMusicVolumeStep());
    showFrame(fxVolumeButton, manager->getFxVolumeStep());
}

void XBOptionsController::showSoundFrame() {
    // Reads the effects flag alone; music muted by itself still shows frame 0.
    showFrame(soundButton, XBGameManager::sharedGameManager()->getFxMuted() ? 1 : 0);
}

void XBOptionsController::showControlsFrame() {
    showFrame(controlsButton, XBGameManager::sharedGameManager()->touchControls != 0 ? 1 : 0);
}

void XBOptionsController::showGhostsFrame() {
    // The frame runs opposite to the flag: shown is frame 0, hidden is frame 1.
    showFrame(ghostsButton, XBGameManager::sharedGameManager()->ghostsShown ? 0 : 1);
}

} // namespace vorn
