#pragma once

namespace vorn {

class XBGameObject;

// What makes a level's blue crystals sparkle, handed every crystal the world
// meets (game/objects' XBBlueCrystalManager is the game's).
class XBCrystalSparkle {
  public:
    virtual ~XBCrystalSparkle() = default;
    virtual void addCrystal(XBGameObject* crystal) = 0;
};

} // namespace vorn
