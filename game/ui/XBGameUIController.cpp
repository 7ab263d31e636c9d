#include "game/ui/XBGameUIController.h"

#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/scene/BitmapLabel.h"
#include "vorn/XBMovicDisplay.h"

namespace vorn {

namespace {

void notBuiltYet(const char* what) { engine::log("XBGameUIController::%s not built yet", what); }

} // namespace

XBGameUIController* XBGameUIController::create() { return engine::autoreleased(new XBGameUIController()); }

XBGameUIController::~XBGameUIController() = default;

void XBGameUIController::onStart() {
    XBScriptComponent::onStart();
    if (startDone) return;
    startDone = true;
    notBuiltYet("onStart");
}

void XBGameUIController::firstFrame() {}

void XBGameUIController::onEnterFrame(float&) {}

bool XBGameUIController::inheritsFrom(const char* typeName) const {
    return (typeName && typeid(XBGameUIController).name() == std::string(typeName)) ||
           XBScriptComponent::inheritsFrom(typeName);
}

void XBGameUIController::waitForEvent() {
    if (state == kPlaying) state = kWaiting;
}

void XBGameUIController::showLevelCompleted(int stars, float, int) {
    notBuiltYet("showLevelCompleted");
    shownStars = stars;
    outcomeShown = 1;
    state = kCompleteWindow;
}

void XBGameUIController::showLevelFailed() {
    notBuiltYet("showLevelFailed");
    outcomeShown = 2;
    state = kFailedWindow;
}

void XBGameUIController::showBlobsMissed(int, engine::Point) { notBuiltYet("showBlobsMissed"); }

void XBGameUIController::showTaps(bool) { notBuiltYet("showTaps"); }

void XBGameUIController::showTipWindow(const char*) { notBuiltYet("showTipWindow"); }

std::vector<std::string> XBGameUIController::openWindows() const { return {}; }

const char* XBGameUIController::outcome() const {
    switch (outcomeShown) {
    case 1:
        return "complete";
    case 2:
        return "failed";
    default:
        return "running";
    }
}

} // namespace vorn
