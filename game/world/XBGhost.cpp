/*
 * Replays a recorded path as a translucent object, one step per frame. The constructor sets up the
 * object hidden; each step then shows the sample the counter points at or, past the last, fades.
 * The counter drives both phases, so it goes up only once the frame is handled.
 */
#include "game/world/XBGhost.h"

#include <algorithm>

#include "engine/core/Values.h"
#include "vorn/display/XBMovicDisplay.h"
#include "vorn/field/XBGameField.h"
#include "vorn/objects/XBGameObject.h"
#include "vorn/screen/XBScreen.h"

namespace vorn {

XBGhost::XBGhost(XBGameField* field, XBGhostPath recorded, int heroLayer, float heroScale)
    : path(std::move(recorded)), object(XBGameObject::create()) {
    object->setIdd(engine::String::create("Ghost"));
    XBMovicDisplay* display = XBMovicDisplay::create();
    display->setLayer(heroLayer - 1);
    display->setScale(heroScale);
    display->setOpacity(kOpacity);
    display->setVisible(false); // until its first sample
    object->setMDisplay(display);
    field->addObject(object.get());
    field->getScreen()->xAddObject(object.get());
}

XBMovicDisplay* XBGhost::getDisplay() const { return object->getMDisplay(); }

void XBGhost::step() {
    if (steps < path.samples.size())
        show(path.samples[steps]);
    else
        fade();
    ++steps;
}

void XBGhost::show(const XBGhostSample& sample) {
    XBMovicDisplay* display = getDisplay();
    // The initial -1 equals no table index, so the first sample sets the main display and later
    // ones do so only on a change.
    if (sample.animation != shownAnimation) {
        display->setMainDisplay(path.animations[static_cast<std::size_t>(sample.animation)].c_str(), true);
        shownAnimation = sample.animation;
    }
    display->setVisible(true);
    display->gotoAndStop(sample.frame);
    display->setRotation(sample.rotation);
    display->setFlipX(sample.flipX);
    object->setPosition(sample.x, sample.y);
}

void XBGhost::fade() {
    XBMovicDisplay* display = getDisplay();
    // The first step after the last sample gives 1, so opacity goes to 100 * 29 / 30 = 96, is 50
    // at 15, and at 30 the display is hidden.
    std::size_t past = steps - path.samples.size() + 1;
    if (past >= static_cast<std::size_t>(kFadeFrames)) {
        display->setVisible(false);
        return;
    }
    display->setOpacity(static_cast<std::uint8_t>(kOpacity * (kFadeFrames - static_cast<int>(past)) / kFadeFrames));
}

} // namespace vorn
