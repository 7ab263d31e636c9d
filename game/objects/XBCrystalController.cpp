/*
 * Moves one star round a crystal's list of spots, playing it once at each with a random hidden
 * pause between. The manager has to call step() every frame, and the list must hold at least one
 * spot.
 */
#include "game/objects/XBCrystalController.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "vorn/objects/XBGameObject.h"
#include "vorn/display/XBMovicDisplay.h"
#include "vorn/params/XBPoint.h"

namespace vorn {

XBCrystalController::XBCrystalController(XBGameObject* crystal, engine::Array* spots, float worldScale)
    : crystal(crystal), spots(spots), scale(worldScale) {
    XBMovicDisplay* shown = crystal->getMDisplay();
    if (!shown) {
        engine::log("XBCrystalController: crystal %s has no display: no sparkle",
                    crystal->getUid() ? crystal->getUid()->getCString() : "");
        return;
    }
    star = XBMovicDisplay::create();
    star->setMainDisplay("GBlueCrystalStar", true);
    star->gotoAndStopByID(1, 0);
    engine::Point anchor = shown->getAnchorPointInPoints();
    anchorX = anchor.x;
    anchorY = anchor.y;
    shown->addChild(star.get());
}

XBCrystalController::~XBCrystalController() = default;

void XBCrystalController::step(float dt) {
    if (!star) return;
    star->update(dt);
    // A delay of 0 or more means a pause, -1 that the star is playing. It starts at 0, so the
    // first step plays spot 0; a drawn 19 keeps the star hidden until the 20th step.
    if (delay >= 0) {
        if (--delay < 0) playSpot();
        return;
    }
    if (star->isPlaying()) return;
    index = (index + 1) % static_cast<int>(spots->count());
    star->setVisible(false);
    delay = static_cast<int>(engine::Random::next() % kMaxPause);
}

void XBCrystalController::playSpot() {
    auto* spot = static_cast<XBPoint*>(spots->objectAtIndex(static_cast<std::size_t>(index)));
    star->gotoAndStop(0);
    star->play(false, false);
    // Spots count from the display's anchor, so the anchor is added after scaling: spot (10, 20)
    // at scale 0.5 with anchor (30, 40) lands on (35, 50).
    star->setPosition(spot->x * scale + anchorX, spot->y * scale + anchorY);
    star->setVisible(true);
}

} // namespace vorn
