/*
 * Keeps the levels in play order, with the current level and the furthest one completed.
 */
#include "vorn/manager/XBLevelPack.h"

#include "engine/core/Log.h"

namespace vorn {

XBLevelPack* XBLevelPack::create() { return engine::autoreleased(new XBLevelPack()); }

XBLevelPack::~XBLevelPack() {
    // A level kept alive elsewhere must not point at a pack that is gone.
    for (XBLevel* level : levels)
        level->pack = nullptr;
}

void XBLevelPack::addLevel(XBLevel* level) {
    if (!level) return;
    level->pack = this;
    // Taken before the push, when the size equals the new level's position.
    level->index = static_cast<int>(levels.size());
    levels.pushBack(level);
}

void XBLevelPack::setCurLevel(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= levels.size()) {
        engine::log("XBLevelPack: no level %d in a pack of %zu", index, levels.size());
        return;
    }
    currentLevel = levels.at(static_cast<std::size_t>(index));
}

void XBLevelPack::completeLevel(XBLevel* level) {
    if (!level) return;
    level->finished = true;
    // Replaying an earlier level never lowers the progress: with 4 reached, completing 2 leaves 4.
    // A level in no pack has index -1 and changes nothing here.
    if (level->index > finishedLevel) finishedLevel = level->index;
}

} // namespace vorn
