#pragma once

#include <set>
#include <string>
#include <vector>

#include "Level.h"
#include "LevelTiles.h"

namespace content {

// One level's scene, built piece by piece in the game's scene format; each
// piece of the source is written by the operation its kind names.
class LevelWriter {
  public:
    using Numbers = std::vector<float>;
    using Write = void (LevelWriter::*)(const Numbers&);
    // Writes one piece of the source with `piece`, its kind's operation.
    void write(Write piece, const LevelPiece& line);
    // The scene, once every piece is written; "" with the reason when a level
    // lacks what it cannot start without.
    std::string scene(std::string& error) const;

    // One operation a kind of piece (Level.h), given the piece's numbers.
    void setBounds(const Numbers& a);
    void setPar(const Numbers& a);
    void addHero(const Numbers& a);
    void addHouse(const Numbers& a);
    void addGround(const Numbers& a);
    void addPlatform(const Numbers& a);
    void addKey(const Numbers& a);
    void addCage(const Numbers& a);
    void addSpike(const Numbers& a);
    void addHidingSpike(const Numbers& a);
    void addCrystal(const Numbers& a);
    void addMushroom(const Numbers& a);
    void addBridge(const Numbers& a);
    void addBranch(const Numbers& a);
    void addFlip(const Numbers& a);
    void addFrog(const Numbers& a);
    void addAnt(const Numbers& a);
    void addLizard(const Numbers& a);
    void addFlower(const Numbers& a);
    void addWaypoint(const Numbers& a);
    void addTip(const Numbers& a);
    void addWindowTip(const Numbers& a);
    // What a window tip can show, by the name of its piece.
    static const std::set<std::string>& pictured();

  private:
    std::string uid(const std::string& kind);
    bool hasFlag(const char* flag) const;
    std::string text(const std::string& line);
    std::string key(float x, float y);
    void spike(float x, float ground, bool hiding);
    void addTiles(const std::vector<TileRun>& runs);
    std::string tileBatch() const;

    std::string objects, tileMaps;
    const std::vector<std::string>* flags = nullptr;
    const std::string* tipText = nullptr;
    float bounds[4] = {0, 0, 0, 0};
    int par = 60, count = 0;
    bool hasHero = false, hasHouse = false, hasBounds = false;
};

} // namespace content
