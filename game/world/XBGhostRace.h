#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game/world/XBGhost.h"
#include "game/world/XBGhostRecorder.h"

namespace vorn {

class XBGameField;
class XBGameObject;
class XBLevel;

// A run of a level against the player's best: the hero's path is recorded from the level's start, and
// where the level has a stored ghost (and ghosts are shown) the ghost runs beside the hero. A run that
// sets a new best leaves its path as the level's ghost.
//
// Ghost files live in the save folder beside the settings, one per level ("pack0_level3.ghost"), written
// atomically as the settings are. One that cannot be read is ignored with one log line; the next best
// replaces it.
class XBGhostRace {
  public:
    static constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;

    // The race of `level` for `hero` in `field`; `showGhost` says whether a stored ghost runs.
    XBGhostRace(XBGameField* field, const XBGameObject& hero, const XBLevel& level, bool showGhost);

    // The level ran one more frame.
    void step();
    // The run was completed in `hundredths`, a new best: its path becomes the level's ghost, saved on
    // the store's background writer. Returns whether the save was taken.
    bool saveBest(int hundredths);

    XBGhost* getGhost() const { return ghost.get(); }
    const XBGhostRecorder& getRecorder() const { return recorder; }

    static std::string fileName(const XBLevel& level);
    // The level's stored ghost, when there is one that can be read.
    static std::optional<XBGhostPath> load(const XBLevel& level);

  private:
    const XBGameObject& hero;
    std::string file;
    XBGhostRecorder recorder;
    std::unique_ptr<XBGhost> ghost;
};

} // namespace vorn
