/*
 * Shows the result of a won level and times its reveal. After the base class has made the window,
 * open starts a one-second slide, fills in the texts and star frames at once, and queues a delayed
 * pop for each item. The pops begin as the slide ends: the heading at 1.0 s, the time at 1.5 s,
 * the saved count and best line at 2.0 s, and the stars from 2.3 s. Callbacks at the end of the
 * pops play the sounds through field.
 */
#include "game/ui/XBLevelCompleteWindow.h"

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "game/world/XBHudLayout.h"
#include "vorn/display/XBMovicDisplay.h"
#include "vorn/field/XBGameField.h"
#include "vorn/manager/XBLevel.h"
#include "vorn/widgets/XBText.h"

namespace vorn {

namespace {

constexpr float kBestLineScale = 0.75f;

// Minutes and whole seconds, without leading zeros: 125.7 s is "2:5".
std::string timeText(float timeSpent) {
    // Both casts cut off the fraction: 125.7 / 60 gives 2 minutes, and the 5.7 seconds left become
    // 5.
    int minutes = static_cast<int>(timeSpent / 60);
    int seconds = static_cast<int>(timeSpent - 60.0f * static_cast<float>(minutes));
    return "Time Spent - " + std::to_string(minutes) + ":" + std::to_string(seconds);
}

} // namespace

engine::Point XBLevelCompleteWindow::placeFor(engine::Size size) const {
    return centred(size, layout().resultWidth, layout().resultY);
}

bool XBLevelCompleteWindow::open(XBGameField* owner, const Result& result, const ButtonHandler& onButton) {
    if (!XBHudWindow::open(owner, layout().completeWindow)) return false;
    for (const char* id : {"next", "reset", "menu"})
        wire(id, onButton);
    XBMovicDisplay* shown = display();
    shown->setPosition(place.x - 1000, place.y);
    enter(engine::EaseExponentialOut::create(engine::MoveTo::create(1.0f, place)));
    showTexts(result);
    showStars(result.stars);
    field->playEffect("popup_window");
    return true;
}

void XBLevelCompleteWindow::addBestLine(const Result& result) {
    auto* best = dynamic_cast<XBText*>(window->findSubObject("best"));
    // A prefab without this line is accepted silently, as the lookup doesn't go through child.
    if (!best) return;
    best->setText(bestText(result.bestTime, result.newBest));
    // A smaller line than the ones above, still centred in its text box.
    if (engine::Node* label = best->getLabel()) {
        label->setScale(kBestLineScale);
        engine::Point at = label->getPosition();
        // Moves the label by half the width lost in scaling: a 200 wide box shrinks to 150, so the
        // label shifts 25.
        label->setPosition(at.x + static_cast<float>(best->getTextWidth()) * (1 - kBestLineScale) / 2, at.y);
    }
    popIn("best", 2.0f, nullptr);
}

// Swells to 1.2 and settles at 1, ending 0.3 s after the delay. If the child or its display is
// missing, done is never called, so its sound is left out too. The callback uses this object,
// which must still exist when it fires.
void XBLevelCompleteWindow::popIn(const char* id, float delay, void (XBLevelCompleteWindow::*done)()) {
    XBGameObject* item = child(id);
    XBMovicDisplay* shown = item ? item->getMDisplay() : nullptr;
    if (!shown) return;
    shown->setScale(0);
    std::vector<engine::FiniteTimeAction*> steps{engine::DelayTime::create(delay),
                                                 engine::ScaleTo::create(0.2f, 1.2f),
                                                 engine::ScaleTo::create(0.1f, 1.0f)};
    if (done) steps.push_back(engine::CallFunc::create([this, done] { (this->*done)(); }));
    shown->runAction(engine::Sequence::create(steps));
}

std::string XBLevelCompleteWindow::bestText(int bestTime, bool newBest) {
    // A negative time means no best yet and gives an empty line.
    if (bestTime < 0) return {};
    return (newBest ? "New best! " : "Best ") + XBLevel::timeText(bestTime);
}

void XBLevelCompleteWindow::showTexts(const Result& result) {
    if (auto* time = dynamic_cast<XBText*>(window->findSubObject("time")))
        time->setText(timeText(result.timeSpent));
    if (auto* count = dynamic_cast<XBText*>(window->findSubObject("saved")))
        count->setText("Wumpos saved: " + std::to_string(result.saved));
    addBestLine(result);
    popIn("text", 1.0f, nullptr);
    popIn("time", 1.5f, &XBLevelCompleteWindow::onTextShown);
    popIn("saved", 2.0f, &XBLevelCompleteWindow::onTextShown);
}

// All three stars pop in, earned or not. With 2 stars, the first two show frame 0 and the third
// frame 1.
void XBLevelCompleteWindow::showStars(int stars) {
    const char* ids[] = {"star1", "star2", "star3"};
    const float delays[] = {2.3f, 2.6f, 2.9f};
    for (int k = 0; k < 3; ++k) {
        XBGameObject* star = window->findSubObject(ids[k]);
        // Frame 0 is lit, frame 1 dark.
        if (star && star->getMDisplay()) star->getMDisplay()->gotoAndStop(stars >= k + 1 ? 0 : 1);
        popIn(ids[k], delays[k], &XBLevelCompleteWindow::onStarShown);
    }
    // Set anew for each opening, well before the first star's pop ends at 2.6 s.
    starsToSound = stars;
}

void XBLevelCompleteWindow::onTextShown() { field->playEffect("collect2"); }

void XBLevelCompleteWindow::onStarShown() {
    // Counts down with each pop: from 2 it plays twice, and the third star stays silent.
    if (starsToSound-- > 0) field->playEffect("star");
}

} // namespace vorn
