#pragma once

#include <string>

#include "game/world/XBGhostPath.h"

namespace vorn {

class XBGameObject;

// Keeps the hero's path through the running level, one sample for each frame the level ran, so that a
// new best can leave its ghost behind.
class XBGhostRecorder {
  public:
    explicit XBGhostRecorder(std::string levelFile);

    // The hero as it is drawn this frame: position, the display's rotation, facing, animation and frame.
    void sample(const XBGameObject& hero);
    // The path so far, timed `timeHundredths`.
    XBGhostPath finish(int timeHundredths) const;
    std::size_t sampleCount() const { return path.samples.size(); }

  private:
    XBGhostPath path;
};

} // namespace vorn
