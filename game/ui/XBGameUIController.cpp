#include "game/ui/XBGameUIController.h"

#include <cstring>
#include <string>
#include <typeinfo>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/platform/Director.h"
#include "engine/scene/BitmapLabel.h"
#include "game/ui/XBHudLayout.h"
#include "game/ui/XBOptionsController.h"
#include "game/world/XBGameWorld.h"
#include "game/world/XBNavigation.h"
#include "game/world/XBPlayerInput.h"
#include "game/world/XBScenario.h"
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
// Every fifth level from index 1 on is preceded by the advertisement scene.
constexpr int kAdEvery = 5;
constexpr int kAdOffset = 4;

constexpr std::uint8_t kIconOff = 122;
const engine::Color3B kCounterColor{255, 255, 102};

engine::Size winSize() { return engine::Director::shared().getWinSize(); }

std::string idOf(const XBGameObject* object) {
    return object && object->getIdd() ? object->getIdd()->str() : "";
}

bool isTablet() { return XBGameManager::sharedGameManager()->isTablet; }

XBLevel* currentLevel() {
    XBLevelPack* pack = XBGameManager::sharedGameManager()->getPack();
    return pack ? pack->getCurrentLevel() : nullptr;
}

// "LEVEL n" and the hint are bitmap-font labels on the interface layer.
engine::BitmapLabel* interfaceLabel(XBGameField* field, const std::string& text, engine::Point at) {
    engine::BitmapLabel* label = engine::BitmapLabel::create(text, XBText::kBitmapFont);
    label->setPosition(at);
    field->getScreen()->getTopLayer()->addChild(label);
    return label;
}

// Minutes and whole seconds, without leading zeros: 125.7 s is "2:5".
std::string timeText(float timeSpent) {
    int minutes = static_cast<int>(timeSpent / 60);
    int seconds = static_cast<int>(timeSpent - 60.0f * static_cast<float>(minutes));
    return "Time Spent - " + std::to_string(minutes) + ":" + std::to_string(seconds);
}

} // namespace

XBGameUIController* XBGameUIController::create() { return engine::autoreleased(new XBGameUIController()); }

XBGameUIController::~XBGameUIController() = default;

bool XBGameUIController::inheritsFrom(const char* typeName) const {
    return (typeName && typeid(XBGameUIController).name() == std::string(typeName)) ||
           XBScriptComponent::inheritsFrom(typeName);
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
    world = dynamic_cast<XBGameWorld*>(field);
    missedPopup = nullptr;
    placePauseButton();
    showLevelBanner();
    showTutorialHint();
    object->setDoUpdate(true);
    field->addGlobalListener(this);
    blobsCounter = dynamic_cast<XBText*>(field->findObjectByIDD("blobs counter"));
    if (!blobsCounter) engine::log("XBGameUIController: the interface has no text blobs counter");
    shownCollected = -1;
    state = kPlaying;
}

void XBGameUIController::placePauseButton() {
    pauseButton = dynamic_cast<XBButton*>(field->findObjectByIDD("pause"));
    if (!pauseButton) {
        engine::log("XBGameUIController: the interface has no button pause");
        return;
    }
    pauseButton->setCallback(&XBGameUIController::pauseClick, this);
    field->setObjectPositionX("pause", winSize().width - layout().pauseButtonInset);
}

void XBGameUIController::showLevelBanner() {
    XBLevel* level = currentLevel();
    engine::Size win = winSize();
    std::string text = "LEVEL " + std::to_string(level ? level->index + 1 : 1);
    levelLabel = interfaceLabel(field, text, engine::Point(win.width / 2, win.height / 2));
    levelLabel->runAction(engine::Sequence::create(
        {engine::DelayTime::create(1.5f),
         engine::MoveTo::create(3.0f, engine::Point(win.width + win.width / 2 + 80, win.height / 2)),
         engine::CallFunc::create([this] {
             levelLabel->removeFromParent();
             levelLabel.reset();
         })}));
}

void XBGameUIController::showTutorialHint() {
    XBLevel* level = currentLevel();
    if (!level || level->index != 0) return;
    tutorialHint =
        interfaceLabel(field, "Tap circles to move", engine::Point(winSize().width / 2, layout().hintY));
    tutorialHint->setOpacity(0);
    tutorialHint->runAction(
        engine::Sequence::create({engine::DelayTime::create(2.5f), engine::FadeIn::create(0.3f),
                                  engine::DelayTime::create(2.5f), engine::FadeOut::create(0.3f)}));
}

void XBGameUIController::firstFrame() {
    XBScriptComponent::firstFrame();
    if (blobsCounter) blobsCounter->setColor(kCounterColor.r, kCounterColor.g, kCounterColor.b);
}

void XBGameUIController::onEnterFrame(float& dt) {
    XBScriptComponent::onEnterFrame(dt);
    if (!world || !blobsCounter) return;
    int collected = world->getBlobsCollected();
    if (collected == shownCollected) return;
    shownCollected = collected;
    blobsCounter->setText(std::to_string(collected) + "/" + std::to_string(world->getTotalBlobs()));
}

engine::Node* XBGameUIController::getLevelBanner() const { return levelLabel.get(); }

engine::Node* XBGameUIController::getTutorialHint() const { return tutorialHint.get(); }

void XBGameUIController::showPauseButton(bool show) {
    if (pauseButton && pauseButton->getMDisplay()) pauseButton->getMDisplay()->setVisible(show);
}

// --- Windows ---

XBGameObject* XBGameUIController::openWindow(const char* prefab, float x, float y) {
    XBGameObject* window = field->createPrefabByName(prefab, x, y);
    if (!window) return nullptr;
    if (!window->getMDisplay()) {
        engine::log("XBGameUIController: window %s has no display", prefab);
        discard(window);
        return nullptr;
    }
    window->addChildrenDisplaysToParent();
    return window;
}

void XBGameUIController::discard(XBGameObject* window) {
    if (!window) return;
    // Off its node, its actions stop: no exit call-back comes any more.
    if (XBMovicDisplay* display = window->getMDisplay()) display->removeFromParent();
    window->doDelete();
}

XBGameObject* XBGameUIController::windowChild(XBGameObject* window, const char* id) const {
    XBGameObject* child = window->findSubObject(id);
    if (!child)
        engine::log("XBGameUIController: window %s has no %s",
                    window->getUid() ? window->getUid()->getCString() : "", id);
    return child;
}

XBButton* XBGameUIController::windowButton(XBGameObject* window, const char* id) const {
    auto* button = dynamic_cast<XBButton*>(windowChild(window, id));
    if (!button && window->findSubObject(id)) engine::log("XBGameUIController: %s is not a button", id);
    return button;
}

void XBGameUIController::wire(XBGameObject* window, const char* id, ButtonHandler handler) {
    std::string name = id;
    if (XBButton* button = windowButton(window, id)) {
        button->setCallback([this, handler, name](XBGameObject*) { (this->*handler)(name); });
        return;
    }
    standIn(id, handler);
}

void XBGameUIController::standIn(const char* id, ButtonHandler handler) {
    // The next touch anywhere stands in for the missing button, so the
    // window still closes.
    std::string name = id;
    anyTouch = [this, handler, name] { (this->*handler)(name); };
    anyTouchBegan = false;
}

void XBGameUIController::onWorldTouchesBegan(const engine::TouchSet&, engine::Event*) {
    if (anyTouch) anyTouchBegan = true;
}

void XBGameUIController::onWorldTouchesEnded(const engine::TouchSet&, engine::Event*) {
    // Only a touch that began after the window opened.
    if (!anyTouch || !anyTouchBegan) return;
    std::function<void()> standIn = std::move(anyTouch);
    anyTouch = nullptr;
    standIn();
}

void XBGameUIController::onChooseBack(const std::string&) { onOptionsDone(nullptr); }

// --- Pause window ---

void XBGameUIController::pauseClick(XBGameObject*) {
    // A window still sliding out, or a tip, keeps the pause window shut.
    if (state != kPlaying || pauseWindow || tipWindow) return;
    const XBHudLayout& l = layout();
    XBGameObject* window = openWindow(l.pauseWindow, (winSize().width - l.pauseWidth) / 2, l.pauseY);
    if (!window) return;
    showPauseButton(false);
    field->pause(true);
    state = kPaused;
    pauseWindow = window;
    pauseClosing = false;
    XBMovicDisplay* display = window->getMDisplay();
    pausePlace = display->getPosition();
    display->setPosition(l.pauseOffX, pausePlace.y);
    display->runAction(engine::Sequence::create(
        {engine::MoveTo::create(0.4f, engine::Point(pausePlace.x - 150, pausePlace.y)),
         engine::EaseElasticOut::create(engine::MoveTo::create(1.0f, pausePlace), 0.6f)}));
    for (XBGameObject* child : window->getChidren()) {
        auto* button = dynamic_cast<XBButton*>(child);
        if (button && child->getTag() && child->getTag()->str() == "button")
            button->setCallback([this](XBGameObject* pressed) { onPauseButton(idOf(pressed)); });
    }
    if (!window->findSubObject("continue")) wire(window, "continue", &XBGameUIController::onPauseButton);
    field->playEffect("popup_window");
}

void XBGameUIController::pauseKey() {
    if (state == kPlaying) {
        pauseClick(nullptr);
    } else if (state == kPaused) {
        onPauseButton("continue");
    }
}

void XBGameUIController::onPauseButton(const std::string& id) {
    if (state != kPaused || pauseClosing) return;
    if (id == "continue") {
        closePauseWindow();
    } else if (id == "options") {
        closePauseWindow();
        showChooseControls();
    } else if (id == "reset") {
        leaveScene();
        XBNavigation::current().restartLevel(kRestartFade);
    } else if (id == "menu") {
        leaveScene();
        XBNavigation::current().levelSelect(kMenuFade);
    } else if (id == "music icon") {
        toggleMusic(pauseWindow->findSubObject("music icon"));
    } else if (id == "fx icon") {
        toggleFx(pauseWindow->findSubObject("fx icon"));
    } else if (id == "home") {
        leaveScene();
        XBNavigation::current().mainMenu(kMenuFade);
    }
}

void XBGameUIController::closePauseWindow() {
    state = kPlaying;
    pauseClosing = true;
    field->pause(false);
    XBGameObject* window = pauseWindow;
    window->getMDisplay()->runAction(engine::Sequence::create(
        {engine::MoveTo::create(1.0f, engine::Point(layout().pauseOffX, pausePlace.y)),
         engine::CallFunc::create([this, window] { onWindowGone(window); })}));
}

void XBGameUIController::onWindowGone(XBGameObject* window) {
    discard(window);
    if (window != pauseWindow) return;
    pauseWindow = nullptr;
    pauseClosing = false;
    if (state == kPlaying) showPauseButton(true);
}

// Each icon shows its channel's state by its opacity, from the first press on.
void XBGameUIController::toggleMusic(XBGameObject* icon) {
    XBGameManager* manager = XBGameManager::sharedGameManager();
    if (icon->getMDisplay()) icon->getMDisplay()->setOpacity(manager->getBgMuted() ? 255 : kIconOff);
    manager->muteBackgroundMusic(!manager->getBgMuted());
}

void XBGameUIController::toggleFx(XBGameObject* icon) {
    XBGameManager* manager = XBGameManager::sharedGameManager();
    if (icon->getMDisplay()) icon->getMDisplay()->setOpacity(manager->getFxMuted() ? 255 : kIconOff);
    manager->muteFx(!manager->getFxMuted());
}

// The scene is being replaced: no window acts any more.
void XBGameUIController::leaveScene() { state = kBusy; }

// --- Choose-controls window ---

void XBGameUIController::showChooseControls() {
    if (state != kPlaying) return;
    const XBHudLayout& l = layout();
    state = kChoosing;
    field->pause(true);
    state = kBusy;
    XBGameObject* window = openWindow(l.chooseWindow, (winSize().width - l.chooseWidth) / 2, 0);
    if (!window) {
        field->pause(false);
        state = kPlaying;
        return;
    }
    chooseWindow = window;
    chooseClosing = false;
    XBMovicDisplay* display = window->getMDisplay();
    choosePlace = display->getPosition();
    display->setPosition(winSize().width + l.chooseEnterFromRight, choosePlace.y);
    display->runAction(engine::MoveTo::create(
        1.0f, choosePlace)); // The options scene attaches the controller to the same prefab; a
    // window that does not bring one gets it here.
    auto* options = window->componentBySimilarClass<XBOptionsController>();
    if (!options)
        options = static_cast<XBOptionsController*>(window->createScript2(XBOptionsController::create()));
    options->setCallback(&XBGameUIController::onOptionsDone, this);
    // The controller has said that "back" is missing.
    if (!dynamic_cast<XBButton*>(window->findSubObject("back")))
        standIn("back", &XBGameUIController::onChooseBack);
}

void XBGameUIController::onOptionsDone(XBOptionsController*) {
    if (!chooseWindow || chooseClosing) return;
    hideChooseControls();
    if (XBScenario* scenario = world ? world->getScenario() : nullptr)
        scenario->onChooseControls(XBGameManager::sharedGameManager()->touchControls == 0);
}

void XBGameUIController::hideChooseControls() {
    if (!chooseWindow || chooseClosing) return;
    chooseClosing = true;
    field->pause(false);
    XBGameObject* window = chooseWindow;
    window->getMDisplay()->runAction(engine::Sequence::create(
        {engine::MoveTo::create(1.0f, engine::Point(layout().chooseHideX, choosePlace.y)),
         engine::CallFunc::create([this, window] { onChooseWindowGone(window); })}));
    state = kPlaying;
    // The pause window, when still sliding out, gives the button back itself.
    if (!pauseWindow) showPauseButton(true);
}

void XBGameUIController::onChooseWindowGone(XBGameObject* window) {
    discard(window);
    if (window != chooseWindow) return;
    chooseWindow = nullptr;
    chooseClosing = false;
}

// --- Result windows ---

void XBGameUIController::waitForEvent() {
    // A choose-controls window makes the state busy too; leaving the scene
    // (busy without it) or a result window already open keeps its state.
    bool interrupted = state == kPlaying || state == kPaused || (state == kBusy && chooseWindow);
    bool hadTip = tipWindow;
    bool closed = pauseWindow || chooseWindow || tipWindow;
    for (XBGameObject** window : {&pauseWindow, &chooseWindow, &tipWindow}) {
        discard(*window);
        *window = nullptr;
    }
    pauseClosing = chooseClosing = tipClosing = false;
    anyTouch = nullptr;
    if (closed) {
        field->pause(false);
        showPauseButton(true);
    }
    if (hadTip) enablePlayerInput(true);
    if (interrupted) state = kWaiting;
}

bool XBGameUIController::mayShowResult() const {
    return shown == Outcome::Running && (state == kPlaying || state == kWaiting);
}

void XBGameUIController::dropIn(XBGameObject* window) {
    XBMovicDisplay* display = window->getMDisplay();
    engine::Point place = display->getPosition();
    display->setPosition(place.x, winSize().height + layout().resultDrop);
    display->runAction(engine::Sequence::create(
        {engine::MoveTo::create(1.7f, engine::Point(place.x, place.y - 150)),
         engine::EaseElasticOut::create(engine::MoveTo::create(1.3f, place), 0.6f)}));
}

void XBGameUIController::showLevelFailed() {
    if (!mayShowResult()) return;
    showPauseButton(false);
    state = kFailedWindow;
    shown = Outcome::Failed;
    const XBHudLayout& l = layout();
    XBGameObject* window = openWindow(l.failedWindow, (winSize().width - l.resultWidth) / 2, l.resultY);
    resultWindow = window;
    if (!window) return;
    wire(window, "retry", &XBGameUIController::onLevelFailedWindowClick);
    dropIn(window);
    if (!plainFailure) return;
    XBGameObject* text2 = windowChild(window, "text2");
    if (text2 && text2->getMDisplay()) text2->getMDisplay()->setVisible(false);
}

void XBGameUIController::onLevelFailedWindowClick(const std::string& id) {
    takeResultClick(kFailedWindow, id, &XBGameUIController::doFailedClick);
}

void XBGameUIController::takeResultClick(int windowState, const std::string& id,
                                         void (XBGameUIController::*act)()) {
    if (state != windowState) return;
    clickedButton = id;
    leaveScene();
    field->executeWithDelay(act, this, kClickDelay);
}

void XBGameUIController::doFailedClick() {
    if (clickedButton != "retry") return;
    XBNavigation::current().restartLevel(kRestartFade);
    field->pause(true);
}

void XBGameUIController::showLevelCompleted(int stars, float timeSpent, int saved) {
    if (!mayShowResult()) return;
    showPauseButton(false);
    recordCompletedLevel(stars);
    state = kCompleteWindow;
    shown = Outcome::Complete;
    shownStars = stars;
    const XBHudLayout& l = layout();
    XBGameObject* window = openWindow(l.completeWindow, (winSize().width - l.resultWidth) / 2, l.resultY);
    resultWindow = window;
    if (!window) return;
    for (const char* id : {"next", "reset", "menu"})
        wire(window, id, &XBGameUIController::onLevelCompleteWindowClick);
    XBMovicDisplay* display = window->getMDisplay();
    engine::Point place = display->getPosition();
    display->setPosition(place.x - 1000, place.y);
    display->runAction(engine::EaseExponentialOut::create(engine::MoveTo::create(1.0f, place)));
    showResultTexts(window, timeSpent, saved);
    showStars(window, stars);
    field->playEffect("popup_window");
}

void XBGameUIController::recordCompletedLevel(int stars) {
    XBGameManager* manager = XBGameManager::sharedGameManager();
    XBLevelPack* pack = manager->getPack();
    XBLevel* level = pack ? pack->getCurrentLevel() : nullptr;
    if (!level) {
        engine::log("XBGameUIController: no current level to record");
        return;
    }
    level->recordRating(stars);
    pack->completeLevel(level);
    manager->Flush();
}

void XBGameUIController::popIn(XBGameObject* window, const char* child, float delay,
                               void (XBGameUIController::*done)()) {
    XBGameObject* item = windowChild(window, child);
    XBMovicDisplay* display = item ? item->getMDisplay() : nullptr;
    if (!display) return;
    display->setScale(0);
    std::vector<engine::FiniteTimeAction*> steps{engine::DelayTime::create(delay),
                                                 engine::ScaleTo::create(0.2f, 1.2f),
                                                 engine::ScaleTo::create(0.1f, 1.0f)};
    if (done) steps.push_back(engine::CallFunc::create([this, done] { (this->*done)(); }));
    display->runAction(engine::Sequence::create(steps));
}

void XBGameUIController::showResultTexts(XBGameObject* window, float timeSpent, int saved) {
    if (auto* time = dynamic_cast<XBText*>(window->findSubObject("time"))) time->setText(timeText(timeSpent));
    if (auto* count = dynamic_cast<XBText*>(window->findSubObject("saved")))
        count->setText("Wumpos saved: " + std::to_string(saved));
    popIn(window, "text", 1.0f, nullptr);
    popIn(window, "time", 1.5f, &XBGameUIController::windowShown);
    popIn(window, "saved", 2.0f, &XBGameUIController::windowShown);
}

void XBGameUIController::showStars(XBGameObject* window, int stars) {
    const char* ids[] = {"star1", "star2", "star3"};
    const float delays[] = {2.3f, 2.6f, 2.9f};
    for (int k = 0; k < 3; ++k) {
        XBGameObject* star = window->findSubObject(ids[k]);
        // Frame 0 is lit, frame 1 dark.
        if (star && star->getMDisplay()) star->getMDisplay()->gotoAndStop(stars >= k + 1 ? 0 : 1);
        popIn(window, ids[k], delays[k], &XBGameUIController::onStarDone);
    }
    starsToSound = stars;
}

void XBGameUIController::windowShown() { field->playEffect("collect2"); }

void XBGameUIController::onStarDone() {
    if (starsToSound-- > 0) field->playEffect("star");
}

void XBGameUIController::onLevelCompleteWindowClick(const std::string& id) {
    takeResultClick(kCompleteWindow, id, &XBGameUIController::doCompleteClick);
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
    if (next >= static_cast<int>(pack->count())) next = 0;
    pack->setCurLevel(next);
    field->pause(true);
    if ((next + kAdOffset) % kAdEvery == 0) {
        XBNavigation::current().adSceneBeforeLevel(kNextLevelFade);
    } else {
        XBNavigation::current().restartLevel(kNextLevelFade);
    }
}

// --- Blobs-missed popup ---

void XBGameUIController::showBlobsMissed(int missing, engine::Point) {
    if (missedPopup) return;
    const XBHudLayout& l = layout();
    engine::Size win = winSize();
    XBGameObject* popup = openWindow(l.missedPopup, win.width / 2 - l.missedInset, win.height / 2);
    if (!popup) return;
    missedPopup = popup;
    auto* count = popup->getChidren().empty() ? nullptr : dynamic_cast<XBText*>(popup->getChidren().front());
    if (count) {
        count->setText(std::string("x").append(std::to_string(missing)));
        count->setColor(kCounterColor.r, kCounterColor.g, kCounterColor.b);
    } else {
        engine::log("XBGameUIController: popup %s has no text", l.missedPopup);
    }
    popup->getMDisplay()->runAction(engine::Sequence::create(
        {engine::Blink::create(5.0f, 10), engine::CallFunc::create([this] { onMissedLabelDone(); })}));
    field->playEffect("collect2");
}

void XBGameUIController::onMissedLabelDone() {
    discard(missedPopup);
    missedPopup = nullptr;
}

// --- Tip window ---

void XBGameUIController::showTipWindow(const char* text) {
    if (state != kPlaying || pauseWindow || chooseWindow || tipWindow) return;
    const XBHudLayout& l = layout();
    XBGameObject* window = openWindow(l.tipWindow, (winSize().width - l.resultWidth) / 2, l.resultY);
    if (!window) return;
    showPauseButton(false);
    field->pause(true);
    tipWindow = window;
    tipClosing = false;
    wire(window, "continue", &XBGameUIController::tipWindowClick);
    window->getMDisplay()->setSyncWithObject(false);
    if (auto* tip = dynamic_cast<XBText*>(windowChild(window, "text")))
        tip->setText(std::string(text ? text : ""));
    dropIn(window);
    enablePlayerInput(false);
}

void XBGameUIController::tipWindowClick(const std::string&) {
    if (!tipWindow || tipClosing) return;
    tipClosing = true;
    XBGameObject* window = tipWindow;
    window->getMDisplay()->runAction(
        engine::Sequence::create({engine::MoveBy::create(1.0f, engine::Point(0, layout().tipLeave)),
                                  engine::CallFunc::create([this, window] { onTipWindowGone(window); })}));
    if (XBGameObject* button = window->findSubObject("continue")) field->removeGlobalObjectListener(button);
    enablePlayerInput(true);
    showPauseButton(true);
    field->pause(false);
}

void XBGameUIController::onTipWindowGone(XBGameObject* window) {
    discard(window);
    if (window != tipWindow) return;
    tipWindow = nullptr;
    tipClosing = false;
}

void XBGameUIController::enablePlayerInput(bool on) {
    if (XBPlayerInput* input = world ? world->getPlayerInput() : nullptr) input->setEnabled(on);
}

// --- Tap circles ---

void XBGameUIController::makeTapCircles() {
    const XBHudLayout& l = layout();
    leftTap = XBMovicDisplay::create();
    leftTap->setMainDisplay(l.tapCircle, false);
    leftTap->setPosition(l.tapInset, l.tapInset);
    rightTap = XBMovicDisplay::create();
    rightTap->setMainDisplay(l.tapCircle, false);
    rightTap->setPosition(winSize().width - l.tapInset, l.tapInset);
}

void XBGameUIController::showTaps(bool show) {
    if (!rightTap) makeTapCircles();
    engine::Layer* top = field->getScreen()->getTopLayer();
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
    std::vector<std::string> open;
    if (pauseWindow) open.push_back("pause");
    if (chooseWindow) open.push_back("choose controls");
    if (resultWindow && shown == Outcome::Complete) open.push_back("level complete");
    if (resultWindow && shown == Outcome::Failed) open.push_back("level failed");
    if (missedPopup) open.push_back("blobs missed");
    if (tipWindow) open.push_back("tip");
    return open;
}

const char* XBGameUIController::outcome() const {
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
