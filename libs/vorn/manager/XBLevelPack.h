#pragma once

#include <cstddef>

#include "engine/core/Object.h"
#include "engine/core/Vector.h"
#include "vorn/manager/XBLevel.h"

namespace vorn {

// An ordered list of levels (held, in play order) with the pack's progress.
class XBLevelPack : public engine::Object {
  public:
    static XBLevelPack* create();
    ~XBLevelPack() override;

    // Appends `level` (held), making this its pack and its index the next position.
    void addLevel(XBLevel* level);
    std::size_t count() const { return levels.size(); }
    XBLevel* levelAtIndex(std::size_t index) const { return levels.at(index); }
    const engine::Vector<XBLevel>& getLevels() const { return levels; }

    // The level at `index` becomes the current one; an index outside the pack is logged and ignored.
    void setCurLevel(int index);
    XBLevel* getCurrentLevel() const { return currentLevel; }

    // Marks `level` finished in this run and raises the pack's finished level to its index. Leaves
    // the rating alone and does not save.
    void completeLevel(XBLevel* level);
    // Highest index of a completed level; -1 when none. Level i is unlocked when i <= this + 1.
    int getFinishedLevel() const { return finishedLevel; }

  private:
    friend class XBGameManager; // restores the stored progress
    XBLevelPack() = default;

    engine::Vector<XBLevel> levels;
    XBLevel* currentLevel = nullptr; // not held: one of `levels`
    int finishedLevel = -1;
};

} // namespace vorn
