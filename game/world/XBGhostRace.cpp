/*
 * Ties recording, replay and storage together for one run. The constructor loads the stored path
 * and builds the ghost from it; each step samples the hero and moves the ghost; saveBest encodes
 * the recorded path into the level's file.
 */
#include "game/world/XBGhostRace.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/store/UserDefaults.h"
#include "vorn/display/XBMovicDisplay.h"
#include "vorn/manager/XBGameManager.h"
#include "vorn/manager/XBLevel.h"
#include "vorn/objects/XBGameObject.h"

namespace vorn {

namespace {

// A level is known by its scene file's name, wherever the file was found.
std::string levelName(const XBLevel& level) { return std::filesystem::path(level.fileName).filename().string(); }

} // namespace

// The hero is kept by reference and read on every step, so it has to outlive the race. Recording
// goes on even when no ghost is shown.
XBGhostRace::XBGhostRace(XBGameField* field, const XBGameObject& hero, const XBLevel& level, bool showGhost)
    : hero(hero), file(fileName(level)), recorder(levelName(level)) {
    if (!showGhost) return;
    std::optional<XBGhostPath> best = load(level);
    const XBMovicDisplay* looks = hero.getMDisplay();
    // Without a display on the hero there is no layer or scale to give the ghost.
    if (!best || !looks) return;
    ghost = std::make_unique<XBGhost>(field, std::move(*best), looks->getLayer(), looks->getScaleX());
}

void XBGhostRace::step() {
    recorder.sample(hero);
    if (ghost) ghost->step();
}

bool XBGhostRace::saveBest(int hundredths) {
    // decode refuses a path without samples, so none is written.
    if (recorder.sampleCount() == 0) return false;
    return engine::UserDefaults::shared().saveFileInBackground(file, recorder.finish(hundredths).encode());
}

std::string XBGhostRace::fileName(const XBLevel& level) {
    int packIndex = 0;
    if (level.pack) {
        // A level with no pack, or with one not in the list, gets pack index 0.
        std::size_t found = XBGameManager::sharedGameManager()->getWorldLevels().indexOf(level.pack);
        if (found != static_cast<std::size_t>(-1)) packIndex = static_cast<int>(found);
    }
    return XBGameManager::createPackString(packIndex, ("_level" + std::to_string(level.index) + ".ghost").c_str());
}

std::optional<XBGhostPath> XBGhostRace::load(const XBLevel& level) {
    std::string name = fileName(level);
    std::optional<std::string> bytes = engine::UserDefaults::shared().readFile(name, kMaxFileBytes);
    if (!bytes) return std::nullopt;
    std::string why;
    // The level name stored inside the file must match too, not just the file's name.
    std::optional<XBGhostPath> path = XBGhostPath::decode(*bytes, levelName(level), why);
    if (!path) engine::log("XBGhostRace: ghost %s ignored: %s", name.c_str(), why.c_str());
    return path;
}

} // namespace vorn
