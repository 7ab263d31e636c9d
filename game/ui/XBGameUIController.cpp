/*
 * Drives the in-game interface as a small state machine. Presses, keys and the scenario's calls
 * are checked against one mode value, and an accepted one changes the mode, pauses or resumes the
 * field, and opens or closes a window held as a member. Window buttons come back as ids through
 * callbacks, which either resume play or set the leaving mode and hand over to XBNavigation. A
 * second value, the outcome, is set once and outlives the mode. The one-time start finds the pause
 * button and the counter that the resize and frame handlers then work on.
 */
#include "game/ui/XBGameUIController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/platform/Director.h"
#include "engine/scene/BitmapLabel.h"
#include "game/ui/XBOptionsController.h"
#include "game/world/XBGameWorld.h"
#include "game/world/XBGhostRace.h"
#include "game/world/XBHudLayout.h"
#include "game/world/XBNavigation.h"
#include "game/world/XBPlayerInput.h"
#include "game/world/XBScenario.h"
#include "game/world/XBSteering.h"
#include "vorn/bridge/XBPlatformBridge.h"
#include "vorn/display/XBMovicDisplay.h"
#include "vorn/manager/XBGameManager.h"
#include "vorn/screen/XBScreen.h"
#include "vorn/widgets/XBButton.h"
#include "vorn/widgets/XBText.h"

namespace vorn {

namespace {

// Fades of the scene moves, seconds.
constexpr float kRestartFade = 0.5f;
constexpr float kNextLevelFade = 0.7f;
constexpr float kMenuFade = 1.5f;
constexpr float kCompleteRestartFade = 1.5f;
constexpr float kAdToLevelSelectFade = 0.1f;
// A result-window press acts through a delayed call, after the button's own
// touch handling has returned.
constexpr float kClickDelay = 0.01f;
// "LEVEL n" rests in the middle, then flies out to the right.
constexpr float kBannerRestSeconds = 1.5f;
constexpr float kBannerFlightSeconds = 3.0f;
constexpr int kBannerJourneyTag = 1;
// Every fifth level from index 1 on is preceded by the advertisement scene.
constexpr int kAdEvery = 5;
// Added to the index before the division by kAdEvery: index 1 gives 5 and index 6 gives 10, both
// multiples of five, while index 0 gives 4 and gets no advertisement.
constexpr int kAdOffset = 4;

engine::Size winSize() { return engine::Director::shared().getWinSize(); }

bool isTablet() { return XBGameManager::sharedGameManager()->isTablet; }

// Null when there is no pack or the pack has no current level, so callers must test the result.
XBLevel* currentLevel() {
    XBLevelPack* pack = XBGameManager::sharedGameManager()->getPack();
    return pack ? pack->getCurrentLevel() : nullptr;
}

// "LEVEL n" is a bitmap-font label on the interface layer.
engine::BitmapLabel* interfaceLabel(XBGameField* field, const std::string& text, engine::Point at) {
    engine::BitmapLabel* label = engine::BitmapLabel::create(text, XBText::kBitmapFont);
    label->setPosition(at);
    field->getScreen()->getTopLayer()->addChild(label);
    return label;
}

} // namespace

XBGameUIController* XBGameUIController::create() { return engine::autoreleased(new XBGameUIController()); }

// Defined here because the header only forward-declares BitmapLabel and XBMovicDisplay, which the
// Ptr members hold; in this file both types are complete.
XBGameUIController::~XBGameUIController() = default;

// Gives null for a missing world and also for a world whose interface script is of another class.
XBGameUIController* XBGameUIController::of(const XBGameWorld* world) {
    return world ? dynamic_cast<XBGameUIController*>(world->getUiController()) : nullptr;
}

const XBHudLayout& XBGameUIController::layout() const { return XBHudLayout::forProfile(isTablet()); }

// --- Start and every frame ---

void XBGameUIController::onStart() {
    XBScriptComponent::onStart();
    if (startDone) return;
    startDone = true;
    startOnce();
}

void XBGameUIController::startOnce() {
    XBPlatformBridge::shared().onLevelStarted();
    // Stays null when the field is not an XBGameWorld. The counter, the player input, the scenario
    // and the ghost race are then skipped by the null tests further down.
    world = dynamic_cast<XBGameWorld*>(field);
    placePauseButton();
    showLevelBanner();
    showTutorialHint();
    object->setDoUpdate(true);
    field->addGlobalListener(this);
    blobsCounter = dynamic_cast<XBText*>(field->findObjectByIDD("blobs counter"));
    if (!blobsCounter) engine::log("XBGameUIController: the interface has no text blobs counter");
    // Differs from a count of zero, so the first frame writes the counter text even before a blob
    // is collected.
    shownCollected = -1;
    mode = Mode::Playing;
}

void XBGameUIController::placePauseButton() {
    pauseButton = dynamic_cast<XBButton*>(field->findObjectByIDD("pause"));
    if (!pauseButton) {
        engine::log("XBGameUIController: the interface has no button pause");
        return;
    }
    pauseButton->setCallback(&XBGameUIController::pauseClick, this);
    movePauseButton();
}

void XBGameUIController::movePauseButton() {
    // Only x follows the window, measured from the right edge: a width of 480 with an inset of 30
    // gives 450.
    if (pauseButton) field->setObjectPositionX("pause", winSize().width - layout().pauseButtonInset);
}

void XBGameUIController::onWindowResized() {
    // Before the start the button has not been looked up and the banner does not exist, and the
    // start itself places them for the size it finds.
    if (!startDone) return;
    movePauseButton();
    placeTapCircles();
    replaceLevelBanner();
    placeTutorialHint();
    for (XBHudWindow* window :
         std::initializer_list<XBHudWindow*>{&pause, &choose, &complete, &failed, &tip, &missed})
        window->relayOut();
}

void XBGameUIController::showLevelBanner() {
    XBLevel* level = currentLevel();
    // The index counts from zero, so index 4 reads "LEVEL 5". Without a current level the banner
    // reads "LEVEL 1".
    std::string text = "LEVEL " + std::to_string(level ? level->index + 1 : 1);
    levelLabel = interfaceLabel(field, text, engine::Point());
    runBannerJourney(0);
}

// Across the window as it is now, from `elapsed` seconds in: after a resize
// the banner goes on from where a level started at the new size has it.
void XBGameUIController::runBannerJourney(double elapsed) {
    // The flight ends half a window and 80 units past the right edge: with a width of 480 the
    // label goes from 240 to 800, at an unchanged height.
    engine::Size win = winSize();
    levelLabel->setPosition(win.width / 2, win.height / 2);
    engine::Action* journey = levelLabel->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kBannerRestSeconds),
         engine::MoveTo::create(kBannerFlightSeconds,
                                engine::Point(win.width + win.width / 2 + 80, win.height / 2)),
         engine::CallFunc::create([this] {
             // The pointer is cleared together with the removal. From then on replaceLevelBanner
             // returns at once and getLevelBanner gives null.
             levelLabel->removeFromParent();
             levelLabel.reset();
         })}));
    // The tag is how replaceLevelBanner finds this sequence again to read how far it has come.
    journey->setTag(kBannerJourneyTag);
    if (elapsed > 0) journey->step(float(elapsed));
}

void XBGameUIController::replaceLevelBanner() {
    if (!levelLabel) return;
    // The elapsed time must be read before stopAllActions drops the sequence. Without that stop,
    // the old flight would go on beside the new one and pull the label to the old target.
    auto* journey = dynamic_cast<engine::ActionInterval*>(levelLabel->getActionByTag(kBannerJourneyTag));
    double elapsed = journey ? journey->getElapsed() : 0;
    levelLabel->stopAllActions();
    runBannerJourney(elapsed);
}

// Shown a moment after the banner, then faded out; it stays, invisible.
void XBGameUIController::showTutorialHint() {
    XBLevel* level = currentLevel();
    // Only the first level of a pack has the hint. Elsewhere steeringHint stays null, which is
    // what followSteering and placeTutorialHint test for.
    if (!level || level->index != 0) return;
    steeringHint = std::make_unique<XBSteeringHintRow>();
    steeringHint->show(currentSteering());
    // Noted as already shown, so that followSteering does not fade the same way of steering in a
    // second time.
    hintsShown.push_back(steeringHint->getShown());
    field->getScreen()->getTopLayer()->addChild(steeringHint->getNode());
    placeTutorialHint();
    fadeHintInAndOut(2.5f);
}

// Restarts the fade from invisible. With a delay of 2.5 the row begins to appear at 2.5 seconds,
// is full at 2.8, starts to fade at 5.3 and is gone at 5.6.
void XBGameUIController::fadeHintInAndOut(float delay) {
    engine::Node* row = steeringHint->getNode();
    row->stopAllActions();
    row->setOpacity(0);
    row->runAction(
        engine::Sequence::create({engine::DelayTime::create(delay), engine::FadeIn::create(0.3f),
                                  engine::DelayTime::create(2.5f), engine::FadeOut::create(0.3f)}));
}

// Centred at the foot, between the tap circles (the space they leave on
// both sides) however narrow the window.
void XBGameUIController::placeTutorialHint() {
    if (!steeringHint) return;
    const XBHudLayout& l = layout();
    float width = winSize().width;
    steeringHint->getNode()->setPosition(width / 2, l.hintY);
    // Each tap circle is centred one inset from its edge and so is given two insets of room. With
    // a width of 480 and an inset of 40, the row gets 320, from 80 to 400.
    steeringHint->fitWithin(width - 4 * l.tapInset);
}

// The player switched input, or the controls: the hint names the new way at
// once, and one not yet shown in this level fades in again while playing.
void XBGameUIController::followSteering() {
    if (!steeringHint) return;
    XBSteering now = currentSteering();
    // Runs in each frame, so the usual case of no change must end here, before the row is rebuilt
    // and placed.
    if (now == steeringHint->getShown()) return;
    steeringHint->show(now);
    placeTutorialHint();
    bool fresh = std::find(hintsShown.begin(), hintsShown.end(), now) == hintsShown.end();
    // A fade already running carries on with the new content. The new way is not noted as shown on
    // this early return, so a later switch back to it can still fade the row in.
    if (!fresh || mode != Mode::Playing || steeringHint->getNode()->numberOfRunningActions() > 0) return;
    hintsShown.push_back(now);
    fadeHintInAndOut(0);
}

void XBGameUIController::firstFrame() {
    XBScriptComponent::firstFrame();
    if (blobsCounter)
        blobsCounter->setColor(XBHudLayout::kCounterColor.r, XBHudLayout::kCounterColor.g,
                               XBHudLayout::kCounterColor.b);
}

void XBGameUIController::onEnterFrame(float& dt) {
    XBScriptComponent::onEnterFrame(dt);
    followSteering();
    if (!world || !blobsCounter) return;
    int collected = world->getBlobsCollected();
    // The text is set only when the count changes, for example to "3/12", and not in each frame. A
    // change of the total alone does not refresh it.
    if (collected == shownCollected) return;
    shownCollected = collected;
    blobsCounter->setText(std::to_string(collected) + "/" + std::to_string(world->getTotalBlobs()));
}

engine::Node* XBGameUIController::getLevelBanner() const { return levelLabel.get(); }

engine::Node* XBGameUIController::getTutorialHint() const {
    return steeringHint ? steeringHint->getNode() : nullptr;
}

void XBGameUIController::showPauseButton(bool show) {
    // Only the display is hidden and the button object stays. Whether a press or key may pause is
    // decided by the mode test in pauseClick.
    if (pauseButton && pauseButton->getMDisplay()) pauseButton->getMDisplay()->setVisible(show);
}

void XBGameUIController::enablePlayerInput(bool on) {
    if (XBPlayerInput* input = world ? world->getPlayerInput() : nullptr) input->setEnabled(on);
}

int XBGameUIController::getState() const {
    switch (mode) {
    case Mode::Playing:
    case Mode::ReadingTip:
        return kPlaying;
    case Mode::Paused:
        return kPaused;
    case Mode::Complete:
        return kCompleteWindow;
    case Mode::Failed:
        return kFailedWindow;
    case Mode::Waiting:
        return kWaiting;
    case Mode::ChoosingControls:
    case Mode::Leaving:
        return kBusy;
    }
    // The switch names each Mode and has no default, so a compiler can warn when a new mode is
    // added without a state. This return covers the path after the switch.
    return kBusy;
}

// --- Windows ---

std::vector<XBHudWindow*> XBGameUIController::windows() {
    return {&pause, &choose, &complete, &failed, &tip, &missed};
}

void XBGameUIController::onWorldTouchesBegan(const engine::TouchSet&, engine::Event*) {
    for (XBHudWindow* window : windows())
        window->touchBegan();
}

void XBGameUIController::onWorldTouchesEnded(const engine::TouchSet&, engine::Event*) {
    for (XBHudWindow* window : windows())
        window->touchEnded();
}

// --- Pause window ---

void XBGameUIController::pauseClick(XBGameObject*) {
    // A window still sliding out, or a tip, keeps the pause window shut.
    if (mode != Mode::Playing || pause.isOpen() || tip.isOpen()) return;
    // If the window does not open, nothing else has been touched yet: the button stays visible,
    // the field keeps running and the mode stays Playing.
    if (!pause.open(field, [this](const std::string& id) { onPauseButton(id); })) return;
    showPauseButton(false);
    field->pause(true);
    mode = Mode::Paused;
    field->playEffect("popup_window");
}

void XBGameUIController::pauseKey() {
    if (mode == Mode::Playing) {
        pauseClick(nullptr);
    } else if (mode == Mode::Paused) {
        onPauseButton("continue");
    }
}

void XBGameUIController::backKey() {
    switch (mode) {
    case Mode::Failed:
        takeResultClick(Mode::Failed, "menu", &XBGameUIController::doFailedClick);
        return;
    case Mode::Complete:
        takeResultClick(Mode::Complete, "menu", &XBGameUIController::doCompleteClick);
        return;
    case Mode::ChoosingControls:
        // Through the window's own "back", which also saves the choice.
        if (XBGameObject* window = choose.getWindow())
            if (auto* options = window->componentByClass<XBOptionsController>()) options->onBackBut(nullptr);
        return;
    case Mode::ReadingTip:
        onTipContinue();
        return;
    // Covers Playing and Paused, which pauseKey toggles, and also Waiting and Leaving, for which
    // pauseKey does nothing.
    default:
        pauseKey();
        return;
    }
}

void XBGameUIController::onPauseButton(const std::string& id) {
    // closePauseWindow sets the mode to Playing before the window has gone, so a second press
    // during the slide out is dropped here.
    if (mode != Mode::Paused) return;
    if (id == "continue") {
        closePauseWindow();
    } else if (id == "options") {
        // The close has to come first because showChooseControls accepts only the Playing mode.
        // The field is resumed and then paused again within the same call.
        closePauseWindow();
        showChooseControls();
    } else if (id == "reset") {
        // Leaving is set before the fade starts, so further presses and keys find a mode in which
        // they do nothing.
        leaveScene();
        XBNavigation::current().restartLevel(kRestartFade);
    } else if (id == "menu") {
        leaveScene();
        XBNavigation::current().levelSelect(kMenuFade);
    } else if (id == "music icon") {
        pause.toggleMusic();
    } else if (id == "fx icon") {
        pause.toggleFx();
    } else if (id == "home") {
        leaveScene();
        XBNavigation::current().mainMenu(kMenuFade);
    }
}

void XBGameUIController::closePauseWindow() {
    // Play resumes at once, while the window is still sliding out. The pause button comes back
    // only when the slide has ended, through onPauseWindowGone.
    mode = Mode::Playing;
    field->pause(false);
    pause.close([this] { onPauseWindowGone(); });
}

void XBGameUIController::onPauseWindowGone() {
    // By the end of the slide the choose-controls or a result window may have taken over, and the
    // button must then stay hidden.
    if (mode == Mode::Playing) showPauseButton(true);
}

// --- Choose-controls window ---

void XBGameUIController::showChooseControls() {
    if (mode != Mode::Playing) return;
    field->pause(true);
    mode = Mode::ChoosingControls;
    // The field is paused and the mode set before the attempt, so a window that does not open has
    // both undone and play goes on.
    if (choose.open(field, [this] { onChooseControlsBack(); })) return;
    field->pause(false);
    mode = Mode::Playing;
}

void XBGameUIController::onChooseControlsBack() {
    field->pause(false);
    choose.close();
    mode = Mode::Playing;
    // The pause window, when still sliding out, gives the button back itself.
    if (!pause.isOpen()) showPauseButton(true);
    // The scenario is told after each return from the window, whether or not the choice changed;
    // the flag is true when touchControls is 0.
    if (XBScenario* scenario = world ? world->getScenario() : nullptr)
        scenario->onChooseControls(XBGameManager::sharedGameManager()->touchControls == 0);
}

// --- Result windows ---

void XBGameUIController::waitForEvent() {
    // Leaving the scene or a result window already open keeps its mode.
    bool interrupted = mode == Mode::Playing || mode == Mode::Paused || mode == Mode::ChoosingControls ||
                       mode == Mode::ReadingTip;
    // Both flags are taken before the discards, because afterwards the windows no longer tell what
    // was open.
    bool hadTip = tip.isOpen();
    bool closed = pause.isOpen() || choose.isOpen() || tip.isOpen();
    for (XBHudWindow* window : {static_cast<XBHudWindow*>(&pause), static_cast<XBHudWindow*>(&choose),
                                static_cast<XBHudWindow*>(&tip)})
        window->discard();
    // With none of the three windows open, the field's pause and the button are left as they are.
    if (closed) {
        field->pause(false);
        showPauseButton(true);
    }
    if (hadTip) enablePlayerInput(true);
    if (interrupted) mode = Mode::Waiting;
}

bool XBGameUIController::mayShowResult() const {
    // The outcome never goes back to Running, which limits a level to one result. A call made
    // while paused or choosing controls is dropped, not kept for later; waitForEvent turns those
    // modes into Waiting, where a result is accepted.
    return shown == Outcome::Running &&
           (mode == Mode::Playing || mode == Mode::ReadingTip || mode == Mode::Waiting);
}

void XBGameUIController::showLevelFailed() {
    if (!mayShowResult()) return;
    showPauseButton(false);
    mode = Mode::Failed;
    shown = Outcome::Failed;
    failed.open(field, plainFailure, [this](const std::string& id) {
        takeResultClick(Mode::Failed, id, &XBGameUIController::doFailedClick);
    });
}

void XBGameUIController::takeResultClick(Mode window, const std::string& id,
                                         void (XBGameUIController::*act)()) {
    // The first press moves the mode on to Leaving through leaveScene, so a second press, or the
    // back key within the delay, fails this test.
    if (mode != window) return;
    // The delayed method takes no arguments, so the id waits in this member until it runs.
    clickedButton = id;
    leaveScene();
    field->executeWithDelay(act, this, kClickDelay);
}

void XBGameUIController::doFailedClick() {
    if (clickedButton == "retry") {
        XBNavigation::current().restartLevel(kRestartFade);
        field->pause(true);
    } else if (clickedButton == "menu") {
        field->pause(true);
        XBNavigation::current().adSceneBeforeLevelSelect(kAdToLevelSelectFade);
    }
}

void XBGameUIController::showLevelCompleted(int stars, float timeSpent, int saved) {
    if (!mayShowResult()) return;
    showPauseButton(false);
    // Recording comes before the window opens because the window is given the best time and the
    // new-best flag that it yields.
    result = recordCompletedLevel(stars, timeSpent);
    mode = Mode::Complete;
    shown = Outcome::Complete;
    shownStars = stars;
    complete.open(field, {stars, timeSpent, saved, result.bestTime, result.newBest},
                  [this](const std::string& id) {
                      takeResultClick(Mode::Complete, id, &XBGameUIController::doCompleteClick);
                  });
}

XBGameUIController::RecordedRun XBGameUIController::recordCompletedLevel(int stars, float timeSpent) {
    XBGameManager* manager = XBGameManager::sharedGameManager();
    XBLevelPack* pack = manager->getPack();
    XBLevel* level = pack ? pack->getCurrentLevel() : nullptr;
    // Seconds are rounded to whole hundredths, so 12.34 becomes 1234. The best time stays -1 when
    // there is no level or no ghost race.
    RecordedRun run{static_cast<int>(std::lround(timeSpent * 100.0f)), -1, false};
    if (!level) {
        engine::log("XBGameUIController: no current level to record");
        return run;
    }
    // The rating is recorded for any completed run, with or without a race; only the time depends
    // on one.
    level->recordRating(stars);
    // Times count for runs of the level itself, which race; a new best leaves its path as the ghost.
    if (XBGhostRace* race = world ? world->getGhostRace() : nullptr) {
        run.newBest = level->recordTime(run.time);
        run.bestTime = level->getBestTime();
        if (run.newBest) race->saveBest(run.time);
    }
    pack->completeLevel(level);
    // Flush comes last, once the rating, the time and the completion are all set.
    manager->Flush();
    return run;
}

void XBGameUIController::doCompleteClick() {
    if (clickedButton == "next") {
        goToNextLevel();
    } else if (clickedButton == "reset") {
        field->pause(true);
        XBNavigation::current().restartLevel(kCompleteRestartFade);
    } else if (clickedButton == "menu") {
        field->pause(true);
        XBNavigation::current().adSceneBeforeLevelSelect(kAdToLevelSelectFade);
    }
}

void XBGameUIController::goToNextLevel() {
    XBLevelPack* pack = XBGameManager::sharedGameManager()->getPack();
    XBLevel* level = pack ? pack->getCurrentLevel() : nullptr;
    if (!level) return;
    int next = level->index + 1;
    // After the last level the pack starts over: with 20 levels, index 19 leads to 20, which
    // becomes 0.
    if (next >= static_cast<int>(pack->count())) next = 0;
    // The pack is moved on before any scene change, which is why restartLevel can serve for the
    // next level too.
    pack->setCurLevel(next);
    field->pause(true);
    if ((next + kAdOffset) % kAdEvery == 0) {
        XBNavigation::current().adSceneBeforeLevel(kNextLevelFade);
    } else {
        XBNavigation::current().restartLevel(kNextLevelFade);
    }
}

// --- Blobs-missed popup and tip window ---

void XBGameUIController::showBlobsMissed(int missing, engine::Point) {
    // A call while the popup is still up is ignored, so the count shown stays that of the first
    // call. The mode and the field's pause are not affected, and the point is unused.
    if (!missed.isOpen()) missed.open(field, missing);
}

void XBGameUIController::showTipWindow(const char* text, const char* picture) {
    // The mode alone is not enough: it is already Playing while the pause or choose-controls
    // window is still sliding out.
    if (mode != Mode::Playing || pause.isOpen() || choose.isOpen() || tip.isOpen()) return;
    if (!tip.open(field, text, picture, [this] { onTipContinue(); })) return;
    showPauseButton(false);
    field->pause(true);
    mode = Mode::ReadingTip;
    // Input switched off here is switched on again by onTipContinue, or by waitForEvent when it
    // discards an open tip.
    enablePlayerInput(false);
}

void XBGameUIController::onTipContinue() {
    // A result window opened over the tip keeps its mode.
    if (mode == Mode::ReadingTip) mode = Mode::Playing;
    enablePlayerInput(true);
    showPauseButton(true);
    field->pause(false);
}

// --- Tap circles ---

void XBGameUIController::makeTapCircles() {
    const XBHudLayout& l = layout();
    // Made on the first call of showTaps and held by the Ptr members, so the circles survive being
    // taken off the layer and are reused.
    leftTap = XBMovicDisplay::create();
    leftTap->setMainDisplay(l.tapCircle, false);
    rightTap = XBMovicDisplay::create();
    rightTap->setMainDisplay(l.tapCircle, false);
    placeTapCircles();
}

void XBGameUIController::placeTapCircles() {
    const XBHudLayout& l = layout();
    if (leftTap) leftTap->setPosition(l.tapInset, l.tapInset);
    // Mirrors the left circle: with a width of 480 and an inset of 40 the centres lie at 40 and
    // 440.
    if (rightTap) rightTap->setPosition(winSize().width - l.tapInset, l.tapInset);
}

void XBGameUIController::showTaps(bool show) {
    if (!rightTap) makeTapCircles();
    engine::Layer* top = field->getScreen()->getTopLayer();
    // The two circles are made, added and removed together, so the right one's parent answers for
    // both, and repeated calls with the same value change nothing.
    if (show && !rightTap->getParent()) {
        top->addChild(rightTap.get());
        top->addChild(leftTap.get());
    } else if (!show && rightTap->getParent()) {
        rightTap->removeFromParent();
        leftTap->removeFromParent();
    }
}

// --- For tools ---

std::vector<std::string> XBGameUIController::openWindows() const {
    // The names come in this fixed order, not in the order in which the windows were opened.
    std::vector<std::string> open;
    if (pause.isOpen()) open.push_back("pause");
    if (choose.isOpen()) open.push_back("choose controls");
    if (complete.isOpen()) open.push_back("level complete");
    if (failed.isOpen()) open.push_back("level failed");
    if (missed.isOpen()) open.push_back("blobs missed");
    if (tip.isOpen()) open.push_back("tip");
    return open;
}

XBGameObject* XBGameUIController::getResultWindow() const {
    // With neither result window open, the answer is whatever the failed window holds.
    return complete.isOpen() ? complete.getWindow() : failed.getWindow();
}

const char* XBGameUIController::outcome() const {
    // Read from the outcome and not from the mode, so the answer stays the same after a button
    // press has set the mode to Leaving.
    switch (shown) {
    case Outcome::Complete:
        return "complete";
    case Outcome::Failed:
        return "failed";
    default:
        return "running";
    }
}

} // namespace vorn
