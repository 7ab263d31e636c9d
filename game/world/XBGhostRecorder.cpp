/*
 * Builds up a path from the hero's state, one sample per call. finish returns a timed copy, so the
 * recording itself stays untimed and can go on.
 */
#include "game/world/XBGhostRecorder.h"

#include "vorn/display/XBMovicDisplay.h"
#include "vorn/objects/XBGameObject.h"

namespace vorn {

XBGhostRecorder::XBGhostRecorder(std::string levelFile) { path.levelFile = std::move(levelFile); }

void XBGhostRecorder::sample(const XBGameObject& hero) {
    // A full recording keeps its first 216000 samples and drops later frames.
    if (path.samples.size() >= XBGhostPath::kMaxSamples) return;
    XBGhostSample sample;
    sample.x = hero.px();
    sample.y = hero.py();
    if (const XBMovicDisplay* display = hero.getMDisplay()) {
        sample.rotation = display->getRotation();
        sample.flipX = display->isFlipX();
        sample.frame = display->curFrame();
        sample.animation = path.animationIndex(display->getMainDisplayName());
    } else {
        // Even without a display the sample needs a table entry, since decode refuses a path with
        // no animations.
        sample.animation = path.animationIndex("");
    }
    path.samples.push_back(sample);
}

XBGhostPath XBGhostRecorder::finish(int timeHundredths) const {
    XBGhostPath finished = path;
    finished.timeHundredths = timeHundredths;
    return finished;
}

} // namespace vorn
